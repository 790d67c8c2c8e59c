// The results window as it opens on the screens officials use (CTest runs this at 1024x768 and at
// 1280x1024): every column whole and in view, and as many rows as the screen has room for. With
// ZEVA_SCREENSHOT_DIR set, each window is saved there as a PNG to be looked at.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "gui/results/frmShowResults.h"

#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

// How far down the grid the last row ends, and whether any column is cut or out of view.
int tableBottom(const QTableView* g) {
    const int last = g->model()->rowCount() - 1;
    return last < 0 ? 0 : g->rowViewportPosition(last) + g->rowHeight(last);
}

void checkColumnsWhole(const QTableView* g, const char* what) {
    int lastShown = -1;
    for (int c = 0; c < g->model()->columnCount(); ++c) {
        if (g->isColumnHidden(c)) continue;
        lastShown = c;
        QVERIFY2(static_cast<const QAbstractItemView*>(g)->sizeHintForColumn(c) <= g->columnWidth(c),
                 qPrintable(QString("%1: column %2 cuts its text").arg(what).arg(c)));
        const QString heading = g->model()->headerData(c, Qt::Horizontal).toString();
        const int headingWidth = g->horizontalHeader()->fontMetrics().horizontalAdvance(heading);
        QVERIFY2(headingWidth <= g->columnWidth(c),
                 qPrintable(QString("%1: heading of column %2 is cut").arg(what).arg(c)));
    }
    QVERIFY(lastShown >= 0);
    QVERIFY2(!g->horizontalScrollBar()->isVisible(), what);
    QVERIFY2(g->columnViewportPosition(lastShown) + g->columnWidth(lastShown) <= g->viewport()->width(),
             qPrintable(QString("%1: the last column is out of view").arg(what)));
}

void saveScreenshot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("ZEVA_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QString file =
        QDir(dir).filePath(QStringLiteral("%1-%2x%3.png").arg(name).arg(screen.width()).arg(screen.height()));
    QVERIFY(w->grab().save(file));
}

} // namespace

class tst_results_layout : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::drawnChampionship(0, 12);
        testing_support::seedDrawnWeapon(3, 12);
        testing_support::fenceRounds(0, 6); // "15/23" and the like in V/B
        testing_support::fenceRounds(3, 2);
        testing_support::conn().exec("UPDATE Teams SET FullTeamName = 'University of T' || Team");
    }

    void opensWithTheWholeTable_data() {
        QTest::addColumn<int>("weapon");
        QTest::addColumn<int>("wdRule");
        QTest::addColumn<QString>("longName"); // given to fencer 7 of weapon 3
        QTest::newRow("weapon 0 on the bar") << 0 << 2 << QString();
        QTest::newRow("weapon 3, Xtra column") << 3 << 1 << QString();
        QTest::newRow("weapon 3, a long name") << 3 << 2 << "Maximiliana-Josephina Wolkenstein-Trostburg";
    }
    void opensWithTheWholeTable() {
        QFETCH(int, weapon);
        QFETCH(int, wdRule);
        QFETCH(QString, longName);
        if (!longName.isEmpty())
            testing_support::conn().exec("UPDATE Roster SET FName = ?, LName = '' WHERE Weapon = 3 AND "
                                         "FencerNumber = 7",
                                         {longName});
        Ctx().wdRule = qint16(wdRule);
        Ctx().curWeapon = qint16(weapon);
        frmShowResults w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTableView* g = w.fpResults[0];
        QCOMPARE(g->model()->rowCount(), 24);
        if (!longName.isEmpty())
            QVERIFY(w.individual().rows.end() !=
                    std::find_if(w.individual().rows.begin(), w.individual().rows.end(),
                                 [&](const auto& r) { return r.name.startsWith(longName); }));

        // The window inside the screen's free area, frame and all.
        const QRect area = w.screen()->availableGeometry();
        QVERIFY2(area.contains(w.frameGeometry()), qPrintable(QString("window %1,%2 %3x%4 on %5x%6")
                                                                  .arg(w.frameGeometry().x())
                                                                  .arg(w.frameGeometry().y())
                                                                  .arg(w.frameGeometry().width())
                                                                  .arg(w.frameGeometry().height())
                                                                  .arg(area.width())
                                                                  .arg(area.height())));
        checkColumnsWhole(g, "individual");

        // Every row in view, or the window as tall as the screen lets it be and its grid scrolling.
        const int rowHeight = g->verticalHeader()->defaultSectionSize();
        const bool allRows = tableBottom(g) <= g->viewport()->height();
        if (!allRows) {
            QVERIFY2(w.frameGeometry().height() >= area.height() - 48,
                     qPrintable(QString("%1 of %2 rows shown in a window %3 high on a screen %4 high")
                                    .arg(g->viewport()->height() / rowHeight)
                                    .arg(g->model()->rowCount())
                                    .arg(w.frameGeometry().height())
                                    .arg(area.height())));
            QVERIFY(g->verticalScrollBar()->isVisible());
        }
        // A screen 1024 high has room for the whole table.
        if (area.height() >= 1024) QVERIFY2(allRows, "rows cut on a tall screen");
        // The shortest screen officials use still shows most of the event.
        QVERIFY(g->viewport()->height() / rowHeight >= 16);
        saveScreenshot(
            &w, QStringLiteral("results-individual-%1").arg(QTest::currentDataTag()).replace(' ', '_'));

        // The team table fits the same window.
        w.tabCategory->setCurrentIndex(1);
        QTableView* t = w.fpResults[1];
        QVERIFY(t->model()->rowCount() > 0);
        QCOMPARE(t->isColumnHidden(t->model()->columnCount() - 1), wdRule != 1);
        checkColumnsWhole(t, "team");
        QVERIFY(tableBottom(t) <= t->viewport()->height() ||
                w.frameGeometry().height() >= area.height() - 48);
        saveScreenshot(&w, QStringLiteral("results-team-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    }
};

QTEST_MAIN(tst_results_layout)
#include "tst_results_layout.moc"
