// Referee rows of pools, duals and final-four bouts, and the chooser that hands the choice back.
#include "KeyboardTestSupport.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/app/Colors.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "core/entry/Referees.h"
#include "gui/app/MessageBoxes.h"
#include "gui/entry/frmChooseReferee.h"
#include "gui/entry/frmEnterDual.h"
#include "gui/entry/frmEnterFinal4.h"
#include "gui/entry/frmEnterPool.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

using namespace referees;

namespace {
// The chooser is modal: act on it once it is shown.
void whenChooserOpens(std::function<void(frmChooseReferee*)> act) {
    // The action has to be registered before the call that opens the chooser, because that call
    // returns only after the chooser is closed.
    testing_support::whenShown<frmChooseReferee>(std::move(act));
}
// Selects the first entry that starts with the given text, matching upper and lower case exactly.
// If none does, QFAIL marks the test as failed but leaves just this helper; the caller goes on.
void choose(frmChooseReferee* dlg, int list, const QString& startsWith) {
    for (int i = 0; i < dlg->cReferee[list]->count(); ++i)
        if (dlg->cReferee[list]->itemText(i).startsWith(startsWith)) {
            dlg->cReferee[list]->setCurrentIndex(i);
            return;
        }
    QFAIL("no such referee");
}
QString selected(frmChooseReferee* dlg, int list) {
    return dlg->cReferee[list]->currentText();
}
// Keeps three cases apart: "none" when the matchup has no row, "null" for an empty column, and 255
// for a stored choice of no referee.
QString row(int weapon, int g1, int g2) {
    auto q = Ctx().dbConn.query(
        "SELECT Ref1, Ref2 FROM RefAssign WHERE Weapon = ? AND Group1 = ? AND Group2 = ?", {weapon, g1, g2});
    if (!q.next()) return "none";
    return QStringLiteral("%1,%2").arg(q.isNull(0) ? "null" : q.text(0), q.isNull(1) ? "null" : q.text(1));
}
// A referee pair as "first,second"; empty for none.
QString pairText(const std::optional<referees::Pair>& p) {
    // No pair gives an empty text, while a pair without referees gives "255,255", so the tests can
    // tell the two apart.
    return p ? QStringLiteral("%1,%2").arg(p->first).arg(p->second) : QString();
}
// A stand-in for a pool or dual window: the names label, the stored pair and the background.
struct Host {
    // The window is declared before the label because the label is created as its child, and the
    // window also deletes it.
    QWidget window;
    QLabel* lblReferees = new QLabel(&window);
    // load() fills this pair and choose() hands it to the chooser, so load() comes first.
    std::optional<Pair> stored;
    Host() { lblReferees->setObjectName("lblReferees"); }
    // a and b may come in either order; g1 and g2 receive the matchup with the lower number first,
    // as the rows are stored.
    void load(int a, int b, quint8& g1, quint8& g2) {
        stored = matchupReferees::load(lblReferees, a, b, g1, g2);
    }
    // Blocks while the chooser is open. It returns true when a choice was stored, and false after
    // Cancel or when no matchup is shown.
    bool choose(quint8 g1, quint8 g2) {
        return matchupReferees::choose(&window, lblReferees, g1, g2, stored);
    }
};
} // namespace

