// The bracket's click and clear rules, the rows its save stores and the final-four window.
#include "TestSupport.h"
#include "core/app/InputRefused.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/entry/frmEnterFinal4.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using finalfour::Bracket;

namespace {
// Seeds 1 to 4 are fencers 1 to 4: box 0 holds fencer 1, box 1 fencer 4, box 2 fencer 3, box 3 fencer 2.
Bracket seededBracket() {
    Bracket b;
    b.clearAll();
    // The semifinals pair seed 1 with seed 4 (boxes 0 and 1) and seed 3 with seed 2 (boxes 2 and
    // 3), the same pairs that freshSeeded stores as bouts 0 and 1.
    const int fencer[4] = {1, 4, 3, 2};
    for (int i = 0; i < 4; ++i) {
        b.caption[i] = QStringLiteral("%1. F%1").arg(fencer[i]);
        b.fencer[i] = fencer[i];
    }
    // The semifinal scores are open from the start, so the expected flags begin at "1100"; 20 or
    // 21 turns on only in rows where a medal winner was clicked.
    b.scoreEnabled[10] = b.scoreEnabled[11] = true;
    return b;
}
// "c1" clicks box 1, "x10" clears beside box 10, "s20=15-3" types a score.
void play(Bracket& b, const QString& actions) {
    for (const QString& a : actions.split(' ', Qt::SkipEmptyParts)) {
        if (a.startsWith('c')) b.click(a.mid(1).toInt());
        if (a.startsWith('x')) b.clear(a.mid(1).toInt());
        if (a.startsWith('s')) {
            const QStringList kv = a.mid(1).split('=');
            // The score goes into the field without a look at scoreEnabled, so "c0 c3 s20=5-5" can
            // put a score where no winner is recorded. An "s" action needs its "=", or kv[1] is
            // out of range.
            b.score[kv[0].toInt()] = kv[1];
        }
    }
}
// Semifinal winners (10, 11) come first, then their losers (12, 13), gold (20) and bronze (21),
// with "-" for an empty box. After "c1 c3" this reads "4,2,1,3,-,-".
QString boxes(const Bracket& b) {
    QStringList s;
    for (int i : {10, 11, 12, 13, 20, 21})
        s << (b.fencer[i] ? QString::number(*b.fencer[i]) : QStringLiteral("-"));
    return s.join(',');
}
QString enabled(const Bracket& b) {
    QString s;
    for (int k : finalfour::WinnerBoxes)
        s += b.scoreEnabled[k] ? '1' : '0';
    return s;
}
// The rows of weapon 0 in one string, each as bout:top:bottom:winner:score with a space between.
// In the expected values a bout without a winner reads 99, and a missing score leaves nothing
// after the last colon.
QString storedBouts() {
    return testing_support::storedFinalFour(0);
}
} // namespace

