// The seeding proposal from the standings, the seeding window's moves and the rows it stores.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "gui/app/MessageBoxes.h"
#include "gui/entry/frmEditFinalFencers.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// One decided bout: both rows, the winner first.
void bout(int w, int winner, int loser, int tw, int tl) {
    // Each row carries only its own fencer's touches, so the touches he received stand in the
    // opponent's row. Both rows are needed for an indicator to come out right.
    auto& c = Ctx().dbConn;
    c.exec("INSERT INTO Results (Weapon, FencerNumber, Opponent, Victory, Touches) VALUES (?, ?, ?, ?, ?)",
           {w, winner, loser, db::yesNo(true), tw});
    c.exec("INSERT INTO Results (Weapon, FencerNumber, Opponent, Victory, Touches) VALUES (?, ?, ?, ?, ?)",
           {w, loser, winner, db::yesNo(false), tl});
}
QString order(const std::vector<finalfour::StandingRow>& rows) {
    QStringList s;
    for (const auto& r : rows)
        s << QString::number(r.fencerNumber);
    return s.join(' ');
}
// Each fencer reads as number:victories:touches scored, in standings order, so one comparison
// checks both the figures and the ranking.
QString stats(const std::vector<finalfour::StandingRow>& rows) {
    QStringList s;
    for (const auto& r : rows)
        s << QStringLiteral("%1:%2:%3").arg(r.fencerNumber).arg(r.victories).arg(r.touchesScored);
    return s.join(' ');
}
// Rows count from 1 here, as on screen and in setActiveRow, while the table counts from 0. The
// item must exist, so rows without a fencer need an item with empty text too.
QString cell(frmEditFinalFencers& f, int row, int col) {
    return f.fpStandings->item(row - 1, col)->text();
}
// The name shown in a row: "FirstN LastN (ABBR)" for fencer N.
QString nameOf(int fencer) {
    return Ctx()
        .dbConn
        .scalar("SELECT FName || ' ' || LName || ' (' || trim(Teams.Abbreviation) || ')' FROM Roster "
                "INNER JOIN Teams ON Teams.Team = Roster.Team WHERE Weapon = 0 AND FencerNumber = ?",
                {fencer})
        .toString();
}
QString header(frmEditFinalFencers& f, int row) {
    return f.fpStandings->verticalHeaderItem(row - 1)->text();
}
} // namespace

