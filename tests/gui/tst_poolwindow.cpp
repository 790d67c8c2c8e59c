// The pool entry window driven as the operator drives it: keys in the grid, F5, the question before
// leaving a pool, Go To, the hand-over to other rounds and closing.
#include "KeyboardTestSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/entry/frmChooseRefNum.h"
#include "gui/entry/frmChooseReferee.h"
#include "gui/entry/frmEnterPool.h"
#include "gui/publish/Downloads.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

using testing_support::focused;
using testing_support::key;
using testing_support::whenModal;

namespace {
using testing_support::resultRowCount;

// Gives the stored rows as text, such as "0-1 won 5" for fencer 0 beating fencer 1. The ORDER BY
// makes the list independent of the order of saving, so tests can compare it as a whole. A victory
// is stored as -1, and a value other than 0 is read as won.
QStringList resultRows(int weapon) {
    db::Statement q = Ctx().dbConn.query("SELECT FencerNumber, Opponent, Victory, Touches FROM Results "
                                         "WHERE Weapon=? ORDER BY FencerNumber, Opponent",
                                         {weapon});
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1-%2 %3 %4")
                    .arg(q.integer(0))
                    .arg(q.integer(1))
                    .arg(q.integer(2) ? "won" : "lost")
                    .arg(q.integer(3));
    return rows;
}

// Writes both sides of a bout past the window, each with its own touches: storeBout(0, 2, 4, true,
// 5, 0) later reads "2-4 won 5" and "4-2 lost 0".
void storeBout(int weapon, int a, int b, bool aWins, int ta, int tb) {
    Ctx().dbConn.exec("INSERT INTO Results (Weapon,FencerNumber,Opponent,Victory,Touches) VALUES (?,?,?,?,?)",
                      {weapon, a, b, db::yesNo(aWins), ta});
    Ctx().dbConn.exec("INSERT INTO Results (Weapon,FencerNumber,Opponent,Victory,Touches) VALUES (?,?,?,?,?)",
                      {weapon, b, a, db::yesNo(!aWins), tb});
}

// Types into whatever has the focus at that moment. An accepted key moves the focus on, so
// repeated calls walk through the grid by themselves.
void keyChar(char c) {
    QTest::keyClick(focused(), c);
}

// Gives an empty name when nothing has the focus, so that a comparison fails with a readable text
// instead of following a null pointer.
QString focusedName() {
    return focused() ? focused()->objectName() : QString();
}

QStringList totalsRow(frmEnterPool& w, int p) {
    return {w.lVict[p]->text(), w.lTS[p]->text(), w.lTR[p]->text(), w.lInd[p]->text()};
}

// What one typed grid should give, counted by hand from the intended results.
struct IntendedPool {
    // text[r][c] is what is typed in row r and column c, counted from 0, which is the cell 10 * r
    // + c of the window. The arrays below hold victories, touches scored and touches received for
    // each position.
    QString text[6][6];
    int v[6] = {}, ts[6] = {}, tr[6] = {};
};
// Fixes a result for each pair by simple arithmetic, without using code of the window. If r + c is
// even the row fencer wins, otherwise the column fencer. For 1 and 3 the sum is 4 and the loser
// gets 1 * 3 % 5 = 3, so cell 13 is "5" and cell 31 is "3".
IntendedPool intendedPool(const QList<int>& excludedPositions) {
    IntendedPool p;
    for (int r = 0; r < 6; ++r)
        for (int c = r + 1; c < 6; ++c) {
            // Pairs with an excluded position keep an empty text and add nothing to the totals.
            // The typing loop has to skip the same cells, because it takes the first character of
            // the text.
            if (excludedPositions.contains(r) || excludedPositions.contains(c)) continue;
            int winner = r, loser = c, wt = 5, lt;
            // Has to come before the test for even and odd, since 0 + 5 is odd and would give the
            // bout to the other fencer. It covers a victory typed as "V" against 4, where both
            // sides count 4 touches.
            if (r == 0 && c == 5) {
                p.text[r][c] = "V";
                p.text[c][r] = "4";
                wt = lt = 4;
            } else if ((r + c) % 2 == 0) {
                // The remainder of 5 lies between 0 and 4, so the loser never reaches the winner's
                // 5.
                lt = (r * c) % 5;
                p.text[r][c] = "5";
                p.text[c][r] = QString::number(lt);
            } else {
                winner = c;
                loser = r;
                lt = (r + c) % 5;
                p.text[r][c] = QString::number(lt);
                p.text[c][r] = "5";
            }
            p.v[winner] += 1;
            p.ts[winner] += wt;
            p.tr[winner] += lt;
            // What the winner scored is what the loser received and the other way round, so over
            // the whole pool the touches scored equal those received.
            p.ts[loser] += lt;
            p.tr[loser] += wt;
        }
    return p;
}
} // namespace