// The tests follow a choice from the RefAssign row through the chooser and back to the row and the
// label. In a row 255 stands for no referee. Pools and duals use Group1 and Group2 for the matchup
// and hold up to two referees; a final-four bout has 255 in Group1, its box number in Group2, and
// one referee. Since the chooser is modal, each test first registers what to do in it and then
// opens it.
class tst_referee_assign : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::freshChampionship();
        // Two saber referees, one foil referee and one without a weapon. "jones" is written in
        // lower case so that the order of the lists shows whether case matters, and number 0 is
        // left free for a test that inserts it.
        Ctx().dbConn.exec(
            "INSERT INTO Referees (RefNum, LName, FName, Weapon) VALUES (1, 'Smith', 'Anna', 0), "
            "(2, 'jones', 'Bob', 0), (3, 'Adams', 'Carl', 1), (4, 'Zed', 'Dora', NULL)");
        // Weapon and round are set again for every test because several of them change these
        // values.
        Ctx().curWeapon = 0;
        Ctx().curRound = 1;
    }

    void loadedTagCompactsTheChoices_data() {
        QTest::addColumn<QString>("values"); // Ref1, Ref2 of the row, or empty for no row
        QTest::addColumn<QString>("tag");
        // Without a row there is no pair at all, which differs from a row that says 255 twice.
        QTest::newRow("no row") << ""
                                << "";
        QTest::newRow("two referees") << "3,7"
                                      << "3,7";
        // A lone second referee moves to the front on loading: 255,7 becomes 7,255. The row itself
        // keeps its order.
        QTest::newRow("second only") << "255,7"
                                     << "7,255";
        QTest::newRow("none") << "255,255"
                              << "255,255";
        // An empty column is read as 255, so callers have one value for no referee.
        QTest::newRow("second empty") << "5,NULL"
                                      << "5,255";
    }
    void loadedTagCompactsTheChoices() {
        QFETCH(QString, values);
        QFETCH(QString, tag);
        // The values are put into the SQL as text and not bound, so that a data row can also say
        // NULL.
        if (!values.isEmpty())
            Ctx().dbConn.exec(
                QStringLiteral(
                    "INSERT INTO RefAssign (Weapon, Group1, Group2, Ref1, Ref2) VALUES (0, 0, 4, %1)")
                    .arg(values));
        QCOMPARE(pairText(LoadMatchupReferees(Ctx().dbConn, 0, 0, 4)), tag);
    }

    void chooserResult_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("twoLists");
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("asks");
        QTest::newRow("two") << 1 << 2 << true << "1,2" << false;
        // The second of two equal choices is replaced by 255, and the operator is asked first.
        QTest::newRow("same twice kept once") << 7 << 7 << true << "7,255" << true;
        // 255 twice is not the same referee twice, so no question is due.
        QTest::newRow("none twice") << 255 << 255 << true << "255,255" << false;
        // The chooser's result keeps the order of the two lists; moving a lone referee to the
        // front is left to loading.
        QTest::newRow("none and one") << 255 << 7 << true << "255,7" << false;
        // With one list the second number is ignored: 7 and 7 give 7,255 without a question.
        QTest::newRow("final four") << 7 << 7 << false << "7,255" << false;
    }
    void chooserResult() {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, twoLists);
        QFETCH(QString, result);
        QFETCH(bool, asks);
        QCOMPARE(pairText(ChooserResult(first, second, twoLists)), result);
        QCOMPARE(NeedsSameRefereeQuestion(first, second, twoLists), asks);
    }

    void storedRowsAndNames() {
        QVERIFY(!StoreMatchupReferees(Ctx().dbConn, 0, 255, 255, Pair{1, 2})); // no matchup shown
        QVERIFY(!StoreMatchupReferees(Ctx().dbConn, 0, 0, 4, Pair{1, 256}));   // no referee number
        QVERIFY(!StoreMatchupReferees(Ctx().dbConn, 0, 0, 4, Pair{-1, 2}));
        // The three refused calls must not have left a row behind.
        QCOMPARE(row(0, 0, 4), QString("none"));
        QVERIFY(StoreMatchupReferees(Ctx().dbConn, 0, 0, 4, Pair{255, 255}));
        QCOMPARE(row(0, 0, 4), QString("255,255"));
        // Storing the same matchup again replaces its row, as the count of 1 below confirms.
        QVERIFY(StoreMatchupReferees(Ctx().dbConn, 0, 0, 4, Pair{255, 1}));
        QCOMPARE(row(0, 0, 4), QString("255,1"));
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM RefAssign").toInt(), 1);
        // Each name ends with a line break, and a place holding 255 adds neither a name nor an
        // empty line.
        QCOMPARE(RefereeNames(Ctx().dbConn, Pair{255, 1}), QString("Smith, Anna\n"));
        QCOMPARE(RefereeNames(Ctx().dbConn, Pair{1, 2}), QString("Smith, Anna\njones, Bob\n"));
        QCOMPARE(RefereeNames(Ctx().dbConn, Pair{255, 255}), QString("<none>"));
        // There is no referee 50, and an unknown number reads as none instead of failing.
        QCOMPARE(RefereeNames(Ctx().dbConn, Pair{50, 255}), QString("<none>"));
        QCOMPARE(RefereeNames(Ctx().dbConn, Pair{}), QString("<none>"));

        // Final-four rows: only the four bouts' boxes are read.
        QVERIFY(StoreFinalFourReferee(Ctx().dbConn, 0, 20, 2));
        QVERIFY(!StoreFinalFourReferee(Ctx().dbConn, 0, 12, 2));
        // The row is inserted directly because the store call refuses such boxes. Loading has to
        // skip box 5, which leaves box 20 as the one entry.
        Ctx().dbConn.exec("INSERT INTO RefAssign (Weapon, Group1, Group2, Ref1) VALUES (0, 255, 5, 1)");
        const auto refs = LoadFinalFourReferees(Ctx().dbConn, 0);
        QCOMPARE(int(refs.size()), 1);
        // The caption shortens the first name to its initial, while the lists give it in full.
        QCOMPARE(refs.at(20).caption, QString("Ref: jones, B"));
        // A final-four row leaves Ref2 null, since the bout has a single referee.
        QCOMPARE(row(0, 255, 20), QString("2,null"));
    }

    void lists() {
        // The women's weapons share the blades of the men's: 3 lists the referees of weapon 0 and
        // 4 those of weapon 1.
        const auto saber = RefereeItems(Ctx().dbConn, 3, false); // women's saber: the saber referees
        // The order ignores case. Sorted by character code, "Smith" would come before "jones".
        const std::vector<RefereeItem> saberItems{{"<none>", 255}, {"jones, Bob", 2}, {"Smith, Anna", 1}};
        QCOMPARE(saber, saberItems);
        const auto foil = RefereeItems(Ctx().dbConn, 4, false);
        const std::vector<RefereeItem> foilItems{{"<none>", 255}, {"Adams, Carl", 3}};
        QCOMPARE(foil, foilItems);
        QCOMPARE(int(RefereeItems(Ctx().dbConn, 4, true).size()), 5); // also the referee without a blade
    }

    // The lists show names only, the numbers are the items' data, and the open list is wide enough
    // for the longest name; in the two lists of a pool or dual matchup and the one of a final-four bout.
    void listsShowWholeNamesOnly() {
        // Referee 0 is inserted as well, because 0 is a valid number and must not be taken for
        // none.
        Ctx().dbConn.exec("INSERT INTO Referees (RefNum, LName, FName, Weapon) VALUES "
                          "(0, 'Brandt', 'Helga', 0), (9, 'Vanderbilt-Oppenheimer', 'Maximiliane', 0)");
        const QString longest = "Vanderbilt-Oppenheimer, Maximiliane";
        const auto check = [longest](frmChooseReferee* dlg) {
            for (int list = 0; list < (dlg->twoLists() ? 2 : 1); ++list) {
                QComboBox* box = dlg->cReferee[list];
                QStringList texts;
                QList<int> numbers;
                for (int i = 0; i < box->count(); ++i) {
                    texts << box->itemText(i);
                    numbers << box->itemData(i).toInt();
                }
                QCOMPARE(texts,
                         QStringList({"<none>", "Brandt, Helga", "jones, Bob", "Smith, Anna", longest}));
                QCOMPARE(numbers, QList<int>({255, 0, 2, 1, 9}));
                // The list has its real width only while it is open, so it is shown before
                // anything is measured.
                box->showPopup();
                QWidget* popup = box->view()->window();
                QTRY_VERIFY(popup->isVisible());
                // Row 4 is the longest name, which sorts last.
                const QRect item = box->view()->visualRect(box->model()->index(4, 0));
                const int needed = box->view()->fontMetrics().horizontalAdvance(longest);
                // The viewport is the visible part of the list without frame and scroll bar, so
                // its width decides whether the name is cut off.
                QVERIFY2(
                    box->view()->viewport()->width() >= needed,
                    qPrintable(QStringLiteral("%1 < %2").arg(box->view()->viewport()->width()).arg(needed)));
                QVERIFY(item.width() >= needed);
                QVERIFY(popup->geometry().right() <= popup->screen()->geometry().right());
                box->hidePopup();
            }
        };
        Host host;
        host.window.show();
        quint8 g1 = 0, g2 = 0;
        host.load(0, 1, g1, g2);
        whenChooserOpens([&](frmChooseReferee* dlg) {
            // A failed check returns from this function while the chooser is still open, and
            // host.choose() would then wait without end. The guard closes the chooser on every way
            // out.
            const auto closeAnyway = qScopeGuard([dlg] {
                if (dlg->isVisible()) dlg->reject(); // also after a failure
            });
            QVERIFY(dlg->twoLists());
            check(dlg);
            choose(dlg, 0, "Vanderbilt");
            dlg->bSave_Click();
        });
        QVERIFY(host.choose(g1, g2));
        QCOMPARE(row(0, 0, 1), QString("9,255"));

        // The bracket needs drawn fencers, a stored seeding and round 8, all in place before the
        // window is created.
        testing_support::seedDrawnWeapon(0);
        finalfour::SaveSeeding(Ctx().dbConn, 0, {1, 2, 3, 4});
        Ctx().curRound = 8;
        frmEnterFinal4 w(nullptr);
        whenChooserOpens([&](frmChooseReferee* dlg) {
            const auto closeAnyway = qScopeGuard([dlg] {
                if (dlg->isVisible()) dlg->reject(); // also after a failure
            });
            QVERIFY(!dlg->twoLists());
            check(dlg);
            choose(dlg, 0, "Brandt");
            dlg->bSave_Click();
        });
        w.bRef_Click(10);
        // Referee 0 is stored as 0, not as 255.
        QCOMPARE(row(0, 255, 10), QString("0,null"));
    }

    void matchupWithoutRowStoresNone() {
        Host host;
        quint8 g1 = 0, g2 = 0;
        // The matchup is given as 4 and 0 and must come back as 0 and 4.
        host.load(4, 0, g1, g2);
        QCOMPARE(int(g1), 0);
        QCOMPARE(int(g2), 4);
        QCOMPARE(host.lblReferees->text(), QString("<none>"));
        whenChooserOpens([](frmChooseReferee* dlg) {
            // isVisibleTo() tells whether the second list would be shown along with its dialog,
            // whatever the state of the windows above it.
            QVERIFY(dlg->cReferee[1]->isVisibleTo(dlg));
            QCOMPARE(selected(dlg, 0), QString("<none>"));
            QCOMPARE(selected(dlg, 1), QString("<none>"));
            // Saving without any choice still writes a row, with 255 in both places.
            dlg->bSave_Click();
        });
        QVERIFY(host.choose(g1, g2));
        QCOMPARE(row(0, 0, 4), QString("255,255"));
        QCOMPARE(host.lblReferees->text(), QString("<none>"));
        // Cancel writes nothing.
        whenChooserOpens([](frmChooseReferee* dlg) {
            choose(dlg, 0, "Smith");
            dlg->bCancel_Click();
        });
        QVERIFY(!host.choose(g1, g2));
        QCOMPARE(row(0, 0, 4), QString("255,255"));
        // No matchup shown: nothing opens, nothing is stored.
        QVERIFY(!host.choose(255, 255));
    }

    void sameRefereeTwice() {
        Host host;
        quint8 g1 = 0, g2 = 0;
        host.load(0, 1, g1, g2);
        whenChooserOpens([](frmChooseReferee* dlg) {
            choose(dlg, 0, "Smith");
            choose(dlg, 1, "Smith");
            // No keeps the chooser open with both choices as they were, so a second Save in the
            // same opening asks again and can be answered Yes.
            MessageBoxes::answerNext(MessageBoxes::Answer::No);
            dlg->bSave_Click();
            QCOMPARE(MessageBoxes::lastText(),
                     QString("You have selected the same referee twice.\r\n\r\nIs this correct?"));
            QVERIFY(dlg->isVisible());
            QCOMPARE(selected(dlg, 1), QString("Smith, Anna"));
            MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
            dlg->bSave_Click();
        });
        QVERIFY(host.choose(g1, g2));
        QCOMPARE(row(0, 0, 1), QString("1,255"));
        // The label shows the name without the line break that RefereeNames() puts after it.
        QCOMPARE(host.lblReferees->text(), QString("Smith, Anna"));
        // "<none>" first and a referee second: stored so, shown on one line, loaded to the front.
        whenChooserOpens([](frmChooseReferee* dlg) {
            QCOMPARE(selected(dlg, 0), QString("Smith, Anna"));
            choose(dlg, 0, "<none>");
            choose(dlg, 1, "jones");
            dlg->bSave_Click();
        });
        QVERIFY(host.choose(g1, g2));
        QCOMPARE(row(0, 0, 1), QString("255,2"));
        QCOMPARE(host.lblReferees->text(), QString("jones, Bob"));
        host.load(0, 1, g1, g2);
        // The row still says 255,2; loading turns it into 2,255, so the next chooser would show
        // jones in its first list.
        QCOMPARE(pairText(host.stored), QString("2,255"));
        QCOMPARE(host.lblReferees->text(), QString("jones, Bob"));
    }

    // Answered Yes, the same referee twice closes the question and the chooser at once; the window
    // manager may hand the keyboard to another window meanwhile. The window that opened the chooser
    // takes the keyboard back, where its focus was, and acts on its keys (Alt+R opens the chooser).
    void keyboardBackAfterSameRefereeTwice_data() {
        QTest::addColumn<int>("round");
        QTest::newRow("pool") << 0;
        QTest::newRow("dual") << 1;
    }
    void keyboardBackAfterSameRefereeTwice() {
        QFETCH(int, round);
        testing_support::seedDrawnWeapon(0);
        Ctx().curWeapon = 0;
        Ctx().curRound = qint16(round);
        QWidget other; // the main window, say
        other.show();
        std::unique_ptr<EntryWindow> w;
        if (round == 0) w = std::make_unique<frmEnterPool>(nullptr);
        if (round == 1) w = std::make_unique<frmEnterDual>(nullptr);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The widget with the focus is remembered before the chooser opens, to be compared after
        // it has closed.
        QWidget* hadFocus = QApplication::focusWidget();
        QVERIFY(hadFocus && hadFocus->window() == w.get());
        // The question shown and answered Yes, with the keyboard given to the other window as it closes.
        MessageBoxes::setTestMode(false);
        // The handler runs in place of the question and activates the other window before it
        // answers, so the entry window has really lost the keyboard when the chooser closes.
        MessageBoxes::setHandler([&other](const MessageBoxes::Request&) {
            other.activateWindow();
            if (!QTest::qWaitForWindowActive(&other)) qWarning("other window not active");
            return MessageBoxes::Answer::Yes;
        });
        // Handler and test mode last beyond this test, so they are put back even when a check
        // fails; later tests rely on queued answers.
        const auto restore = qScopeGuard([] {
            MessageBoxes::setHandler({});
            MessageBoxes::setTestMode(true);
        });
        // Alt+R clicks the button a moment later: the chooser is answered once its own loop runs.
        const auto whenChooserRuns = [](std::function<void(frmChooseReferee*)> act) {
            testing_support::whenModal("frmChooseReferee", [act] {
                act(qobject_cast<frmChooseReferee*>(QApplication::activeModalWidget()));
            });
        };
        whenChooserRuns([](frmChooseReferee* dlg) {
            choose(dlg, 0, "Smith");
            choose(dlg, 1, "Smith");
            dlg->bSave_Click();
        });
        // The label is found by its object name because w is held as an EntryWindow, whichever of
        // the two windows it is.
        QLabel* names = w->findChild<QLabel*>("lblReferees");
        QVERIFY(names);
        testing_support::key(Qt::Key_R, Qt::AltModifier);
        // The key press returns before the chooser has opened, so the label's text is waited for.
        QTRY_COMPARE(names->text(), QString("Smith, Anna"));
        QCOMPARE(testing_support::shown("You have selected the same referee twice.\r\n\r\nIs this correct?"),
                 1);
        // The window system activates a window when it gets to it.
        QTRY_COMPARE(QApplication::activeWindow(), w.get());
        QCOMPARE(QApplication::focusWidget(), hadFocus);
        // An active window with the right focus could still ignore its keys. Opening the chooser a
        // second time with Alt+R shows that they arrive.
        bool reopened = false;
        whenChooserRuns([&reopened](frmChooseReferee* dlg) {
            reopened = true;
            dlg->bCancel_Click();
        });
        testing_support::key(Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(reopened);
    }

    void refereeOfAnotherBladeShowsAll() {
        // Adams is a foil referee on a saber matchup, so the list limited to saber would have no
        // entry for the stored second choice. The chooser has to tick the box for all referees by
        // itself.
        Ctx().dbConn.exec(
            "INSERT INTO RefAssign (Weapon, Group1, Group2, Ref1, Ref2) VALUES (0, 2, 3, 1, 3)");
        Host host;
        quint8 g1 = 0, g2 = 0;
        host.load(2, 3, g1, g2);
        QVERIFY(!Ctx().showAllReferees);
        whenChooserOpens([](frmChooseReferee* dlg) {
            QVERIFY(dlg->cbShowAll->isChecked());
            QCOMPARE(selected(dlg, 0), QString("Smith, Anna"));
            QCOMPARE(selected(dlg, 1), QString("Adams, Carl"));
            dlg->bCancel_Click();
        });
        host.choose(g1, g2);
        // The setting stays on although the chooser was left with Cancel, which discards the
        // choice of referees but not this.
        QVERIFY(Ctx().showAllReferees);
        // Later openings keep all referees until the operator clears the box.
        host.load(0, 1, g1, g2);
        whenChooserOpens([](frmChooseReferee* dlg) {
            QVERIFY(dlg->cbShowAll->isChecked());
            dlg->cbShowAll->setChecked(false);
            QCOMPARE(dlg->cReferee[0]->count(), 3);
            dlg->bCancel_Click();
        });
        host.choose(g1, g2);
        QVERIFY(!Ctx().showAllReferees);
    }

    // The chooser takes the colour of the window it is opened from, with its check box.
    void chooserTakesItsCallersColour_data() {
        QTest::addColumn<int>("round");
        QTest::newRow("pool") << 0;
        QTest::newRow("dual") << 1;
        QTest::newRow("final four") << 8;
    }
    void chooserTakesItsCallersColour() {
        QFETCH(int, round);
        // Weapon 2 is used instead of the usual 0, so a colour taken from a fixed weapon would be
        // noticed.
        testing_support::seedDrawnWeapon(2);
        finalfour::SaveSeeding(Ctx().dbConn, 2, {1, 2, 3, 4});
        Ctx().curWeapon = 2;
        Ctx().curRound = qint16(round);
        // The colour is set before the window is created, so that the window is built with it.
        Ctx().weaponColor[2] = 0x40C0E0; // not the colour of any other weapon
        const QColor weaponColour = colorFromBgr(0x40C0E0);
        std::unique_ptr<EntryWindow> w;
        if (round == 0) w = std::make_unique<frmEnterPool>(nullptr);
        if (round == 1) w = std::make_unique<frmEnterDual>(nullptr);
        if (round == 8) w = std::make_unique<frmEnterFinal4>(nullptr);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->palette().color(QPalette::Window), weaponColour);
        // Read while the chooser is open, compared once it is closed.
        bool opened = false;
        QColor window, checkBox, shownBeside, shownOnBox;
        whenChooserOpens([&](frmChooseReferee* dlg) {
            opened = true;
            // Without autoFillBackground the palette colour need not be painted. An invalid colour
            // is noted in that case, and the comparison below fails.
            window = dlg->autoFillBackground() ? dlg->palette().color(QPalette::Window) : QColor();
            checkBox = dlg->cbShowAll->palette().color(QPalette::Window);
            // What the operator sees beside the lists and on the check box.
            const QImage shot = dlg->grab().toImage();
            // The point lies 3 pixels from the right edge at half height: in a picture 300 wide
            // and 200 high it is 297, 100. There the background shows and not a list.
            shownBeside = shot.pixelColor(shot.width() - 3, shot.height() / 2);
            const QImage box = dlg->cbShowAll->grab().toImage();
            shownOnBox = box.pixelColor(box.width() - 3, box.height() / 2);
            dlg->bCancel_Click();
        });
        // One of the three casts succeeds, and its call returns after the chooser has closed, so
        // the colours are filled in by then.
        if (auto* pool = qobject_cast<frmEnterPool*>(w.get())) pool->bRefs->click();
        if (auto* dual = qobject_cast<frmEnterDual*>(w.get())) dual->bRefs->click();
        if (auto* f4 = qobject_cast<frmEnterFinal4*>(w.get())) f4->bRef_Click(10);
        // If the chooser had not opened, its function would not have run; this check says so
        // before the colours are compared.
        QVERIFY(opened);
        QCOMPARE(window, weaponColour);
        QCOMPARE(checkBox, weaponColour);
        QCOMPARE(shownBeside, weaponColour);
        QCOMPARE(shownOnBox, weaponColour);
    }

    void finalFourBoutReferee() {
        testing_support::seedDrawnWeapon(0);
        finalfour::SaveSeeding(Ctx().dbConn, 0, {1, 2, 3, 4});
        Ctx().curRound = 8;
        // The setting is made before the window exists, because the state of the bronze bout's
        // button depends on it.
        Ctx().bronzeBout = false;
        frmEnterFinal4 w(nullptr);
        whenChooserOpens([](frmChooseReferee* dlg) {
            QVERIFY(!dlg->cReferee[1]->isVisibleTo(dlg));
            QCOMPARE(selected(dlg, 0), QString("<none>"));
            choose(dlg, 0, "Smith");
            dlg->bSave_Click();
        });
        w.bRef_Click(20);
        QCOMPARE(row(0, 255, 20), QString("1,null"));
        QCOMPARE(w.lblRef[20]->text(), QString("Ref: Smith, A"));
        QVERIFY(!w.bSave->isEnabled()); // referees are stored at once, not with the bracket
        whenChooserOpens([](frmChooseReferee* dlg) {
            QCOMPARE(selected(dlg, 0), QString("Smith, Anna"));
            choose(dlg, 0, "<none>");
            dlg->bSave_Click();
        });
        w.bRef_Click(20);
        QCOMPARE(row(0, 255, 20), QString("255,null"));
        QCOMPARE(w.lblRef[20]->text(), QString("Ref: <none>"));
        // The bronze bout's button is greyed without a bronze bout; its stored row stays.
        QVERIFY(!w.bRef[21]->isEnabled());
    }
};

QTEST_MAIN(tst_referee_assign)
#include "tst_referee_assign.moc"