// The first test drives a bare Bracket, the next ones store and reload it through SaveBracket and
// LoadBouts, and the rest work frmEnterFinal4 as a user would. Tests that touch the database call
// freshSeeded first, since they change rows and the shared Ctx() and need a known start.
class tst_final_bracket : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // Seeding 1, 2, 3, 4 stores "0:1:4:99: 1:3:2:99:", the rows that later checks use as "nothing
    // saved". With seeded false no seeding is stored. Weapon and round go into Ctx() because the
    // window takes neither as an argument.
    void freshSeeded(bool seeded = true) {
        m_dir = testing_support::drawnChampionship(0);
        if (seeded) finalfour::SaveSeeding(Ctx().dbConn, 0, {1, 2, 3, 4});
        Ctx().curWeapon = 0;
        Ctx().curRound = 8;
    }

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }

    void clickAndClearRules_data() {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<QString>("expected");     // tags of boxes 10, 11, 12, 13, 20, 21
        QTest::addColumn<QString>("scoreEnabled"); // score boxes 10, 11, 20, 21
        QTest::newRow("seed 4 wins A") << "c1"
                                       << "4,-,1,-,-,-"
                                       << "1100";
        // Clicking the other fencer swaps winner and loser: box 10 goes from 4 to 1 and box 12
        // from 1 to 4.
        QTest::newRow("then seed 1 wins A") << "c1 c0"
                                            << "1,-,4,-,-,-"
                                            << "1100";
        // Fencer 4 wins A and takes gold 15-3. Giving A to fencer 1 takes 4 out of the final, so
        // box 20 and its score are emptied, but the score box stays open, hence "1110".
        QTest::newRow("gold medallist loses his semifinal") << "c1 c3 c10 s20=15-3 c0"
                                                            << "1,2,4,3,-,-"
                                                            << "1110";
        QTest::newRow("bronze medallist wins his semifinal") << "c1 c3 c12 c0"
                                                             << "1,2,4,3,-,-"
                                                             << "1101";
        // While B is undecided fencer 1 has nobody to beat in the final, so the click on box 10
        // records no gold.
        QTest::newRow("medal click without opponent") << "c0 c10"
                                                      << "1,-,4,-,-,-"
                                                      << "1100";
        QTest::newRow("medal boxes do nothing") << "c0 c3 c20 c21"
                                                << "1,2,4,3,-,-"
                                                << "1100";
        // x10 empties boxes 10 and 12 and closes their score. Gold goes too because fencer 1 held
        // it and, unlike after an overturned semifinal, score 20 is closed as well.
        QTest::newRow("clear winner who took gold") << "c0 c3 c10 x10"
                                                    << "-,2,-,3,-,-"
                                                    << "0100";
        // Gold belongs to fencer 2, who came from semifinal B, so clearing A leaves it and its
        // score box alone although his opponent is gone.
        QTest::newRow("clear keeps gold of other semifinal") << "c0 c3 c11 x10"
                                                             << "-,2,-,3,2,-"
                                                             << "0110";
        QTest::newRow("clear removes own loser's bronze") << "c0 c3 c12 x10"
                                                          << "-,2,-,3,-,-"
                                                          << "0100";
        QTest::newRow("clear with nothing recorded") << "x20"
                                                     << "-,-,-,-,-,-"
                                                     << "1100";
    }
    void clickAndClearRules() {
        QFETCH(QString, actions);
        QFETCH(QString, expected);
        QFETCH(QString, scoreEnabled);
        Bracket b = seededBracket();
        play(b, actions);
        QCOMPARE(boxes(b), expected);
        QCOMPARE(enabled(b), scoreEnabled);
        // Only this row types a medal score before the gold is lost, so only here does an empty
        // score prove anything.
        if (QString(QTest::currentDataTag()) == "gold medallist loses his semifinal")
            QVERIFY(b.score[20].isEmpty());
        QCOMPARE(b.caption[10].isEmpty(), !b.fencer[10]);
        if (b.fencer[10]) QCOMPARE(b.caption[10], QString("F%1").arg(*b.fencer[10])); // no seed prefix
    }

    void savedRows_data() {
        QTest::addColumn<QString>("actions");
        QTest::addColumn<bool>("bronze");
        QTest::addColumn<QString>("expected");
        // Once both semifinals have a winner, the medal bouts get rows of their own, still
        // undecided: 10 pairs the winners 1 and 2, 11 the losers 4 and 3.
        QTest::newRow("semifinals only")
            << "c0 s10=15-3 c3" << true << "0:1:4:1:15-3 1:3:2:2: 10:1:2:99: 11:4:3:99:";
        QTest::newRow("all four bouts") << "c0 s10=15-3 c3 s11=15-9 c11 s20=15-14 c13 s21=15-1" << true
                                        << "0:1:4:1:15-3 1:3:2:2:15-9 10:1:2:2:15-14 11:4:3:3:15-1";
        // Box 21 holds fencer 3 and the score 15-1 when the save runs, yet with bronze false the
        // row of bout 11 is stored with neither.
        QTest::newRow("no bronze bout: bronze undecided")
            << "c0 c3 c11 c13 s21=15-1" << false << "0:1:4:1: 1:3:2:2: 10:1:2:2: 11:4:3:99:";
        QTest::newRow("score without winner not kept")
            << "c0 c3 s20=5-5" << true << "0:1:4:1: 1:3:2:2: 10:1:2:99: 11:4:3:99:";
        QTest::newRow("one semifinal decided") << "c2" << true << "0:1:4:99: 1:3:2:3:";
    }
    void savedRows() {
        QFETCH(QString, actions);
        QFETCH(bool, bronze);
        QFETCH(QString, expected);
        freshSeeded();
        Bracket b;
        b.load(finalfour::LoadBouts(Ctx().dbConn, 0));
        play(b, actions);
        finalfour::SaveBracket(Ctx().dbConn, 0, b, bronze);
        QCOMPARE(storedBouts(), expected);
        QCOMPARE(Ctx().dbConn.scalar("SELECT BronzeBout FROM VersionInfo").toInt(), bronze ? -1 : 0);
        // Reading the rows back rebuilds the same bracket.
        Bracket again;
        again.load(finalfour::LoadBouts(Ctx().dbConn, 0));
        // Without a bronze bout the winner in box 21 is not stored, so the reloaded bracket cannot
        // match the one in memory.
        if (bronze) QCOMPARE(boxes(again), boxes(b));
    }

    void medalBoutLosingAFencerIsDeleted() {
        freshSeeded();
        Bracket b;
        b.load(finalfour::LoadBouts(Ctx().dbConn, 0));
        // This first save stores rows 10 and 11. Clearing box 10 then takes fencer 1 out of the
        // final and fencer 4 out of the bronze bout, so the second save must delete both rows and
        // set bout 0 back to 99, while B keeps its winner 2.
        play(b, "c0 c3 c10");
        finalfour::SaveBracket(Ctx().dbConn, 0, b, true);
        play(b, "x10");
        finalfour::SaveBracket(Ctx().dbConn, 0, b, true);
        QCOMPARE(storedBouts(), QString("0:1:4:99: 1:3:2:2:"));
    }

    void refusedSavesWriteNothing() {
        freshSeeded(false);
        Bracket b;
        b.clearAll();
        b.click(0); // an unseeded bracket: the click copies empty boxes
        finalfour::SaveBracket(Ctx().dbConn, 0, b, true);
        QCOMPARE(storedBouts(), QString());

        finalfour::SaveSeeding(Ctx().dbConn, 0, {1, 2, 3, 4});
        b.load(finalfour::LoadBouts(Ctx().dbConn, 0));
        // The score has 13 characters, more than the 10 the window's score box accepts. The winner
        // clicked along with it must not be stored either.
        play(b, "c0 s10=15-3-and-more");
        QVERIFY_THROWS_EXCEPTION(InputRefused, finalfour::SaveBracket(Ctx().dbConn, 0, b, true));
        QCOMPARE(storedBouts(), QString("0:1:4:99: 1:3:2:99:"));
        QCOMPARE(Ctx().dbConn.scalar("SELECT BronzeBout FROM VersionInfo").toInt(), -1);
    }

    void windowLoadsTheBracket() {
        freshSeeded();
        // The result goes straight into the table, so the window alone has to work out that fencer
        // 4 belongs in box 10 and the loser, fencer 1, in box 12.
        Ctx().dbConn.exec("UPDATE FinalFour SET Winner = 4, Score = '15-7' WHERE Weapon = 0 AND Bout = 0");
        Ctx().bronzeBout = true;
        frmEnterFinal4 w(nullptr);
        const QString abbr =
            Ctx().dbConn.scalar("SELECT trim(Abbreviation) FROM Teams WHERE Team = 1").toString();
        QCOMPARE(w.lName[0]->text(), QString("1. First1 Last1 (%1)").arg(abbr));
        QCOMPARE(w.lName[1]->text().left(3), QString("4. "));
        QCOMPARE(w.lName[2]->text().left(3), QString("3. "));
        QCOMPARE(w.lName[3]->text().left(3), QString("2. "));
        QVERIFY(w.lName[10]->text().startsWith("First4 Last4 ("));
        QCOMPARE(w.bracket().fencer[10].value_or(-1), 4);
        QVERIFY(w.lName[12]->text().startsWith("First1 Last1 ("));
        QCOMPARE(w.bracket().fencer[12].value_or(-1), 1);
        QCOMPARE(w.Score[10]->text(), QString("15-7"));
        QVERIFY(w.Score[10]->isEnabled());
        QVERIFY(!w.Score[20]->isEnabled());
        QVERIFY(!w.bSave->isEnabled());
        QVERIFY(w.cbBronzeBout->isChecked());
        QVERIFY(w.bPrintScoresheets->isEnabled());
        QCOMPARE(w.Score[10]->maxLength(), 10);
        QCOMPARE(w.lWeaponName->text(), QString("Men's Saber"));
        QCOMPARE(w.lblRef[20]->text(), QString("Ref: <none>"));

        // The bronze switch greys the bronze bout and counts as a change.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.minimumSize(), w.maximumSize()); // a fixed border
        w.cbBronzeBout->click();
        QVERIFY(!Ctx().bronzeBout);
        QVERIFY(w.bSave->isEnabled());
        QVERIFY(!w.lName[12]->isEnabled() && !w.lName[21]->isEnabled());
        QVERIFY(!w.bClear[21]->isEnabled() && !w.bRef[21]->isEnabled());
        QVERIFY(!w.lblRef[21]->isVisible());
        QVERIFY(w.bSave_Click());
        QCOMPARE(Ctx().dbConn.scalar("SELECT BronzeBout FROM VersionInfo").toInt(), 0);

        // A click on a name box by mouse records the winner and moves the focus to its score.
        QTest::mouseClick(w.lName[3], Qt::LeftButton);
        QVERIFY(w.lName[11]->text().startsWith("First2 Last2 ("));
        QCOMPARE(w.bracket().fencer[11].value_or(-1), 2);
        QCOMPARE(QApplication::focusWidget(), w.Score[11]);
        QTest::keyClicks(w.Score[11], "15-11");
        // The answer has to be queued first, because the question is put and answered inside
        // bCancel_Click.
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        w.bCancel_Click();
        QCOMPARE(MessageBoxes::lastText(), QString("Changes have not been saved. Do you want to save now?"));
        QVERIFY(!w.isVisible());
        // The win of fencer 2 and "15-11" came after the save and are gone. Rows 10 and 11 are
        // absent because only A was decided when the save ran.
        QCOMPARE(storedBouts(), QString("0:1:4:4:15-7 1:3:2:99:"));
    }

    // The window opens with the focus on Cancel, so a key typed at once lands in no score.
    void opensWithTheFocusOnCancel() {
        freshSeeded();
        Ctx().dbConn.exec("UPDATE FinalFour SET Winner = 4, Score = '15-7' WHERE Weapon = 0 AND Bout = 0");
        frmEnterFinal4 w(nullptr);
        w.show();
        // A widget has the keyboard focus only in an active window, so waiting for exposure would
        // not be enough here.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.bCancel));
        QTest::keyClicks(QApplication::focusWidget(), "9");
        for (int k : finalfour::WinnerBoxes)
            QCOMPARE(w.Score[k]->text(), k == 10 ? QString("15-7") : QString());
        QVERIFY(!w.bSave->isEnabled());
    }

    // A save the database refuses changes nothing in the file, says why, and keeps Save on.
    void failedSaveKeepsTheBracketUnsaved() {
        freshSeeded();
        // The trigger lets bout 0 through and stops bout 1. Both semifinals are decided below, so
        // a save that kept its update of bout 0 would show winner 1 in the stored rows.
        Ctx().dbConn.execScript("CREATE TRIGGER Fail BEFORE UPDATE ON FinalFour WHEN NEW.Bout = 1 "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
        frmEnterFinal4 w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.lName_Click(0);
        w.lName_Click(3);
        QVERIFY(!w.bSave_Click());
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().contains("could not be saved"));
        QVERIFY(MessageBoxes::lastText().contains("disk full"));
        QVERIFY(w.bSave->isEnabled() && w.mSave->isEnabled());
        QCOMPARE(storedBouts(), QString("0:1:4:99: 1:3:2:99:"));
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        w.bCancel_Click();
    }

    void unseededWeaponAsksToSeed() {
        freshSeeded(false);
        // The constructor itself asks, so the answer must be waiting before w exists.
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        frmEnterFinal4 w(nullptr);
        QCOMPARE(MessageBoxes::lastText(),
                 QString("The final four in Men's Saber have not been seeded.\r\n\r\nSeed now?"));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Seed Final Four"));
        QVERIFY(w.lName[0]->text().isEmpty());
        QVERIFY(!w.bSave->isEnabled());
    }

    void weaponKeysAndQuestion() {
        freshSeeded();
        frmEnterFinal4 w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A change has to be pending, or the weapon key would have nothing to ask about saving.
        w.lName_Click(0);
        // Ctrl+Shift+3 does nothing; Ctrl+3 asks, and Cancel keeps the bracket and its change.
        QTest::keyRelease(w.Score[10], Qt::Key_3, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Ctx().curWeapon, qint16(0));
        const int before = MessageBoxes::count();
        MessageBoxes::answerNext(MessageBoxes::Answer::Cancel);
        // The digit is one above the weapon index, so 3 means weapon 2. The keypad modifier beside
        // Ctrl must not stop the key, as Shift does.
        QTest::keyRelease(w.Score[10], Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier);
        QCOMPARE(MessageBoxes::count(), before + 1);
        QCOMPARE(Ctx().curWeapon, qint16(0));
        QVERIFY(w.mWeapon[0]->isChecked() && !w.mWeapon[2]->isChecked());
        QVERIFY(w.bSave->isEnabled());
        // No: weapon 2, unseeded, is asked about.
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        // Two questions follow each other: the first No drops the change to weapon 0, the second
        // declines to seed weapon 2.
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        QTest::keyRelease(w.Score[10], Qt::Key_3, Qt::ControlModifier);
        QCOMPARE(Ctx().curWeapon, qint16(2));
        QVERIFY(MessageBoxes::lastText().startsWith("The final four in Men's Epée"));
        QVERIFY(w.mWeapon[2]->isChecked());
        QCOMPARE(storedBouts(), QString("0:1:4:99: 1:3:2:99:")); // weapon 0 was not saved
    }

    void roundMenuHandsOver() {
        freshSeeded();
        frmEnterFinal4 w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.lName_Click(0);
        MessageBoxes::answerNext(MessageBoxes::Answer::Cancel);
        w.mRound[2]->trigger();
        QVERIFY(w.isVisible());
        QCOMPARE(Ctx().curRound, qint16(8));
        const int before = MessageBoxes::count();
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        w.mRound[2]->trigger();
        QCOMPARE(MessageBoxes::count(), before + 1); // asked once only
        QVERIFY(!w.isVisible());
        // Menu index 2 is round 2. The round moves on only when the window really closes; after
        // Cancel it was still 8.
        QCOMPARE(Ctx().curRound, qint16(2));
        QVERIFY(w.handOverRound());
        QCOMPARE(storedBouts(), QString("0:1:4:1: 1:3:2:99:")); // Yes saved first
    }
};

QTEST_MAIN(tst_final_bracket)
#include "tst_final_bracket.moc"