class tst_poolwindow : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so that it would be destroyed before it even without cleanup().
    std::unique_ptr<frmEnterPool> m_w;

    // Builds the window after the test has prepared the database, since what the tests store
    // beforehand must be there when the pool is loaded. Keys go to the focused widget, so the
    // window has to be active; if it does not become so there is a warning and the test goes on.
    frmEnterPool& open() {
        m_w = std::make_unique<frmEnterPool>(nullptr);
        m_w->show();
        m_w->activateWindow();
        if (!QTest::qWaitForWindowActive(m_w.get())) qWarning("the pool window did not become active");
        return *m_w;
    }
    // x is ten times the row plus the column, both from 0: cell 12 is row 1, column 2, the result
    // of the second fencer against the third. 0, 11, 22 and so on form the diagonal, which is not
    // typed in.
    QLineEdit* cell(int x) { return m_w->lScore[x]; }

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::drawnChampionship(0);
        // Puts the real windows back, in case a test has installed functions of its own. Export
        // after saving is emptied likewise, so that no function with references to an ended test
        // is called.
        ChildWindows::installDefaults();
        SetExportAfterSaveStandIn({});
    }
    void cleanup() {
        // The window goes first, while its database is still open. The connection is closed before
        // the directory is removed, because Windows does not delete a file that is in use.
        m_w.reset();
        Ctx().dbConn.close();
        m_dir.reset();
    }

    void typedSequenceGivesTotalsAndRows() {
        frmEnterPool& w = open();
        QCOMPARE(focusedName(), QString("lScore(1)"));
        keyChar('5');
        keyChar('V');
        // Space leaves a cell empty and moves on. The three presses pass cells 3, 4 and 5, so the
        // "3" lands in cell 10, opposite the "5" in cell 1.
        key(Qt::Key_Space);
        key(Qt::Key_Space);
        key(Qt::Key_Space);
        keyChar('3');
        // After cell 10 the focus jumps over the diagonal cell 11.
        QCOMPARE(focusedName(), QString("lScore(12)"));
        // The four steps are 12 to 13, 14, 15 and then 20, the beginning of the next row, where
        // the "4" answers the "V" in cell 2.
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Right);
        QCOMPARE(focusedName(), QString("lScore(20)"));
        keyChar('4');
        key(Qt::Key_F5);
        QCOMPARE(MessageBoxes::count(), 0);
        // The first fencer won 5 to 3 and by "V" against 4. The "V" counts as many touches as the
        // loser has, so 5 + 4 = 9 are scored, 3 + 4 = 7 received and the difference is +2.
        QCOMPARE(totalsRow(w, 0), (QStringList{"2", "9", "7", "+2"}));
        QCOMPARE(totalsRow(w, 1), (QStringList{"0", "3", "5", "-2"}));
        QCOMPARE(totalsRow(w, 2), (QStringList{"0", "4", "4", "+0"}));
        QCOMPARE(totalsRow(w, 3), (QStringList{"0", "0", "0", "+0"}));
        QCOMPARE(w.DataToSave(), 0);
        // "V" is stored as a victory with 4 touches. Bouts left empty on both sides are valid and
        // produce no rows.
        QCOMPARE(resultRows(0), (QStringList{"0-1 won 5", "0-2 won 4", "1-0 lost 3", "2-0 lost 4"}));

        // Moving on asks nothing; coming back shows "V" where it was typed.
        w.bNext->click();
        QCOMPARE(MessageBoxes::count(), 0);
        // Going to the next pool and back makes the window read the results from the database. A
        // victory with as many touches as the defeat has to come back as "V" and not as "4".
        w.bPrev->click();
        QCOMPARE(cell(2)->text(), QString("V"));
        QCOMPARE(cell(20)->text(), QString("4"));
        QCOMPARE(cell(1)->text(), QString("5"));
        QCOMPARE(cell(10)->text(), QString("3"));
        QCOMPARE(totalsRow(w, 0), (QStringList{"2", "9", "7", "+2"}));
    }

    // A click into a cell that holds a result selects it once the click is done: a digit replaces it.
    void clickThenTypeReplaces() {
        open();
        keyChar('5');
        QCOMPARE(cell(1)->text(), QString("5"));
        QTest::mouseClick(cell(1), Qt::LeftButton, {}, cell(1)->rect().center());
        QCOMPARE(focusedName(), QString("lScore(1)"));
        // The selection is made after the click has been handled, so the waiting events must run
        // before the digit is typed.
        QCoreApplication::processEvents();
        keyChar('2');
        QCOMPARE(cell(1)->text(), QString("2"));
        QCOMPARE(focusedName(), QString("lScore(2)"));
    }

    void characterFilter_data() {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cellText");
        QTest::addColumn<bool>("moves");
        QTest::newRow("6 is refused") << int(Qt::Key_6) << "6"
                                      << "" << false;
        QTest::newRow("9 is refused") << int(Qt::Key_9) << "9"
                                      << "" << false;
        QTest::newRow("small v gives V") << int(Qt::Key_V) << "v"
                                         << "V" << true;
        QTest::newRow("capital V") << int(Qt::Key_V) << "V"
                                   << "V" << true;
        QTest::newRow("0") << int(Qt::Key_0) << "0"
                           << "0" << true;
        QTest::newRow("a letter") << int(Qt::Key_A) << "a"
                                  << "" << false;
        // Backspace and Enter carry a control character as their text. They must neither be
        // written into the cell nor count as an edit.
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b"
                                   << "" << false;
        QTest::newRow("Enter") << int(Qt::Key_Return) << "\r"
                               << "" << false;
    }
    void characterFilter() {
        QFETCH(int, keyCode);
        QFETCH(QString, text);
        QFETCH(QString, cellText);
        QFETCH(bool, moves);
        open();
        QWidget* c = focused();
        // The events are built by hand so that the exact text is under control: "v" and "V" share
        // one key code, and the control characters are passed as a keyboard would send them.
        QKeyEvent press(QEvent::KeyPress, keyCode, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, keyCode, Qt::NoModifier, text);
        QApplication::sendEvent(c, &press);
        QApplication::sendEvent(c, &release);
        QCOMPARE(cell(1)->text(), cellText);
        QCOMPARE(focusedName(), QString(moves ? "lScore(2)" : "lScore(1)"));
        // 2 means that there are unsaved edits. A refused key must leave the flag at 0, or the
        // operator would be asked to save a pool that was never touched.
        QCOMPARE(m_w->DataToSave(), moves ? 2 : 0);
    }

    void keypadKeys() {
        frmEnterPool& w = open();
        key(Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(focusedName(), QString("lScore(2)"));
        cell(10)->setFocus();
        key(Qt::Key_2, Qt::KeypadModifier);
        key(Qt::Key_Plus, Qt::KeypadModifier); // saves as F5 does
        QCOMPARE(w.DataToSave(), 0);
        QCOMPARE(resultRowCount(), 2);
        // Ctrl+2 stands for the second weapon, which has index 1. Everything is saved at this
        // point, so the change of weapon asks nothing.
        key(Qt::Key_2, Qt::ControlModifier); // weapon 1
        QCOMPARE(Ctx().curWeapon, qint16(1));
        QVERIFY(w.mWeapon[1]->isChecked());
        QVERIFY(!w.mWeapon[0]->isChecked());
        QCOMPARE(w.lRefNum->text(), QString("Ref #121"));
    }

    void flagSequenceOnF5() {
        frmEnterPool& w = open();
        QList<int> flags;
        // Records each value the flag passes through. DataToSave() afterwards would give the last
        // one alone and hide the step through 1 during a save.
        connect(&w, &frmEnterPool::dataToSaveChanged, this, [&](int s) { flags << s; });
        keyChar('5');
        cell(10)->setFocus();
        keyChar('3');
        key(Qt::Key_F5);
        // Two cells were typed but 2 is reported once, because the signal comes when the value
        // changes. F5 then goes through 1 and ends at 0.
        QCOMPARE(flags, (QList<int>{2, 1, 0}));
        QCOMPARE(resultRowCount(), 2);

        flags.clear();
        cell(1)->setFocus();
        // Space also empties a cell that holds a result. Cell 10 keeps its "3", so the bout has
        // one side and cannot be saved.
        key(Qt::Key_Space); // one side of bout 1-2 only
        QCOMPARE(w.lVict[0]->text(), QString());
        key(Qt::Key_F5);
        // The save begins with 1 and falls back to 2 when the check refuses the grid, so the edits
        // still count as unsaved.
        QCOMPARE(flags, (QList<int>{2, 1, 2}));
        QCOMPARE(MessageBoxes::lastText(), QString("Invalid data in bout 1-2"));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Invalid result"));
        QCOMPARE(MessageBoxes::lastStyle(), MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning);
        QCOMPARE(w.lVict[0]->text(), QString());
        // The two rows of the first save are still there: the grid is checked before stored
        // results are replaced.
        QCOMPARE(resultRowCount(), 2); // nothing saved

        // Leaving the pool now asks.
        MessageBoxes::answerNext(MessageBoxes::Answer::Cancel);
        w.bNext->click();
        QCOMPARE(MessageBoxes::lastTitle(), QString("Save Data?"));
        QCOMPARE(Ctx().curStripset, qint16(0));
        QCOMPARE(w.DataToSave(), 2);
    }

    void leavingAsks_data() {
        QTest::addColumn<MessageBoxes::Answer>("answer");
        QTest::addColumn<int>("stripset");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("flag");
        QTest::newRow("Yes saves and moves") << MessageBoxes::Answer::Yes << 1 << 2 << 0;
        // After No the flag is 0 as well, since the next pool has been loaded and has no edits of
        // its own.
        QTest::newRow("No moves without saving") << MessageBoxes::Answer::No << 1 << 0 << 0;
        QTest::newRow("Cancel stays") << MessageBoxes::Answer::Cancel << 0 << 0 << 2;
    }
    void leavingAsks() {
        QFETCH(MessageBoxes::Answer, answer);
        QFETCH(int, stripset);
        QFETCH(int, rows);
        QFETCH(int, flag);
        frmEnterPool& w = open();
        keyChar('5');
        cell(10)->setFocus();
        keyChar('3');
        MessageBoxes::answerNext(answer);
        w.mNextStrip->trigger();
        QCOMPARE(MessageBoxes::count(), 1);
        QCOMPARE(MessageBoxes::lastText(),
                 QString("Data has not been saved. Would you like to save it before moving?"));
        QCOMPARE(MessageBoxes::lastStyle(),
                 MessageBoxes::Buttons::YesNoCancel | MessageBoxes::Icon::Question);
        QCOMPARE(Ctx().curStripset, qint16(stripset));
        QCOMPARE(resultRowCount(), rows);
        QCOMPARE(w.DataToSave(), flag);
        // The pool label counts from 1 and the strip set from 0.
        QCOMPARE(w.lPool->text(), QString("Pool %1").arg(stripset + 1));
    }

    void yesWithInvalidGridStays() {
        frmEnterPool& w = open();
        keyChar('5');
        // Yes leads to a save, and the save is refused because cell 10 is empty. The move must
        // then be dropped altogether, or the typed result would be lost.
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        w.mWeapon[2]->trigger();
        QCOMPARE(MessageBoxes::lastText(), QString("Invalid data in bout 1-2"));
        QCOMPARE(Ctx().curWeapon, qint16(0));
        // Triggering a checkable menu item changes its check mark before the program can decide.
        // When the move is refused the marks have to be set back to the weapon still shown.
        QVERIFY(w.mWeapon[0]->isChecked());
        QVERIFY(!w.mWeapon[2]->isChecked());
        QCOMPARE(w.DataToSave(), 2);
        QCOMPARE(cell(1)->text(), QString("5"));
    }

    void checkedItemDoesNothing() {
        frmEnterPool& w = open();
        // The unsaved edit gives the test its force: if one of the three items started a move, the
        // question about saving would appear.
        keyChar('5');
        w.mStrip[0]->trigger();
        w.mWeapon[0]->trigger();
        w.mRound[0]->trigger();
        QCOMPARE(MessageBoxes::count(), 0);
        // Triggering an item that is already checked would by itself uncheck it, so the mark has
        // to be restored.
        QVERIFY(w.mStrip[0]->isChecked());
        QVERIFY(w.mWeapon[0]->isChecked());
        QVERIFY(w.mRound[0]->isChecked());
        QVERIFY(w.isVisible());
    }

    void headers() {
        frmEnterPool& w = open();
        QCOMPARE(w.windowTitle(), QString("Enter Results"));
        QCOMPARE(w.lPool->text(), QString("Pool 1"));
        // The three digits are round, weapon and strip set, each counted from 1. Round 0, weapon
        // 0, strip set 0 gives 111, and further down weapon 5 with strip set 3 gives 164.
        QCOMPARE(w.lRefNum->text(), QString("Ref #111"));
        QCOMPARE(w.lMatchup->text(), QString("Group A vs. Group B"));
        QCOMPARE(w.lStrip->text(), QString("Strip 1"));
        QCOMPARE(w.lblReferees->text(), QString("<none>"));
        QVERIFY(!w.bPrev->isEnabled() && !w.mPrevStrip->isEnabled());
        QVERIFY(w.bNext->isEnabled());
        QVERIFY(!w.bPrevRound->isEnabled() && !w.mPrevRound->isEnabled());
        QVERIFY(w.bRefs->isEnabled());
        QCOMPARE(w.lFencerName[0]->text(), QString("First0 Last0"));
        // Cells 0 and 33 lie on the diagonal, where a fencer would meet himself.
        QVERIFY(!cell(0)->isEnabled() && !cell(33)->isEnabled());
        QCOMPARE(w.lInd[0]->text(), QString("+0"));
        // The referee is stored for weapon 2 but assigned in weapon 5: the name is found by the
        // number alone. The 255 in Ref1 stands for no referee and adds nothing to the label.
        Ctx().dbConn.exec("INSERT INTO Referees (RefNum, LName, FName, Weapon) VALUES (4, 'Roe', 'Rik', 2)");
        Ctx().dbConn.exec(
            "INSERT INTO RefAssign (Weapon, Group1, Group2, Ref1, Ref2) VALUES (5, 6, 7, 255, 4)");
        w.mWeapon[5]->trigger();
        w.mStrip[3]->trigger();
        QCOMPARE(w.lPool->text(), QString("Pool 4"));
        QCOMPARE(w.lRefNum->text(), QString("Ref #164"));
        QCOMPARE(w.lMatchup->text(), QString("Group H vs. Group G"));
        QCOMPARE(w.lStrip->text(), QString("Strip 12"));
        // The label names group H first, yet the assignment is kept under groups 6 and 7 in that
        // order. The order on display must not be used to look up the row in RefAssign.
        QCOMPARE(w.RefGroup1, 6);
        QCOMPARE(w.RefGroup2, 7);
        QCOMPARE(w.lblReferees->text(), QString("Roe, Rik"));
        QVERIFY(!w.bNext->isEnabled() && !w.mNextStrip->isEnabled());
        QVERIFY(w.bPrev->isEnabled());
        QCOMPARE(w.lFencerName[0]->text(), QString()); // weapon 5 has no fencers
        QVERIFY(!cell(1)->isEnabled());
    }

    void refereesOfThePool() {
        Ctx().dbConn.exec("INSERT INTO Referees (RefNum, LName, FName, Weapon) VALUES (4, 'Roe', 'Rik', 0)");
        frmEnterPool& w = open();
        // Posted before the click, because the chooser is modal and the click does not return
        // until it is closed.
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<frmChooseReferee*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QVERIFY(dlg->twoLists());
            for (int i = 0; i < dlg->cReferee[1]->count(); ++i)
                if (dlg->cReferee[1]->itemText(i).startsWith("Roe")) dlg->cReferee[1]->setCurrentIndex(i);
            dlg->bSave->click();
        });
        w.bRefs->click();
        // The row is keyed by the pool's groups and keeps the chooser's order.
        QCOMPARE(Ctx()
                     .dbConn
                     .scalar("SELECT Ref1 || ',' || Ref2 FROM RefAssign WHERE Weapon = 0 AND "
                             "Group1 = 0 AND Group2 = 1")
                     .toString(),
                 QString("255,4"));
        QCOMPARE(w.lblReferees->text(), QString("Roe, Rik"));
        // Loaded again, the referees that are set come first.
        w.mStrip[1]->trigger();
        w.mStrip[0]->trigger();
        QCOMPARE(w.lblReferees->text(), QString("Roe, Rik"));
        QString preselected;
        QTimer::singleShot(0, [&preselected] {
            auto* dlg = qobject_cast<frmChooseReferee*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            preselected = dlg->cReferee[0]->currentText() + "|" + dlg->cReferee[1]->currentText();
            dlg->bCancel->click();
        });
        w.bRefs->click();
        QCOMPARE(preselected, QString("Roe, Rik|<none>")); // the names alone
    }

    void swapByProbeIsResetForTheNextPool() {
        Ctx().dbConn.exec(
            "INSERT INTO BoutOrder (Weapon,\"Group\",Subgroup,BtOrder,OpponentGroup,OpponentSubgroup) "
            "VALUES (0,0,1,2,0,0)");
        // Opened after the row in BoutOrder is stored, which makes positions 1 and 3 change
        // places.
        frmEnterPool& w = open();
        QVERIFY(w.SpecialOrder);
        QCOMPARE(w.lFencerName[1]->text(), QString("First3 Last3"));
        QCOMPARE(w.lFencerName[3]->text(), QString("First1 Last1"));
        QCOMPARE(w.lTeam[1]->text(), w.lTeam[1]->text().trimmed());
        w.bNext->click();
        QVERIFY(!w.SpecialOrder);
        // The second pool holds fencers 6 to 11, so 7 and 9 on positions 1 and 3 are the plain
        // order. A swap left over from the first pool would show them the other way round.
        QCOMPARE(w.lFencerName[1]->text(), QString("First7 Last7"));
        QCOMPARE(w.lFencerName[3]->text(), QString("First9 Last9"));
    }

    void swapBySchoolWritesTheRightFencers() {
        // Fencers 2 and 5 now share a team, which leads to the same swap of positions 1 and 3 as
        // the row in BoutOrder.
        Ctx().dbConn.exec("UPDATE Roster SET Team = 0 WHERE Weapon = 0 AND FencerNumber IN (2, 5)");
        frmEnterPool& w = open();
        QCOMPARE(w.lFencerName[1]->text(), QString("First3 Last3"));
        QCOMPARE(w.lFencerName[3]->text(), QString("First1 Last1"));
        keyChar('5'); // (0,1): fencer 0 against fencer 3
        cell(10)->setFocus();
        keyChar('1');
        key(Qt::Key_F5);
        // Cell 1 is column 1, but fencer 3 stands there after the swap. Results have to be stored
        // under the number of the fencer on the position, not under the position.
        QCOMPARE(resultRows(0), (QStringList{"0-3 won 5", "3-0 lost 1"}));
    }

    void excludedFencer() {
        Ctx().dbConn.exec("UPDATE Roster SET Excluded = -1 WHERE Weapon = 0 AND FencerNumber = 2");
        // A bout from before the exclusion. Its cells are shown empty, yet the rows must still be
        // there after the save below, so saving must not clear the results of the whole pool.
        storeBout(0, 2, 4, true, 5, 0);
        frmEnterPool& w = open();
        QCOMPARE(w.lFencerName[2]->text(), QString("EXCLUDED"));
        QCOMPARE(w.lTeam[2]->text(), QString());
        for (int k = 0; k < 6; ++k) {
            // Position 2 against itself is on the diagonal and says nothing about the exclusion.
            if (k == 2) continue;
            QVERIFY(!cell(20 + k)->isEnabled());
            QVERIFY(!cell(10 * k + 2)->isEnabled());
            QCOMPARE(cell(10 * k + 2)->text(), QString());
        }
        // Typing moves past the excluded column: (0,1), (0,3).
        keyChar('5');
        QCOMPARE(focusedName(), QString("lScore(3)"));
        // From the end of row 1 the next cell would be 20. All of row 2 is disabled, so the focus
        // goes on to 30, and Up from there passes 20 and reaches 10.
        cell(15)->setFocus();
        key(Qt::Key_Right); // row 2 is skipped
        QCOMPARE(focusedName(), QString("lScore(30)"));
        key(Qt::Key_Up); // (2,0) is skipped
        QCOMPARE(focusedName(), QString("lScore(10)"));
        keyChar('2');
        key(Qt::Key_F5);
        QCOMPARE(resultRows(0), (QStringList{"0-1 won 5", "1-0 lost 2", "2-4 won 5", "4-2 lost 0"}));
    }

    void emptyPositionIsNeverWritten() {
        // Without a Roster row the position has no fencer number to store under. The name stays
        // blank instead of reading "EXCLUDED", and row 4 and column 4 are disabled in the same
        // way.
        Ctx().dbConn.exec("DELETE FROM Roster WHERE Weapon = 0 AND FencerNumber = 4");
        frmEnterPool& w = open();
        QCOMPARE(w.lFencerName[4]->text(), QString());
        for (int k = 0; k < 6; ++k) {
            QVERIFY(!cell(40 + k)->isEnabled());
            QVERIFY(!cell(10 * k + 4)->isEnabled());
        }
        cell(3)->setFocus();
        keyChar('5');
        // Cell 4 is skipped, as it belongs to the empty position.
        QCOMPARE(focusedName(), QString("lScore(5)"));
        cell(30)->setFocus();
        keyChar('0');
        key(Qt::Key_F5);
        QCOMPARE(MessageBoxes::count(), 0);
        QCOMPARE(resultRows(0), (QStringList{"0-3 won 5", "3-0 lost 0"}));
    }

    void failedSaveKeepsEditsUnsaved() {
        storeBout(0, 0, 1, true, 5, 2);
        // Makes SQLite refuse one particular row in the middle of a save: the rows of fencer 4
        // fail while the one of fencer 3 for the same bout is accepted.
        Ctx().dbConn.execScript("CREATE TRIGGER Fail BEFORE INSERT ON Results WHEN NEW.FencerNumber = 4 "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
        frmEnterPool& w = open();
        cell(34)->setFocus();
        keyChar('5');
        cell(43)->setFocus();
        keyChar('1');
        key(Qt::Key_F5);
        QVERIFY(MessageBoxes::lastText().contains("could not be saved"));
        QVERIFY(MessageBoxes::lastText().contains("disk full"));
        QCOMPARE(w.DataToSave(), 2);
        // Neither the row of fencer 3 nor a loss of the older bout remains, so a save is carried
        // out as a whole or not at all.
        QCOMPARE(resultRows(0), (QStringList{"0-1 won 5", "1-0 lost 2"}));
        // A move with Yes stops too, and the edits stay.
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        w.bNext->click();
        QCOMPARE(Ctx().curStripset, qint16(0));
        QCOMPARE(cell(34)->text(), QString("5"));
        QVERIFY(w.isVisible());
    }

    void releaseWithoutPressIsIgnored() {
        frmEnterPool& w = open();
        // A menu chosen with the mouse leaves no pending release: the next keystroke counts.
        w.mStrip[1]->trigger();
        QCOMPARE(focusedName(), QString("lScore(1)"));
        keyChar('4');
        QCOMPARE(cell(1)->text(), QString("4"));
        QCOMPARE(focusedName(), QString("lScore(2)"));
        // A release whose press went elsewhere (a menu accelerator, another cell) does nothing.
        QTest::keyRelease(focused(), Qt::Key_Right);
        QTest::keyRelease(focused(), Qt::Key_F5);
        QCOMPARE(focusedName(), QString("lScore(2)"));
        // The flag is 2 because of the "4" typed above. The stray release of F5 has not saved
        // anything.
        QCOMPARE(w.DataToSave(), 2);
    }

    // The window system reports a key typed again within a few milliseconds of its release (a scanner's
    // "5 5") as the release and press of a repeat: each is still a cell of its own.
    void keyTypedAgainAtOnceIsACellOfItsOwn() {
        open();
        // Looks up the focus for each event. If the press has already moved the focus, the release
        // goes to the new cell, as it does with a real keyboard.
        const auto send = [](QEvent::Type type, int key, const QString& text, bool repeat) {
            QKeyEvent e(type, key, Qt::NoModifier, text, repeat);
            QApplication::sendEvent(focused(), &e);
        };
        const std::pair<int, QString> typed[] = {
            {Qt::Key_5, "5"}, {Qt::Key_5, "5"}, {Qt::Key_V, "v"}, {Qt::Key_V, "v"}, {Qt::Key_3, "3"}};
        for (size_t i = 0; i < std::size(typed); ++i) {
            const auto& [key, text] = typed[i];
            // For the two fives the events are press, release marked as repeat, press marked as
            // repeat, release. Ignoring events marked as repeats would therefore swallow the
            // second "5" and shift the rest by a cell.
            const bool again = i > 0 && typed[i - 1].first == key;
            const bool typedAgainNext = i + 1 < std::size(typed) && typed[i + 1].first == key;
            send(QEvent::KeyPress, key, text, again);
            send(QEvent::KeyRelease, key, text, typedAgainNext);
        }
        QCOMPARE(cell(1)->text(), QString("5"));
        QCOMPARE(cell(2)->text(), QString("5"));
        QCOMPARE(cell(3)->text(), QString("V"));
        QCOMPARE(cell(4)->text(), QString("V"));
        QCOMPARE(cell(5)->text(), QString("3"));
        QCOMPARE(focusedName(), QString("lScore(10)"));
    }

    void gotoRefusedWhileUnsaved() {
        frmEnterPool& w = open();
        keyChar('5');
        bool chooserShown = false;
        // If the chooser did open, this would note it and close it again, so the test would fail
        // instead of hanging in a modal window.
        QTimer::singleShot(0, this, [&] {
            if (auto* d = qobject_cast<frmChooseRefNum*>(testing_support::topWindow())) {
                chooserShown = true;
                d->bCancel_Click();
            }
        });
        key(Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(MessageBoxes::lastText(), QString("You must save the pool totals first."));
        QCOMPARE(MessageBoxes::lastTitle(), QString("ZEVA Fencing"));
        QCOMPARE(MessageBoxes::lastStyle(), MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning);
        QVERIFY(!chooserShown);
        QVERIFY(w.isVisible());
        // When no chooser opens, the posted function may still be waiting. It refers to
        // chooserShown, so it is given its turn before that variable ends.
        QTest::qWait(0);
    }

    void gotoPoolReloadsInPlace() {
        frmEnterPool& w = open();
        whenModal("frmChooseRefNum", [] {
            // The keys come as a scanner sends them. The slash and the leading 0 are dropped, and
            // 123 means round 0, weapon 1, strip set 2.
            QTest::keyClicks(focused(), "/0123");
            QTest::keyClick(focused(), Qt::Key_Return);
        });
        key(Qt::Key_Slash, Qt::KeypadModifier); // as a scanner starts
        QVERIFY(w.isVisible());
        QCOMPARE(Ctx().curWeapon, qint16(1));
        QCOMPARE(Ctx().curStripset, qint16(2));
        QCOMPARE(Ctx().curRound, qint16(0));
        QCOMPARE(w.lRefNum->text(), QString("Ref #123"));
        // The target is a pool again, so this window loads it itself and names no round for
        // another window.
        QVERIFY(!w.handOverRound());
    }

    void gotoDualHandsOver() {
        frmEnterPool& w = open();
        whenModal("frmChooseRefNum", [] {
            auto* d = qobject_cast<frmChooseRefNum*>(testing_support::topWindow());
            // 243 is round 1, weapon 3, strip set 2. Round 1 is fought in duals, so the pool
            // window closes and leaves the destination in Ctx() for the window that follows.
            d->tRefNum->setText("243");
            d->bGo_Click();
        });
        w.mGoto->trigger();
        QVERIFY(!w.isVisible());
        QCOMPARE(Ctx().curRound, qint16(1));
        QCOMPARE(Ctx().curWeapon, qint16(3));
        QCOMPARE(Ctx().curStripset, qint16(2));
        QVERIFY(w.handOverRound());
        QCOMPARE(MessageBoxes::count(), 0);
    }

    void handOver_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("round");
        QTest::newRow("next round") << "bNextRound" << 1;
        // The menu items count rounds from 0, so mRound4 is the fifth round. The final four has
        // the number 8.
        QTest::newRow("round 5") << "mRound4" << 4;
        QTest::newRow("final four") << "mFinalFour" << 8;
    }
    void handOver() {
        QFETCH(QString, action);
        QFETCH(int, round);
        frmEnterPool& w = open();
        keyChar('5');
        cell(10)->setFocus();
        keyChar('3');
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        // The name may belong to a button or to a menu action. findChild gives null when there is
        // no button of that name, and the action is looked up instead.
        if (auto* b = w.findChild<QPushButton*>(action))
            b->click();
        else
            w.findChild<QAction*>(action)->trigger();
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().endsWith("before moving?"));
        QVERIFY(!w.isVisible());
        QCOMPARE(Ctx().curRound, qint16(round));
        QVERIFY(w.handOverRound());
        QCOMPARE(resultRowCount(), 2);
    }

    void handOverAfterDeclinedInvalidGridCloses() {
        frmEnterPool& w = open();
        keyChar('5'); // one side only
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        w.bNextRound->click();
        // One box is the question itself. After No the half-typed bout is dropped without being
        // checked, so the message about invalid data must not appear.
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(Ctx().curRound, qint16(1));
        QVERIFY(w.handOverRound());
        QCOMPARE(resultRowCount(), 0);
    }

    void handOverRefusedByStoredInvalidGridKeepsRound() {
        // One side of a bout is stored without the other, so the grid is invalid as soon as the
        // pool is loaded, without an edit by the operator.
        Ctx().dbConn.exec(
            "INSERT INTO Results (Weapon,FencerNumber,Opponent,Victory,Touches) VALUES (0,0,1,-1,5)");
        frmEnterPool& w = open();
        QCOMPARE(MessageBoxes::lastText(), QString("Invalid data in bout 1-2")); // shown by the load
        w.bNextRound->click();
        QVERIFY(w.isVisible());
        // The round must not change before the window is sure to close, or Ctx() would name a
        // round that is not on the screen.
        QCOMPARE(Ctx().curRound, qint16(0));
        QVERIFY(!w.handOverRound());
    }

    // A pool whose stored results cannot be totalled shows no totals, not those of the pool before.
    void untotalledPoolShowsNoOldTotals() {
        frmEnterPool& w = open();
        w.bNext->click();
        // The fixture names fencer n "Firstn Lastn".
        const int a = w.lFencerName[0]->text().section(' ', 0, 0).mid(5).toInt();
        // Drops the five letters of "First" and keeps the number. The fencers are read from the
        // labels, so the test does not depend on who stands in the second pool.
        const int b = w.lFencerName[1]->text().section(' ', 0, 0).mid(5).toInt();
        QCOMPARE(w.lFencerName[1]->text(), QStringLiteral("First%1 Last%1").arg(b));
        w.bPrev->click();
        QCOMPARE(totalsRow(w, 0), (QStringList{"0", "0", "0", "+0"}));
        // Stored after the first pool is on the screen again, so the second pool meets the half
        // bout when it is next loaded. The first pool shows zeros, which would be seen at once if
        // they were left standing.
        Ctx().dbConn.exec(
            "INSERT INTO Results (Weapon,FencerNumber,Opponent,Victory,Touches) VALUES (0,?,?,-1,5)", {a, b});
        w.bNext->click();
        QCOMPARE(MessageBoxes::lastText(), QString("Invalid data in bout 1-2"));
        for (int p = 0; p < 6; ++p)
            QCOMPARE(totalsRow(w, p), (QStringList{"", "", "", ""}));
        // A pool that was loaded with invalid results is not an edited pool, so the flag stays 0.
        QCOMPARE(w.DataToSave(), 0);
    }

    void closing() {
        frmEnterPool& w = open();
        keyChar('5');
        // The grid is checked before the question is asked, so an invalid bout gives one message
        // and no choice that could not be carried out.
        key(Qt::Key_Escape); // invalid grid: stays open, no question
        QVERIFY(w.isVisible());
        QCOMPARE(MessageBoxes::count(), 1);
        QCOMPARE(MessageBoxes::lastText(), QString("Invalid data in bout 1-2"));
        cell(10)->setFocus();
        keyChar('3');
        MessageBoxes::answerNext(MessageBoxes::Answer::Cancel);
        w.close();
        QVERIFY(w.isVisible());
        QCOMPARE(MessageBoxes::lastText(),
                 QString("Data has not been saved. Would you like to save it before exiting?"));
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        key(Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        // The three boxes are the invalid bout, the question answered with Cancel and the question
        // answered with Yes.
        QCOMPARE(MessageBoxes::count(), 3);
        QCOMPARE(resultRowCount(), 2);
        // Closing by the operator names no next round; in the entry loop this is what ends the
        // sequence of windows.
        QVERIFY(!w.handOverRound());
    }

    void autoDownload() {
        int exports = 0;
        // Counts the exports instead of writing files. init() removes the function before another
        // test begins.
        SetExportAfterSaveStandIn([&] { ++exports; });
        frmEnterPool& w = open();
        QVERIFY(!w.mAutoDownload->isChecked());
        w.mAutoDownload->trigger();
        QVERIFY(w.mAutoDownload->isChecked());
        QVERIFY(Ctx().autoDownload);
        // Read through a new QSettings object, so it is the stored setting that is tested and not
        // the check mark. It is kept as the text "1" or "0".
        QCOMPARE(QSettings("Marovane", "ZEVA").value("AutoDownload").toString(), QString("1"));
        key(Qt::Key_F5); // nothing to save: no export
        QCOMPARE(exports, 0);
        keyChar('5');
        cell(10)->setFocus();
        keyChar('3');
        key(Qt::Key_F5);
        // The export follows a save that wrote something. The earlier F5 found no edits and
        // started none.
        QCOMPARE(exports, 1);
        w.mAutoDownload->trigger();
        QCOMPARE(QSettings("Marovane", "ZEVA").value("AutoDownload").toString(), QString("0"));
    }

    // A new user's session: all four pools of the first round by keyboard with one excluded
    // fencer, F5 after each, then Go To a dual scoresheet, through the real entry loop.
    void enterTheFirstRoundByKeyboard() {
        // The second pool holds fencers 6 to 11, so fencer 8 is position 2 there; the other three
        // pools are full.
        Ctx().dbConn.exec("UPDATE Roster SET Excluded = -1 WHERE Weapon = 0 AND FencerNumber = 8");
        int dualShown = 0;
        int dualRound = -1, dualWeapon = -1, dualStrip = -1;
        ChildWindows::EnterDual = [&](QWidget*) -> std::optional<int> {
            ++dualShown;
            dualRound = Ctx().curRound;
            dualWeapon = Ctx().curWeapon;
            dualStrip = Ctx().curStripset;
            return std::nullopt;
        };
        // Problems are collected instead of checked on the spot. A failing check would leave this
        // function early with the modal window still open, and RunEntryLoop would not return.
        QStringList problems;
        // Posted before the loop starts, because the loop blocks. The whole session runs inside
        // the event loop of the pool window.
        QTimer::singleShot(0, this, [&] {
            auto* w = qobject_cast<frmEnterPool*>(testing_support::topWindow());
            if (!w) {
                problems << "no pool window";
                return;
            }
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w)) problems << "the pool window did not become active";
            for (int pool = 0; pool < 4; ++pool) {
                const QList<int> excluded = pool == 1 ? QList<int>{2} : QList<int>{};
                const IntendedPool p = intendedPool(excluded);
                if (focusedName() != "lScore(1)")
                    problems << QString("pool %1 starts elsewhere").arg(pool + 1);
                // Counting up from 0 to 55 visits the cells in the order in which the focus should
                // travel. Columns 6 to 9 do not exist, and the diagonal and excluded positions are
                // passed over on both sides.
                for (int x = 0; x < 56; ++x) {
                    const int r = x / 10, c = x % 10;
                    if (c >= 6 || r == c || excluded.contains(r) || excluded.contains(c)) continue;
                    if (focusedName() != QString("lScore(%1)").arg(x))
                        problems << QString("focus not on %1").arg(x);
                    keyChar(p.text[r][c].at(0).toLatin1());
                }
                key(Qt::Key_F5);
                for (int k = 0; k < 6; ++k) {
                    const QStringList expected{
                        QString::number(p.v[k]), QString::number(p.ts[k]), QString::number(p.tr[k]),
                        (p.ts[k] >= p.tr[k] ? "+" : "") + QString::number(p.ts[k] - p.tr[k])};
                    if (totalsRow(*w, k) != expected)
                        problems << QString("pool %1 position %2: %3")
                                        .arg(pool + 1)
                                        .arg(k + 1)
                                        .arg(totalsRow(*w, k).join(' '));
                }
                if (w->DataToSave() != 0) problems << QString("pool %1 not saved").arg(pool + 1);
                // The last pool has no next one, where the button is disabled.
                if (pool < 3) QTest::mouseClick(w->bNext, Qt::LeftButton);
            }
            // Prepared before Ctrl+G, because the chooser blocks until it is answered. 213 is
            // round 1, weapon 0, strip set 2.
            whenModal("frmChooseRefNum", [] {
                QTest::keyClicks(focused(), "213");
                QTest::keyClick(focused(), Qt::Key_Return);
            });
            key(Qt::Key_G, Qt::ControlModifier);
            if (w->isVisible()) {
                problems << "the pool window stayed open";
                // Closes the window by force after a failed hand-over, so that the loop can end
                // and the collected problems are reported.
                w->done(0);
            }
        });
        RunEntryLoop(nullptr);
        QCOMPARE(problems, QStringList());
        QCOMPARE(MessageBoxes::count(), 0);
        QCOMPARE(dualShown, 1);
        QCOMPARE(dualRound, 1);
        QCOMPARE(dualWeapon, 0);
        QCOMPARE(dualStrip, 2);

        // Two rows per decided bout, none for the excluded fencer's bouts.
        QCOMPARE(resultRowCount("Weapon=0"), 2 * (15 * 3 + 10));
        QCOMPARE(resultRowCount("FencerNumber=8 OR Opponent=8"), 0);
        // Joins each row to the row of the same bout seen from the other side and keeps those with
        // opposite outcomes. 110 hits mean that each stored row has its counterpart and that no
        // bout has two winners or none.
        QCOMPARE(Ctx()
                     .dbConn
                     .scalar("SELECT COUNT(*) FROM Results A JOIN Results B ON A.Weapon=B.Weapon "
                             "AND A.FencerNumber=B.Opponent AND A.Opponent=B.FencerNumber "
                             "WHERE A.Victory <> B.Victory")
                     .toInt(),
                 110);
        // Fencers 0 and 5 (positions 1 and 6 of pool 1): "V" against 4.
        QCOMPARE(resultRowCount("FencerNumber=0 AND Opponent=5 AND Victory=-1 AND Touches=4"), 1);
        QCOMPARE(resultRowCount("FencerNumber=5 AND Opponent=0 AND Victory=0 AND Touches=4"), 1);
        // Pool 4 is group H against group G: position 2 against 3 is fencer 23 against 18.
        QCOMPARE(resultRowCount("FencerNumber=18 AND Opponent=23 AND Victory=-1 AND Touches=5"), 1);
    }
};

QTEST_MAIN(tst_poolwindow)
#include "tst_poolwindow.moc"
