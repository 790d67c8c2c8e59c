/*
 * Drives the dual entry window as an operator does, with keys, clicks and menu items, and checks
 * the score boxes, the Results rows and the message boxes that follow. init() draws a championship
 * and puts a counter in place of the automatic export; open() then builds the window, so a test
 * stores its rows and sets Ctx() before calling it. A chooser or question blocks the call that
 * raises it, so its answer is queued beforehand with whenModal, a zero timer or
 * MessageBoxes::answerNext. The hand-over to the pool window and the long keyboard session run
 * through RunEntryLoop instead of open().
 */
#include "KeyboardTestSupport.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/app/ZEVAMain.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/OpenWindow.h"
#include "gui/entry/frmChooseReferee.h"
#include "gui/entry/frmEnterDual.h"
#include "gui/publish/Downloads.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

using testing_support::focused;
using testing_support::key;
using testing_support::resultRowCount;
using testing_support::storeResult;
using testing_support::whenModal;

namespace {
// Waits until the window the operator types into is active and has the focus (a timer of a test fires as soon
// as the window's own loop runs, before the window is on screen).
void waitForModal(const char* className) {
    // The offscreen platform has no window manager to give the focus back when a chooser closes.
    if (QWidget* m = testing_support::topWindow(); m && !m->isActiveWindow()) m->activateWindow();
    // Events are processed until the condition holds or the wait times out. Being active is not
    // enough: key() and type() send to the focused widget, so the focus must already lie inside
    // this window. A timeout just warns, and the checks after it then show what went wrong.
    const bool ready = QTest::qWaitFor([=] {
        QWidget* m = testing_support::topWindow();
        return m && m->inherits(className) && m->isActiveWindow() && focused() && focused()->window() == m;
    });
    if (!ready) qWarning("%s is not ready for keys", className);
}
// The focused widget is looked up for each character, so when a character moves the focus, the
// rest of the text goes to the new widget.
void type(const QString& s) {
    for (QChar c : s)
        QTest::keyClick(focused(), c.toLatin1());
}
// Marks a fencer of weapon 0 as excluded. The tests call it before open(), so the window finds the
// mark when it loads. With group A against group E, excluding 13 disables boxes 1, 5 and 8.
void exclude(int fencer) {
    Ctx().dbConn.exec("UPDATE Roster SET Excluded = -1 WHERE Weapon = 0 AND FencerNumber = ?", {fencer});
}
// The message boxes shown with this text.
using testing_support::shown;
const QString SaveQuestion = "Changes have not been saved. Do you want to save now?";
} // namespace

