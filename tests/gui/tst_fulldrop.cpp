// The full-height drop-down: every item visible, upwards near the bottom, never taller than the screen.
#include "TestSupport.h"
#include "gui/app/CFullDrop.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

// Checks the placement twice: as plain arithmetic on a made-up screen, then on real combo boxes
// whose popup is opened and measured.
class tst_fulldrop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }

    void geometry_data() {
        QTest::addColumn<QRect>("combo");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("contentWidth");
        QTest::addColumn<QRect>("expected");
        // Screen 0,0 800x600; items 20 high, frame 4; the list starts below the combo box at y 121.
        QTest::newRow("no items") << QRect(10, 100, 150, 21) << 0 << 0 << QRect(10, 121, 150, 4);
        // 10 items * 20 + 4 for the frame = 204.
        QTest::newRow("fits below") << QRect(10, 100, 150, 21) << 10 << 0 << QRect(10, 121, 150, 204);
        // 136 + 23 * 20 + 4 = 600: touching the bottom edge still counts as fitting.
        QTest::newRow("ends exactly at the bottom")
            << QRect(10, 115, 150, 21) << 23 << 0 << QRect(10, 136, 150, 464);
        // Below, the list would end at 521 + 104 = 625, past 600. Above, it ends where the combo
        // box begins: 500 - 104 = 396.
        QTest::newRow("one item more opens upwards")
            << QRect(10, 500, 150, 21) << 5 << 0 << QRect(10, 396, 150, 104);
        // 40 * 20 + 4 = 804 fits neither way, so the list takes the screen's full height and
        // covers the combo box.
        QTest::newRow("taller than the screen")
            << QRect(10, 100, 150, 21) << 40 << 0 << QRect(10, 0, 150, 600);
        QTest::newRow("narrow items keep the combo's width")
            << QRect(10, 100, 150, 21) << 10 << 90 << QRect(10, 121, 150, 204);
        QTest::newRow("a long item widens the list")
            << QRect(10, 100, 150, 21) << 10 << 260 << QRect(10, 121, 260, 204);
        // 700 + 260 would reach 960, so the left edge moves to 800 - 260 = 540.
        QTest::newRow("near the right edge it moves left")
            << QRect(700, 100, 90, 21) << 10 << 260 << QRect(540, 121, 260, 204);
        QTest::newRow("never wider than the screen")
            << QRect(10, 100, 150, 21) << 10 << 900 << QRect(0, 121, 800, 204);
    }
    void geometry() {
        QFETCH(QRect, combo);
        QFETCH(int, count);
        QFETCH(int, contentWidth);
        QFETCH(QRect, expected);
        // QRect::bottom() is the last row inside the rectangle, so 1 is added: 100 + 21 = 121. The
        // height of 100 is arbitrary; the expected heights come from the item count.
        const QRect list(combo.left(), combo.bottom() + 1, combo.width(), 100);
        QCOMPARE(CFullDrop::ListGeometry(list, combo, 20, count, 4, QRect(0, 0, 800, 600), contentWidth),
                 expected);
    }

    void dropDownShowsEveryItem() {
        QWidget window;
        auto* first = new QComboBox(&window);
        auto* second = new QComboBox(&window);
        second->move(0, 40);
        for (int i = 0; i < 14; ++i) {
            first->addItem(QStringLiteral("Referee %1").arg(i));
            second->addItem(QStringLiteral("Referee %1").arg(i));
        }
        const QString longest = "Vanderbilt-Oppenheimer, Maximiliane";
        second->addItem(longest);
        second->setFixedWidth(120);
        // A style whose drop-down is a list of maxVisibleItems rows under the combo box.
        QStyle* style = QStyleFactory::create("Windows");
        QVERIFY(style);
        // setStyle does not take ownership, so the window has to own the style.
        style->setParent(&window); // outlives the combo boxes made before it
        for (QComboBox* c : {first, second}) {
            c->setStyle(style);
            // A style set on a widget does not pass to its children, so the list needs it as well.
            c->view()->setStyle(style);
        }
        // Five rows is what a combo box shows by itself; the second must show its 15 in spite of
        // this limit.
        first->setMaxVisibleItems(5);
        second->setMaxVisibleItems(5);
        CFullDrop drop;
        drop.setCombo(first);
        drop.setCombo(second); // only the second stays attached
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        second->showPopup();
        // The popup is a top-level window of its own, reached through the view inside it.
        QWidget* list = second->view()->window();
        QTRY_VERIFY(list->isVisible());
        const int rowHeight = second->view()->sizeHintForRow(0);
        // Retried, as the list may get its final size only after it has become visible.
        QTRY_VERIFY(second->view()->viewport()->height() >= 15 * rowHeight);
        // The longest item is seen whole, though the combo box is narrower.
        QVERIFY(second->view()->viewport()->width() >=
                second->view()->fontMetrics().horizontalAdvance(longest));
        const int fullHeight = list->height();
        QVERIFY(fullHeight <= window.screen()->geometry().height());
        second->hidePopup();

        first->showPopup();
        QTRY_VERIFY(first->view()->window()->isVisible());
        // Five rows against fifteen is about a third, so half the full height separates the two
        // cases clearly.
        QTRY_VERIFY(first->view()->window()->height() < fullHeight / 2); // its own five rows
        first->hidePopup();
    }
};

QTEST_MAIN(tst_fulldrop)
#include "tst_fulldrop.moc"