// init() builds a new championship before each test, so no test sees another's results. Tests then
// fill Results, where they need any, before they create the window, because its constructor
// already reads the standings.
class tst_final_seeding : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    void freshChampionship() { m_dir = testing_support::drawnChampionship(0); }
    // Ties on every key: ratio after V, indicator before touches, touches, then the name without case.
    void tiedStandings() {
        // Fencer 0 wins 3 of 3 and fencer 1 wins 3 of 4 after the loss to 13 below. Victories are
        // equal, so the ratio, 1.000 against 0.750, puts 0 ahead.
        for (int o : {10, 11, 12})
            bout(0, 0, o, 5, 0);
        for (int o : {10, 11, 12})
            bout(0, 1, o, 5, 1);
        bout(0, 13, 1, 5, 2);
        // Fencers 2 and 3 both win 2 of 3 with an indicator of +2 (13-11 and 10-8), so only
        // touches scored, 13 against 10, separate them. Fencer 6 below has the same ratio but
        // 10-5, and his +5 beats the 13 touches of fencer 2.
        bout(0, 2, 14, 5, 3), bout(0, 2, 15, 5, 3), bout(0, 16, 2, 5, 3);
        bout(0, 3, 14, 4, 2), bout(0, 3, 15, 4, 2), bout(0, 16, 3, 4, 2);
        bout(0, 4, 17, 5, 4), bout(0, 18, 4, 5, 4);
        bout(0, 5, 17, 5, 4), bout(0, 18, 5, 5, 4);
        bout(0, 6, 19, 5, 0), bout(0, 6, 20, 5, 0), bout(0, 21, 6, 5, 0);
        // Fencers 4 and 5 are equal on every number: 1 of 2, 9 touches each way. Ignoring case
        // "aaron" comes before "Baker"; a plain character comparison would put the capital B
        // first.
        Ctx().dbConn.exec("UPDATE Roster SET LName = 'Baker' WHERE Weapon = 0 AND FencerNumber = 4");
        Ctx().dbConn.exec("UPDATE Roster SET LName = 'aaron' WHERE Weapon = 0 AND FencerNumber = 5");
    }

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() { freshChampionship(); }

    void standingsOrder() {
        tiedStandings();
        const auto rows = finalfour::LoadStandings(Ctx().dbConn, 0, 0, false);
        // The count of victories comes before the ratio: fencer 1 with 3 of 4 stands ahead of 16
        // with 2 of 2.
        QCOMPARE(order(rows), QString("0 1 16 18 6 2 3 21 13 5 4 17 14 15 19 20 10 11 12"));
        QCOMPARE(rows[1].victoryRatio, 0.75);
        QCOMPARE(finalfour::IndText(rows[4].touchesScored - rows[4].touchesReceived), QString("+5"));
        QCOMPARE(finalfour::IndText(0), QString("+0"));
        QCOMPARE(finalfour::IndText(-9), QString("-9"));
    }

    void injuryAndExclusion_data() {
        QTest::addColumn<int>("wdRule");
        QTest::addColumn<bool>("excluded");
        QTest::addColumn<bool>("injured");
        QTest::addColumn<QString>("expected");
        // From the three bouts below, fencer 0 scores 5+3, fencer 1 scores 2+5 and fencer 2 scores
        // 5+1, with one victory each. Fencers 0 and 1 both have +1, so the touches, 8 against 7,
        // decide.
        const QString all = "0:1:8 1:1:7 2:1:6";
        const QString erased = "2:1:5 1:1:7 0:0:3"; // the injured fencer's own bouts count for him
        QTest::newRow("nothing") << 2 << false << false << all;
        // Without the bouts against fencer 1, fencer 0 keeps only his 3-5 loss to fencer 2, who
        // keeps that victory and its 5 touches.
        QTest::newRow("excluded left out") << 0 << true << false << "2:1:5 0:0:3";
        for (int rule : {2, 3, 6})
            QTest::newRow(qPrintable(QString("injured rule %1").arg(rule)))
                << rule << false << true << erased;
        // Under these rules an injury changes nothing, so the full standings are expected.
        for (int rule : {0, 1})
            QTest::newRow(qPrintable(QString("injured rule %1").arg(rule))) << rule << false << true << all;
    }
    void injuryAndExclusion() {
        QFETCH(int, wdRule);
        QFETCH(bool, excluded);
        QFETCH(bool, injured);
        QFETCH(QString, expected);
        bout(0, 0, 1, 5, 2);
        bout(0, 2, 0, 5, 3);
        bout(0, 1, 2, 5, 1);
        Ctx().dbConn.exec("UPDATE Roster SET Excluded = ?, Injury = ? WHERE Weapon = 0 AND FencerNumber = 1",
                          {db::yesNo(excluded), db::yesNo(injured)});
        QCOMPARE(stats(finalfour::LoadStandings(Ctx().dbConn, 0, wdRule, false)), expected);
    }

    void overrideWeaponListsRosterAlphabetically() {
        Ctx().dbConn.exec("UPDATE Roster SET LName = 'zulu' WHERE Weapon = 0 AND FencerNumber = 0");
        Ctx().dbConn.exec("UPDATE Roster SET LName = 'Alpha' WHERE Weapon = 0 AND FencerNumber = 23");
        const auto rows = finalfour::LoadStandings(Ctx().dbConn, 0, 2, true);
        // No bout has been entered, yet the whole roster of 24 is listed. "Alpha" and "zulu" lie
        // on either side of the "LastN" names and so mark both ends.
        QCOMPARE(int(rows.size()), 24);
        QCOMPARE(rows.front().fencerNumber, 23);
        QCOMPARE(rows.back().fencerNumber, 0);
        QCOMPARE(rows.front().victories + rows.front().touchesScored + rows.front().touchesReceived, 0);
        // An excluded fencer is no finalist here either.
        Ctx().dbConn.exec("UPDATE Roster SET Excluded = ? WHERE Weapon = 0 AND FencerNumber = 23",
                          {db::yesNo(true)});
        const auto kept = finalfour::LoadStandings(Ctx().dbConn, 0, 2, true);
        QCOMPARE(int(kept.size()), 23);
        QVERIFY(kept.front().fencerNumber != 23);
    }

    void windowProposesMovesAndSaves() {
        tiedStandings();
        // A leftover medal bout and a stale Advanced mark on fencer 9 are planted here; saving the
        // new seeding has to remove both.
        Ctx().dbConn.exec("INSERT INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, Score) "
                          "VALUES (0, 10, 9, 8, 99, '')");
        Ctx().dbConn.exec("UPDATE Roster SET Advanced = -1 WHERE Weapon = 0 AND FencerNumber = 9");
        frmEditFinalFencers f(nullptr);
        QCOMPARE(f.lWeaponName->text(), QString("Men's Saber"));
        // The proposal counts as unsaved from the moment the window opens, although nobody has
        // moved a row.
        QVERIFY(f.changed());
        QCOMPARE(f.fpStandings->columnCount(), 6);
        QCOMPARE(cell(f, 1, 0), nameOf(0));
        QCOMPARE(cell(f, 2, 2), QString("0.750"));
        QCOMPARE(
            cell(f, 1, 0),
            QString("First0 Last0 (%1)")
                .arg(Ctx().dbConn.scalar("SELECT trim(Abbreviation) FROM Teams WHERE Team = 0").toString()));
        QCOMPARE(header(f, 4), QString("4"));
        QCOMPARE(header(f, 5), QString("OUT"));
        QVERIFY(!f.bUp->isEnabled());
        // Row 5 (fencer 6) up into row 4: the marking stays with the positions.
        f.setActiveRow(5);
        f.bUp_Click();
        QCOMPARE(f.activeRow(), 4);
        QCOMPARE(cell(f, 4, 0), nameOf(6));
        QCOMPARE(cell(f, 5, 0), nameOf(18));
        QCOMPARE(header(f, 4), QString("4"));
        QCOMPARE(header(f, 5), QString("OUT"));
        QCOMPARE(f.fpStandings->item(3, 0)->background().color(), QColor(0xFF, 0x80, 0x80));
        QCOMPARE(f.fpStandings->item(4, 0)->background().color(), QColor(Qt::white));

        MessageBoxes::answerNext(MessageBoxes::Answer::Ok);
        f.bSave_Click();
        QCOMPARE(MessageBoxes::lastText(),
                 QString("This will erase all results from the final four of this weapon."));
        QVERIFY(!f.changed());
        // Seeds 0, 1, 16, 6: bout 0 seed 1 against seed 4, bout 1 seed 3 against seed 2.
        QCOMPARE(testing_support::storedFinalFour(0), QString("0:0:6:99: 1:16:1:99:"));
        // Exactly the four new seeds are marked, and fencer 9 no longer is. The inner ORDER BY is
        // for a steady order in the joined text.
        QCOMPARE(Ctx()
                     .dbConn
                     .scalar("SELECT group_concat(FencerNumber) FROM (SELECT FencerNumber FROM Roster "
                             "WHERE Weapon = 0 AND Advanced <> 0 ORDER BY FencerNumber)")
                     .toString(),
                 QString("0,1,6,16"));
    }

    void refusedSaveKeepsTheOrder() {
        // Ten fencers with results: row 11 is empty.
        for (int f = 0; f < 5; ++f)
            bout(0, f, f + 5, 5, f);
        frmEditFinalFencers f(nullptr);
        QVERIFY(cell(f, 10, 0).size() > 0);
        QVERIFY(cell(f, 11, 0).isEmpty());
        f.setActiveRow(11);
        // Seven moves carry the empty row from 11 to 4, among the four that advance. A seed
        // without a fencer is what makes the save fail.
        for (int i = 0; i < 7; ++i)
            f.bUp_Click();
        QCOMPARE(f.activeRow(), 4);
        f.bSave_Click();
        QCOMPARE(MessageBoxes::lastText(), QString("Can not save. Invalid data."));
        QCOMPARE(MessageBoxes::lastTitle(), QString("Save Seeding"));
        QVERIFY(f.changed());
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM FinalFour").toInt(), 0);
        // Closing now still asks; Cancel keeps the window.
        const int before = MessageBoxes::count();
        MessageBoxes::answerNext(MessageBoxes::Answer::Cancel);
        // The window has to be shown first, or isVisible() below could not tell whether Cancel
        // kept it open.
        f.show();
        f.bCancel_Click();
        QCOMPARE(MessageBoxes::count(), before + 1);
        QCOMPARE(MessageBoxes::lastTitle(), QString("Save Changes"));
        QVERIFY(f.isVisible());
        // The erase question answered Cancel writes nothing either.
        f.LoadStandings();
        // LoadStandings has just put the proposed order back, so this save passes the data check
        // and gets as far as the erase question.
        MessageBoxes::answerNext(MessageBoxes::Answer::Cancel);
        QVERIFY(!f.SaveSeeding());
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM FinalFour").toInt(), 0);
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        f.bCancel_Click();
        QVERIFY(!f.isVisible());
    }

    void deleteSeeds() {
        tiedStandings();
        // A seeding stores the two semifinals and no medal bouts, hence the count of 2 that must
        // survive the answer No.
        finalfour::SaveSeeding(Ctx().dbConn, 0, {0, 1, 2, 3});
        frmEditFinalFencers f(nullptr);
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        f.bDelete_Click();
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM FinalFour").toInt(), 2);
        QCOMPARE(MessageBoxes::lastTitle(), QString("Delete Seeding"));
        MessageBoxes::answerNext(MessageBoxes::Answer::Yes);
        f.bDelete_Click();
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM FinalFour").toInt(), 0);
        // Deleting the seeds must also take back the Advanced marks, or the four would still count
        // as finalists in Roster.
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM Roster WHERE Advanced <> 0").toInt(), 0);
        QVERIFY(!f.changed());
    }
};

QTEST_MAIN(tst_final_seeding)
#include "tst_final_seeding.moc"