// Round 1, strip set 0 of weapon 0 is group A (fencers 0-2) against group E (fencers 12-14);
// the boxes: 0: 0-12, 1: 2-13, 2: 1-14, 3: 2-12, 4: 0-14, 5: 1-13, 6: 2-14, 7: 1-12, 8: 0-13.
class tst_dual_window : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // A member and not a local of the test, so that cleanup() destroys the window at a known point
    // even when a failed check leaves the test early.
    std::unique_ptr<frmEnterDual> m_w;
    int m_exports = 0;

    // Stops the whole run if the window does not become active, since without an active window
    // there is no focused box and each later key would go astray.
    frmEnterDual& open() {
        m_w = std::make_unique<frmEnterDual>(nullptr);
        m_w->show();
        if (!QTest::qWaitForWindowActive(m_w.get())) qFatal("window not active");
        return *m_w;
    }

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::drawnChampionship(0);
        // Rounds count from 0 here, so this is the round the window calls "Round 2".
        Ctx().curRound = 1;
        m_exports = 0;
        // Counts the exports without writing a page, so a test can tell whether a save asked for
        // one.
        SetExportAfterSaveStandIn([this] { ++m_exports; });
    }
    void cleanup() {
        m_w.reset();
        SetExportAfterSaveStandIn({});
        Ctx().dbConn.close();
    }

    void refereesOfTheMatchup() {
        Ctx().dbConn.exec(
            "INSERT INTO Referees (RefNum, LName, FName, Weapon) VALUES (4, 'Okoro', 'Ben', 0)");
        frmEnterDual& w = open();
        // Queued before the click because the chooser blocks inside it. A failed QVERIFY in here
        // leaves just the lambda, not the test.
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<frmChooseReferee*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            // The referee is found by the start of the name, so the test does not depend on the
            // order of the list.
            for (int i = 0; i < dlg->cReferee[0]->count(); ++i)
                if (dlg->cReferee[0]->itemText(i).startsWith("Okoro")) dlg->cReferee[0]->setCurrentIndex(i);
            dlg->bSave->click();
        });
        w.bRefs->click();
        // Group A meets group E: the row is keyed by the smaller group first.
        QCOMPARE(Ctx()
                     .dbConn
                     .scalar("SELECT Ref1 || ',' || Ref2 FROM RefAssign WHERE Weapon = 0 AND "
                             "Group1 = 0 AND Group2 = 4")
                     .toString(),
                 QString("4,255"));
        QCOMPARE(w.lblReferees->text(), QString("Okoro, Ben"));
        // A strip set without a matchup disables the button, so no row can be stored for it.
        Ctx().dbConn.exec("DELETE FROM Schedule WHERE Round = 1 AND Stripset = 1");
        // Moves on to strip set 1, whose Schedule row has just been deleted.
        w.bNext->click();
        QVERIFY(!w.bRefs->isEnabled());
    }

    void showsTheMatchup() {
        Ctx().dbConn.exec("UPDATE Roster SET FName = '<b>Ann</b>' WHERE Weapon = 0 AND FencerNumber = 0");
        // Fencer 13 is in bouts 2-13, 1-13 and 0-13, which are boxes 1, 5 and 8, and his name
        // stands at index 4, the second of group E.
        exclude(13);
        // A bout is stored as two rows, one from each fencer's side. Both have 3 touches here and
        // 14 holds the victory, so the text "3-3" can't show who won and the right-hand mark has
        // to.
        storeResult(0, 1, 14, false, 3);
        storeResult(0, 14, 1, true, 3);
        frmEnterDual& w = open();
        QCOMPARE(w.lMatchup->text(), QString("Group A vs. Group E"));
        QCOMPARE(w.lRound->text(), QString("Round 2"));
        QCOMPARE(w.lPool->text(), QString("Pool 1"));
        // The digits are round, weapon and strip set, each counted from 1: round 1, weapon 0,
        // strip set 0 gives 211. In the same way weapon 3 gives 241, and round 5 with strip set 2
        // gives 613.
        QCOMPARE(w.lRefNum->text(), QString("Ref #211"));
        QCOMPARE(w.lblReferees->text(), QString("<none>"));
        QVERIFY(w.bRefs->isEnabled());
        QVERIFY(w.lName[0]->text().startsWith("<b>Ann</b> Last0 ("));
        // A name is data, so markup in it must appear as typed and not be rendered.
        QCOMPARE(w.lName[0]->textFormat(), Qt::PlainText);
        QCOMPARE(w.lName[4]->text(), QString("EXCLUDED"));
        QVERIFY(w.lName[4]->font().italic() && w.lName[4]->font().strikeOut());
        QVERIFY(!w.lName[0]->font().italic());
        for (int i = 0; i < 9; ++i)
            QCOMPARE(w.Score[i]->isEnabled(), i != 1 && i != 5 && i != 8);
        QCOMPARE(w.Score[2]->text(), QString("3-3"));
        QVERIFY(w.lVictoryR[2]->isVisible() && !w.lVictoryL[2]->isVisible());
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[0]));
        QVERIFY(!w.bSave->isEnabled() && !w.mSave->isEnabled());
        QVERIFY(w.bPrevRound->isEnabled() && w.bNextRound->isEnabled());
        QVERIFY(!w.bPrev->isEnabled() && w.bNext->isEnabled());
        QVERIFY(w.mRound[1]->isChecked() && w.mWeapon[0]->isChecked() && w.mStrip[0]->isChecked());
    }

    void secondStripNamesFromRound4() {
        Ctx().dbConn.exec(
            "UPDATE StripNumbers SET StripName = '3', StripName2 = '17' WHERE Weapon = 0 AND StripSet = 2");
        // Round and strip set are set before the window is built, which opens at that place. The
        // strip set has two names: at round index 5 the second is shown, and after the move to
        // index 3 the first.
        Ctx().curRound = 5;
        Ctx().curStripset = 2;
        frmEnterDual& w = open();
        QCOMPARE(w.lStrip->text(), QString("Strip 17"));
        QCOMPARE(w.lRefNum->text(), QString("Ref #613"));
        w.mRound_Click(3);
        QCOMPARE(w.lStrip->text(), QString("Strip 3"));
        QVERIFY(!w.bNext->isEnabled() || Ctx().curStripset < 3);
    }

    void focusMoves_data() {
        QTest::addColumn<QList<int>>("excluded");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<int>("to");
        const int none = Qt::NoModifier;
        QTest::newRow("down") << QList<int>{} << 0 << int(Qt::Key_Down) << none << 1;
        // Box 1 is bout 2-13 and disabled, so the move goes on to the next enabled box, 2.
        QTest::newRow("down over disabled") << QList<int>{13} << 0 << int(Qt::Key_Down) << none << 2;
        QTest::newRow("down at the end") << QList<int>{} << 8 << int(Qt::Key_Down) << none << 8;
        // Box 8 is disabled and nothing lies beyond it, so the focus stays in 7.
        QTest::newRow("down before disabled end") << QList<int>{13} << 7 << int(Qt::Key_Down) << none << 7;
        QTest::newRow("up over disabled") << QList<int>{13} << 2 << int(Qt::Key_Up) << none << 0;
        // Excluding 12 and 13 disables boxes 0 and 1, so there is nothing left above box 2.
        QTest::newRow("up, all above disabled") << QList<int>{12, 13} << 2 << int(Qt::Key_Up) << none << 2;
        // The page keys move by three boxes. From 7 the target would be 10, past the last box, so
        // the next row expects no move.
        QTest::newRow("page down") << QList<int>{} << 0 << int(Qt::Key_PageDown) << none << 3;
        QTest::newRow("page down in 7") << QList<int>{} << 7 << int(Qt::Key_PageDown) << none << 7;
        QTest::newRow("page up in 7") << QList<int>{} << 7 << int(Qt::Key_PageUp) << none << 4;
        // Excluding 14 disables boxes 2, 4 and 6. Page up from 7 skips 4 and lands on 1, keeping
        // its step of three instead of taking the nearest enabled box.
        QTest::newRow("page up over disabled") << QList<int>{14} << 7 << int(Qt::Key_PageUp) << none << 1;
        // With 13 and 14 excluded both targets, 4 and 1, are disabled, so the focus stays although
        // box 3 is enabled.
        QTest::newRow("page up all disabled") << QList<int>{13, 14} << 7 << int(Qt::Key_PageUp) << none << 7;
        // With Shift, Ctrl or Alt held the keys are no move keys.
        QTest::newRow("shift down") << QList<int>{} << 0 << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 0;
        QTest::newRow("ctrl down") << QList<int>{} << 0 << int(Qt::Key_Down) << int(Qt::ControlModifier) << 0;
        QTest::newRow("alt page down")
            << QList<int>{} << 0 << int(Qt::Key_PageDown) << int(Qt::AltModifier) << 0;
    }
    void focusMoves() {
        QFETCH(QList<int>, excluded);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(int, to);
        // Has to come before open(), as the boxes are disabled when the matchup is loaded.
        for (int f : excluded)
            exclude(f);
        frmEnterDual& w = open();
        w.Score[from]->setFocus(Qt::TabFocusReason);
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[from]));
        // The qualified name is needed because the fetched variable key hides the function of that
        // name.
        testing_support::key(Qt::Key(key), Qt::KeyboardModifiers(mods));
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[to]));
        // Leaving an empty box is allowed and raises no message.
        QCOMPARE(MessageBoxes::count(), 0);
    }

    void enterActsAsTab() {
        frmEnterDual& w = open();
        // The digits stand in the box as typed; leaving it turns 53 into "5-3" and sets the mark.
        type("53");
        key(Qt::Key_Return);
        QCOMPARE(w.Score[0]->text(), QString("5-3"));
        QVERIFY(w.lVictoryL[0]->isVisible() && !w.lVictoryR[0]->isVisible());
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[1]));
        QVERIFY(w.bSave->isEnabled() && w.mSave->isEnabled());
        // Main-keyboard "+" is no save and never reaches the box.
        type("2+5");
        key(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(w.Score[1]->text(), QString("2-5"));
        QVERIFY(w.lVictoryR[1]->isVisible());
        // Leaving a box checks its text and notes the change, but stores nothing.
        QCOMPARE(resultRowCount(), 0);
        w.Score[8]->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        QCOMPARE(focused(), static_cast<QWidget*>(w.bSave));
        // "/" never reaches the box either: it saves and opens the chooser, cancelled here.
        w.Score[2]->setFocus(Qt::TabFocusReason);
        type("4");
        // Queued before the "/" is typed, because the chooser opens while that key is being
        // handled and would wait for an answer.
        whenModal("frmChooseRefNum", [] { key(Qt::Key_Escape); });
        type("1/");
        QCOMPARE(w.Score[2]->text(), QString("4-1"));
        // Three bouts are filled, boxes 0 to 2, and each is stored as two rows; the empty boxes
        // add none.
        QCOMPARE(resultRowCount(), 6);
        QCOMPARE(MessageBoxes::count(), 0);
    }

    // The victory marks keep their space while hidden: the first mark moves no name and no score box,
    // and the window shown at 1024x768 looks the same before and after but for the mark.
    void victoryMarkMovesNothing() {
        frmEnterDual& w = open();
        w.resize(1024, 768);
        // Lets the pending layout finish, so the positions are compared from a settled window and
        // a difference can come from the marks alone.
        QApplication::processEvents();
        const auto places = [&w] {
            QList<QRect> r;
            for (int s = 0; s < 6; ++s)
                r << w.lName[size_t(s)]->geometry() << w.lNameB[size_t(s)]->geometry()
                  << w.lNameC[size_t(s)]->geometry();
            for (int i = 0; i < 9; ++i)
                r << w.Score[size_t(i)]->geometry() << w.lVictoryL[size_t(i)]->geometry()
                  << w.lVictoryR[size_t(i)]->geometry();
            return r;
        };
        const QList<QRect> before = places();
        // The mark is still hidden here, yet already has a width: that is the space kept for it.
        QVERIFY(w.lVictoryL[0]->width() > 0);
        type("53");
        key(Qt::Key_Return);
        QVERIFY(w.lVictoryL[0]->isVisible() && !w.lVictoryR[0]->isVisible());
        QApplication::processEvents();
        QCOMPARE(places(), before);
        // Return has moved the focus to box 1. This score is won on the right, so the other column
        // of marks is tested as well.
        type("25");
        key(Qt::Key_Return);
        QVERIFY(w.lVictoryR[1]->isVisible());
        QApplication::processEvents();
        QCOMPARE(places(), before);
    }

    // A move key with nowhere to go leaves the box as typed: it is checked only when really left.
    // A click into a box that holds a score selects it once the click is done: typing replaces it.
    void clickThenTypeReplaces() {
        frmEnterDual& w = open();
        type("53");
        key(Qt::Key_Return);
        QCOMPARE(w.Score[0]->text(), QString("5-3"));
        QTest::mouseClick(w.Score[0], Qt::LeftButton, {}, w.Score[0]->rect().center());
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[0]));
        // The selection follows the click, so the pending events must run first; otherwise the new
        // digits would not replace the old score.
        QCoreApplication::processEvents();
        type("14");
        key(Qt::Key_Return);
        QCOMPARE(w.Score[0]->text(), QString("1-4"));
    }

    void moveKeyAtTheEdgeChecksNothing() {
        frmEnterDual& w = open();
        w.Score[8]->setFocus(Qt::TabFocusReason);
        // The check refuses this text, so a message box would give away any check made too early.
        type("55");
        key(Qt::Key_Down);
        key(Qt::Key_PageDown);
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[8]));
        QCOMPARE(w.Score[8]->text(), QString("55"));
        QCOMPARE(MessageBoxes::count(), 0);
        // Up has somewhere to go, box 7, so now the check runs. It refuses the text, puts back the
        // empty content from before and keeps the focus.
        key(Qt::Key_Up);
        QCOMPARE(MessageBoxes::lastText(), QString("Invalid Score"));
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[8]));
        QCOMPARE(w.Score[8]->text(), QString());
        type("53");
        key(Qt::Key_PageDown);
        // Still without the hyphen: the text is put into its final form when the box is left, not
        // at each key.
        QCOMPARE(w.Score[8]->text(), QString("53"));
        key(Qt::Key_PageUp);
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[5]));
        QCOMPARE(w.Score[8]->text(), QString("5-3"));
        QVERIFY(w.lVictoryL[8]->isVisible());
    }

    void refusedScore() {
        // Both sides of bout 0-12, so box 0 opens with "4-2".
        storeResult(0, 0, 12, true, 4);
        storeResult(0, 12, 0, false, 2);
        frmEnterDual& w = open();
        type("55");
        key(Qt::Key_Tab);
        QCOMPARE(MessageBoxes::lastText(), QString("Invalid Score"));
        QCOMPARE(MessageBoxes::lastTitle(), QString("ERROR"));
        QCOMPARE(MessageBoxes::lastStyle(), MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning);
        // A refused text gives way to the score the box had before, here "4-2", and does not count
        // as a change.
        QCOMPARE(w.Score[0]->text(), QString("4-2"));
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[0]));
        QVERIFY(w.lVictoryL[0]->isVisible());
        QVERIFY(!w.bSave->isEnabled());
        // Retyping the same score in another spelling is no change; a tie over equal touches is.
        type("4 2");
        key(Qt::Key_Tab);
        QCOMPARE(w.Score[0]->text(), QString("4-2"));
        QVERIFY(!w.bSave->isEnabled());
        // Arriving by Backtab selects the content of a line edit, so the one Delete that follows
        // empties the box.
        key(Qt::Key_Backtab);
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[0]));
        key(Qt::Key_Delete);
        key(Qt::Key_Tab);
        QCOMPARE(w.Score[0]->text(), QString());
        QVERIFY(!w.lVictoryL[0]->isVisible() && !w.lVictoryR[0]->isVisible());
        QVERIFY(w.bSave->isEnabled());
        // The one message is from the refused 55; an emptied box is accepted and counts as a
        // change.
        QCOMPARE(MessageBoxes::count(), 1);
    }

    // The box typed in is checked before a keyboard save; a refused text stops the save.
    void keyboardSaveChecksTheFocusedBox() {
        frmEnterDual& w = open();
        type("55");
        key(Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(MessageBoxes::lastText(), QString("Invalid Score"));
        QCOMPARE(resultRowCount(), 0);
        QCOMPARE(w.Score[0]->text(), QString());
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[0]));
        // The V stands for the winner's side and takes the other side's touches: V4 becomes 4-4,
        // won by the left fencer. The text alone no longer says so, hence the look at Victory in
        // the database, where -1 is a win.
        type("V4");
        key(Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(w.Score[0]->text(), QString("4-4"));
        QCOMPARE(resultRowCount(), 2);
        QCOMPARE(Ctx().dbConn.scalar("SELECT Victory FROM Results WHERE FencerNumber = 0").toInt(), -1);
        QVERIFY(!w.bSave->isEnabled() && !w.mSave->isEnabled());
        // Automatic export is not switched on in this test, so the save asks for none.
        QCOMPARE(m_exports, 0);
        // Leaving the box afterwards is no change.
        key(Qt::Key_Tab);
        QVERIFY(!w.bSave->isEnabled());
    }

    // Loaded text is never checked as typed text, also in the box that had the focus.
    void loadingDoesNotCheckTheFocusedBox() {
        // Strip set 1: box 0 is 15-21, box 1 is 17-22, stored as a tie won by 22.
        Ctx().dbConn.exec("INSERT INTO Results (Weapon, FencerNumber, Opponent, Victory, Touches) VALUES "
                          "(0, 17, 22, 0, 4), (0, 22, 17, -1, 4)");
        frmEnterDual& w = open();
        key(Qt::Key_Down);
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[1]));
        // Calling click() on a button does not take the focus, so box 1 still has it while the
        // scores of strip set 1 are loaded into it.
        w.bNext->click();
        QCOMPARE(MessageBoxes::count(), 0);
        QCOMPARE(w.Score[1]->text(), QString("4-4"));
        QVERIFY(w.lVictoryR[1]->isVisible());
        QCOMPARE(focused(), static_cast<QWidget*>(w.Score[0]));
        QVERIFY(!w.bSave->isEnabled());
        // The first Down enters box 1 and the second leaves it. The tie won on the right passes,
        // although its text "4-4" names no winner, because it was loaded and not typed.
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        QCOMPARE(MessageBoxes::count(), 0);
        QCOMPARE(w.Score[1]->text(), QString("4-4"));
        QVERIFY(!w.bSave->isEnabled());
    }

    void failedSaveKeepsTheChanges() {
        Ctx().autoDownload = true;
        // Box 1 is bout 2-13, so storing it inserts a row for fencer 2 and fails. A temporary
        // trigger belongs to the connection and is gone once cleanup() closes it.
        Ctx().dbConn.execScript(
            "CREATE TEMP TRIGGER refuse BEFORE INSERT ON Results WHEN NEW.FencerNumber = 2 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        storeResult(0, 0, 12, true, 5);
        storeResult(0, 12, 0, false, 0);
        frmEnterDual& w = open();
        type("53");
        key(Qt::Key_Return);
        type("42");
        key(Qt::Key_Plus, Qt::KeypadModifier);
        QVERIFY(MessageBoxes::lastText().startsWith("The results were not saved."));
        QVERIFY(w.bSave->isEnabled() && w.mSave->isEnabled());
        // Automatic export is on, so the zero shows that a failed save asks for no export.
        QCOMPARE(m_exports, 0);
        // Just the two rows from before are left: they were not lost, and no row of the refused
        // bout was added.
        QCOMPARE(resultRowCount(), 2);
        QCOMPARE(Ctx().dbConn.scalar("SELECT Touches FROM Results WHERE FencerNumber = 0").toInt(), 5);
        QCOMPARE(w.Score[1]->text(), QString("4-2"));
        // Closing asks, and a Yes whose save fails keeps the window open.
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        key(Qt::Key_Escape);
        QVERIFY(w.isVisible());
    }

    void autoDownload() {
        Ctx().autoDownload = true;
        frmEnterDual& w = open();
        QVERIFY(w.mAutoDownload->isChecked());
        type("53");
        key(Qt::Key_Return);
        w.bSave->click();
        QCOMPARE(m_exports, 1);
        // Without changes keypad "+" does nothing.
        key(Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(m_exports, 1);
        // The menu item changes the running state and the stored setting together. The text in the
        // settings is "0" for off and "1" for on.
        w.mAutoDownload->trigger();
        QVERIFY(!Ctx().autoDownload && !w.mAutoDownload->isChecked());
        QCOMPARE(QSettings("Marovane", "ZEVA").value("AutoDownload").toString(), QString("0"));
        w.Score[1]->setFocus(Qt::TabFocusReason);
        type("53");
        key(Qt::Key_Plus, Qt::KeypadModifier);
        // This save went through with the setting off, so the count stays at 1; the save after
        // switching it on again makes it 2.
        QCOMPARE(m_exports, 1);
        w.mAutoDownload->trigger();
        QCOMPARE(QSettings("Marovane", "ZEVA").value("AutoDownload").toString(), QString("1"));
        w.Score[2]->setFocus(Qt::TabFocusReason);
        type("53");
        key(Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(m_exports, 2);
    }

    void checkedMenuItemDoesNothing() {
        frmEnterDual& w = open();
        type("53");
        key(Qt::Key_Return);
        // These are the items of the place already shown. Triggering a checkable action would
        // normally uncheck it, so the test wants the mark kept, and no save question although a
        // change is pending.
        for (QAction* a : {w.mStrip[0], w.mRound[1], w.mWeapon[0]}) {
            a->trigger();
            QVERIFY(a->isChecked());
        }
        QCOMPARE(MessageBoxes::count(), 0);
        QCOMPARE(w.Score[0]->text(), QString("5-3"));
        QVERIFY(w.bSave->isEnabled());
    }

    void moveAsks_data() {
        QTest::addColumn<MessageBoxes::Answer>("answer");
        QTest::newRow("Cancel") << MessageBoxes::Answer::Cancel;
        QTest::newRow("No") << MessageBoxes::Answer::No;
        QTest::newRow("Yes") << MessageBoxes::Answer::Yes;
    }
    void moveAsks() {
        QFETCH(MessageBoxes::Answer, answer);
        frmEnterDual& w = open();
        type("53"); // not yet left: the move checks it first
        // Must be set before the trigger, as the question is asked while trigger() runs.
        MessageBoxes::answerNext(answer);
        w.mNextStrip->trigger();
        QCOMPARE(shown(SaveQuestion), 1);
        QCOMPARE(MessageBoxes::lastTitle(), QString("Save Changes"));
        QCOMPARE(MessageBoxes::lastStyle(), MessageBoxes::Buttons::YesNoCancel | MessageBoxes::Icon::Warning);
        if (answer == MessageBoxes::Answer::Cancel) {
            // Cancel leaves the window in its place with the change still pending, and the menu
            // marks must match that place and not the item chosen.
            QCOMPARE(Ctx().curStripset, qint16(0));
            QCOMPARE(w.Score[0]->text(), QString("5-3"));
            QVERIFY(w.bSave->isEnabled());
            QVERIFY(w.mStrip[0]->isChecked() && !w.mStrip[1]->isChecked());
        } else {
            QCOMPARE(Ctx().curStripset, qint16(1));
            QCOMPARE(w.lRefNum->text(), QString("Ref #212"));
            QVERIFY(!w.bSave->isEnabled());
            QVERIFY(w.mStrip[1]->isChecked() && !w.mStrip[0]->isChecked());
        }
        // Yes stores the one bout as two rows; No and Cancel store nothing.
        QCOMPARE(resultRowCount(), answer == MessageBoxes::Answer::Yes ? 2 : 0);
    }

    void weaponKeys() {
        // Gives weapon 3 a draw of its own, so that the window has a matchup to show there.
        testing_support::seedDrawnWeapon(3);
        frmEnterDual& w = open();
        key(Qt::Key_4);
        QCOMPARE(Ctx().curWeapon, qint16(0));
        // Takes the plain 4 out of the box again. Left there, it would be a pending text to check
        // when the weapon changes.
        key(Qt::Key_Backspace);
        // With Shift added this is no longer the shortcut for the chooser, which would block here
        // as no answer is queued.
        key(Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Ctx().curWeapon, qint16(0));
        QVERIFY(w.isVisible());
        // Ctrl with a digit picks the weapon counted from 1, so 4 is index 3; the keypad digit
        // works like the one on the main keyboard.
        key(Qt::Key_4, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(Ctx().curWeapon, qint16(3));
        QCOMPARE(w.lRefNum->text(), QString("Ref #241"));
        QVERIFY(w.mWeapon[3]->isChecked() && !w.mWeapon[0]->isChecked());
        key(Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(Ctx().curWeapon, qint16(0));
        QCOMPARE(MessageBoxes::count(), 0);
    }

    // "<<" in the first dual round hands over to the pool window: one question, then closed.
    void previousRoundHandsOverToThePool() {
        Ctx().curStripset = 2;
        int pools = 0;
        // Stands in for the pool window. Returning an empty optional hands over to no further
        // round and so ends the loop.
        ChildWindows::EnterPool = [&](QWidget*) -> std::optional<int> {
            ++pools;
            // QCOMPARE returns without a value when it fails, which does not compile in a lambda
            // that returns an optional; the inner lambda returns void and takes the checks.
            [] {
                QCOMPARE(Ctx().curRound, qint16(0));
                QCOMPARE(Ctx().curStripset, qint16(2));
            }();
            return std::nullopt;
        };
        ChildWindows::EnterDual = [](QWidget* owner) {
            // Queued before openWindow, which does not return until the dual window is closed.
            whenModal("frmEnterDual", [] {
                auto* w = qobject_cast<frmEnterDual*>(testing_support::topWindow());
                QVERIFY(w);
                type("53");
                MessageBoxes::answerNext(MessageBoxes::Answer::No);
                w->bPrevRound->click();
            });
            const auto w = openWindow<frmEnterDual>(owner, "The dual entry window could not be opened.");
            return w ? w->handOverRound() : std::nullopt;
        };
        // The loop starts with round 1 and so with the dual window. The round that window hands
        // over leads to the pool window, which is entered once.
        RunEntryLoop(nullptr);
        QCOMPARE(pools, 1);
        QCOMPARE(shown(SaveQuestion), 1);
        QCOMPARE(resultRowCount(), 0);
        // These hooks are global and outlive the test, while the lambda in this one refers to the
        // local pools.
        ChildWindows::EnterPool = nullptr;
        ChildWindows::EnterDual = nullptr;
    }

    void finalFourHandsOver() {
        frmEnterDual& w = open();
        w.mFinalFour->trigger();
        QVERIFY(!w.isVisible());
        // Round index 8 is the final four. The window closes itself and leaves a round to hand
        // over, unlike a window that is simply closed.
        QCOMPARE(Ctx().curRound, qint16(8));
        QVERIFY(w.handOverRound());
    }

    void goToPoolHandsOver() {
        frmEnterDual& w = open();
        whenModal("frmChooseRefNum", [] {
            // Read as round 1, weapon 1, strip set 3, which is 0, 0 and 2 counted from 0. Round 0
            // belongs to the pool window, so the dual window closes.
            type("113");
            key(Qt::Key_Return);
        });
        key(Qt::Key_G, Qt::ControlModifier);
        QVERIFY(!w.isVisible());
        QCOMPARE(Ctx().curRound, qint16(0));
        QCOMPARE(Ctx().curStripset, qint16(2));
        QVERIFY(w.handOverRound());
    }

    void cancelledGoToKeepsTheChanges() {
        frmEnterDual& w = open();
        type("53");
        // The No is given before the chooser opens. As the chooser is then cancelled, no move
        // takes place and the typed score must still be there, unsaved.
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        whenModal("frmChooseRefNum", [] { key(Qt::Key_Escape); });
        w.mGoto->trigger();
        QVERIFY(w.isVisible());
        QCOMPARE(w.Score[0]->text(), QString("5-3"));
        QVERIFY(w.bSave->isEnabled());
        QCOMPARE(Ctx().curStripset, qint16(0));
    }

    void closingAsks() {
        frmEnterDual& w = open();
        type("53");
        // Esc, the close box and the Cancel button all have to ask. The first two are answered
        // with Cancel, which keeps the window open for the next way; that makes three questions.
        MessageBoxes::answerNext(MessageBoxes::Answer::Cancel);
        key(Qt::Key_Escape);
        QVERIFY(w.isVisible());
        MessageBoxes::answerNext(MessageBoxes::Answer::Cancel);
        w.close();
        QVERIFY(w.isVisible());
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        w.bCancel->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(shown(SaveQuestion), 3);
        QCOMPARE(resultRowCount(), 0);
        // An ordinary close hands over no round, which is how the entry loop knows that it should
        // end.
        QVERIFY(!w.handOverRound());
    }

    // A new operator, keyboard only, through the window as the main window opens it.
    void keyboardOnlySession() {
        ChildWindows::installDefaults();
        whenModal("frmEnterDual", [] {
            // The boxes in order: 53 is 5-3, v2 is 2-2 won on the left, 4V is 4-4 won on the
            // right. The refused 55 leaves box 3 empty and focused, so 51 is typed into a clean
            // box and becomes 5-1.
            type("53");
            key(Qt::Key_Return);
            type("v2");
            key(Qt::Key_Return);
            type("4V");
            key(Qt::Key_Return);
            type("55");
            key(Qt::Key_Return); // refused: the focus stays
            type("51");
            key(Qt::Key_Plus, Qt::KeypadModifier);
            // Four bouts, two rows each.
            QCOMPARE(resultRowCount(), 8);
            whenModal("frmChooseRefNum", [] {
                type("212");
                key(Qt::Key_Return);
            });
            key(Qt::Key_G, Qt::ControlModifier);
            // The chooser has just closed; without the wait the next keys could be sent before the
            // dual window has the focus back.
            waitForModal("frmEnterDual");
            auto* w = qobject_cast<frmEnterDual*>(testing_support::topWindow());
            QCOMPARE(w->lRefNum->text(), QString("Ref #212"));
            // Going to another strip set and back makes the window load the scores again, so the
            // checks below see what was stored and not what was typed.
            whenModal("frmChooseRefNum", [] {
                type("211");
                key(Qt::Key_Return);
            });
            key(Qt::Key_G, Qt::ControlModifier);
            waitForModal("frmEnterDual");
            // The pointer fetched before is still good: a move within the round reloads the same
            // window instead of opening a new one.
            QCOMPARE(w->lRefNum->text(), QString("Ref #211"));
            const char* texts[] = {"5-3", "2-2", "4-4", "5-1"};
            const bool left[] = {true, true, false, true};
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(w->Score[i]->text(), QString(texts[i]));
                QCOMPARE(w->lVictoryL[i]->isVisible(), left[i]);
                QCOMPARE(w->lVictoryR[i]->isVisible(), !left[i]);
            }
            // Nothing is pending after the save, so the window closes without a question and the
            // loop ends.
            key(Qt::Key_Escape);
        });
        RunEntryLoop(nullptr);
        QCOMPARE(shown("Invalid Score"), 1);
        QCOMPARE(MessageBoxes::count(), 1);
        QCOMPARE(resultRowCount(), 8);
        auto q = Ctx().dbConn.query("SELECT FencerNumber, Opponent, Victory, Touches FROM Results "
                                    "ORDER BY FencerNumber, Opponent");
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1-%2:%3:%4")
                        .arg(q.integer(0))
                        .arg(q.integer(1))
                        .arg(q.integer(2))
                        .arg(q.integer(3));
        // The columns are fencer, opponent, victory and touches. The two ties show best that each
        // side is stored: 2-13 has 2 touches in both rows with the win at 2, and 1-14 has 4 in
        // both with the win at 14.
        QCOMPARE(rows, QStringList({"0-12:-1:5", "1-14:0:4", "2-12:-1:5", "2-13:-1:2", "12-0:0:3", "12-2:0:1",
                                    "13-2:0:2", "14-1:-1:4"}));
        ChildWindows::EnterDual = nullptr;
    }
};

QTEST_MAIN(tst_dual_window)
#include "tst_dual_window.moc"
