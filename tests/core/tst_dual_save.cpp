/*
 * Follows a matchup of two groups from the stored results into nine boxes and back.
 * ReadDualMatchup builds the view, DualSaveRows turns a view into the rows to save, and
 * SaveDualResults writes them to the Results table. The tests share the connection Ctx().dbConn,
 * which has a freshly drawn championship open before each test and is closed after it. A decided
 * bout is stored as two rows, one from each fencer's side, so the save tests compare or count
 * whole sets of rows. The last test covers the referees and group names of a matchup.
 */
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/DualMatchup.h"
#include "core/entry/DualSave.h"
#include "core/entry/Referees.h"

#include <QTest>

namespace {
// One row of Results as the fencer's own side of the bout. Victory is the stored integer, -1 for a
// win and 0 otherwise. The defaulted comparison is what lets QCOMPARE compare whole lists.
struct Row {
    int fencer, opponent, victory, touches;
    bool operator==(const Row&) const = default;
};
// The ORDER BY makes the list independent of the order of the inserts, so a test can compare it
// with a literal list: fencer 0 against 12 comes before 12 against 0.
QList<Row> resultRows(int weapon) {
    QList<Row> rows;
    auto q =
        Ctx().dbConn.query("SELECT FencerNumber, Opponent, Victory, Touches FROM Results WHERE Weapon = ? "
                           "ORDER BY FencerNumber, Opponent",
                           {weapon});
    while (q.next())
        rows.append({q.integer(0), q.integer(1), q.integer(2), q.integer(3)});
    return rows;
}
using testing_support::storeResult;
} // namespace

class tst_dual_save : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Read as slot[subround][place]. Places 0-2 are the first group and 3-5 the second; slots 0-2
    // are the left side and 3-5 the right, and slot b meets slot b + 3.
    BoutPositionTable m_pos;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::drawnChampionship(0);
        m_pos = ReadBoutPositions(Ctx().dbConn);
    }
    void cleanup() { Ctx().dbConn.close(); }

    void positionTableOfTheStandardOrder() {
        // Written one line per place, so the indexes are swapped in the comparison. Place 2 has
        // {1, 0, 0}: slot 1 in subround 0, then slot 0 in subrounds 1 and 2.
        const int expected[6][3] = {{0, 1, 2}, {2, 2, 1}, {1, 0, 0}, {3, 3, 4}, {4, 5, 5}, {5, 4, 3}};
        for (int p = 0; p < 6; ++p)
            for (int j = 0; j < 3; ++j)
                QCOMPARE(m_pos.slot[j][p], expected[p][j]);
    }

    // A stored result that cannot be read is an error, never an empty box that a save would delete.
    void unreadableResultsAreAnError() {
        storeResult(0, 0, 12, true, 5);
        storeResult(0, 12, 0, false, 3);
        // SQLite looks up an unqualified name in the temp schema first, so the read meets a table
        // without the columns it asks for and fails. Dropping the table brings the stored results
        // back untouched.
        Ctx().dbConn.execScript("CREATE TEMP TABLE Results (x)"); // hides the stored results
        QVERIFY_THROWS_EXCEPTION(db::Error, ReadDualMatchup(Ctx().dbConn, 0, 1, 0, m_pos));
        Ctx().dbConn.execScript("DROP TABLE temp.Results");
        QCOMPARE(ReadDualMatchup(Ctx().dbConn, 0, 1, 0, m_pos).boxes[0].text, QString("5-3"));
    }

    // Round 1, strip set 0 is group A (fencers 0-2) against group E (fencers 12-14).
    void matchupShowsFencersAndStoredResults() {
        storeResult(0, 0, 12, true, 5);
        storeResult(0, 12, 0, false, 3);
        storeResult(0, 2, 13, true, 4); // equal victories: no result
        storeResult(0, 13, 2, true, 2);
        storeResult(0, 1, 14, false, 3); // won at equal touches by the right fencer
        storeResult(0, 14, 1, true, 3);
        const DualMatchupView v = ReadDualMatchup(Ctx().dbConn, 0, 1, 0, m_pos);
        QCOMPARE(v.places[0][0].caption,
                 QString("First0 Last0 (") +
                     Ctx().dbConn.scalar("SELECT Abbreviation FROM Teams WHERE Team = 0").toString() + ")");
        QCOMPARE(v.places[0][0].fencer, 0);
        QCOMPARE(v.places[0][3].fencer, 12);
        // The slots do not follow the fencer numbers: place 2 has slot 1 in subround 0, so fencer
        // 2 stands there and fencer 1 in slot 2.
        QCOMPARE(v.places[0][1].fencer, 2);
        QCOMPARE(v.places[0][5].fencer, 14);
        QCOMPARE(v.places[1][0].fencer, 2); // subround 1, bout 0: place 2 against place 3
        QCOMPARE(v.boxes[0].text, QString("5-3"));
        QVERIFY(v.boxes[0].markLeft && !v.boxes[0].markRight);
        QVERIFY(v.boxes[1].enabled);
        // Both rows of this bout claim the victory, so no winner can be told. The box stays empty
        // and unmarked, but enabled, so that a score can still be entered.
        QCOMPARE(v.boxes[1].text, QString());
        QVERIFY(!v.boxes[1].markLeft && !v.boxes[1].markRight);
        QCOMPARE(v.boxes[2].text, QString("3-3"));
        QVERIFY(!v.boxes[2].markLeft && v.boxes[2].markRight);
        for (int i = 0; i < 9; ++i)
            QVERIFY(v.boxes[i].enabled);
    }

    // A box number is 3 * subround plus the bout in it. Place 4 has slots 4, 5 and 5, which are
    // bouts 1, 2 and 2 of the three subrounds: boxes 1, 3 + 2 = 5 and 6 + 2 = 8.
    void excludedFencerDisablesHisBouts() {
        Ctx().dbConn.exec("UPDATE Roster SET Excluded = -1 WHERE Weapon = 0 AND FencerNumber = 13");
        const DualMatchupView v = ReadDualMatchup(Ctx().dbConn, 0, 1, 0, m_pos);
        // Fencer 13 (place 4) fences boxes 1, 5 and 8.
        for (int i = 0; i < 9; ++i)
            QCOMPARE(v.boxes[i].enabled, i != 1 && i != 5 && i != 8);
        QCOMPARE(v.places[0][4].caption, QString("EXCLUDED"));
        QVERIFY(v.places[0][4].excluded);
        QCOMPARE(v.places[0][4].fencer, -1);
    }

    void noFencersDisablesEveryBox() {
        // Weapon 1 has no drawn fencers here, since init draws only weapon 0.
        const DualMatchupView v = ReadDualMatchup(Ctx().dbConn, 1, 1, 0, m_pos);
        for (const DualBox& b : v.boxes)
            QVERIFY(!b.enabled);
    }

    void saveWritesExactlyTheDecidedBouts() {
        // Earlier rows of bout 0 in the other orientation, and of bout 1 which is now cleared.
        storeResult(0, 12, 0, true, 5);
        // The old result has fencer 12 winning 5-1, the new one fencer 0 winning 5-3. Both old
        // rows must go, or the bout would have two winners.
        storeResult(0, 0, 12, false, 1);
        storeResult(0, 2, 13, true, 5);
        storeResult(0, 13, 2, false, 0);
        // Rows of another weapon are not touched.
        testing_support::seedDrawnWeapon(1);
        // The same two fencers as in bout 0, so a delete that forgot the weapon would be noticed
        // by the count of 2 below.
        storeResult(1, 0, 12, true, 5);
        storeResult(1, 12, 0, false, 2);
        DualMatchupSave s;
        // Boxes the test does not fill in must be disabled, because an enabled box without a
        // winner deletes its bout's rows.
        for (auto& b : s)
            b.enabled = false;
        // The fields are enabled, the two fencers, their touches, and their victory marks, left
        // side first.
        s[0] = {true, 0, 12, 5, 3, true, false};  // 5-3
        s[1] = {true, 2, 13, 0, 0, false, false}; // cleared
        s[2] = {true, 1, 14, 3, 3, true, false};  // V3
        s[3] = {true, 2, 12, 4, 4, false, true};  // 4V
        SaveDualResults(Ctx().dbConn, 0, s);
        // Three decided bouts give six rows. Bout 2, a V3, gives {1, 14, -1, 3} and {14, 1, 0, 3}:
        // equal touches, with the winner only in the victory column. The cleared bout 1 gives
        // none.
        const QList<Row> expected{{0, 12, -1, 5}, {1, 14, -1, 3}, {2, 12, 0, 4},
                                  {12, 0, 0, 3},  {12, 2, -1, 4}, {14, 1, 0, 3}};
        QCOMPARE(resultRows(0), expected);
        QCOMPARE(resultRows(1).size(), 2);
        // Saving again writes the same rows.
        SaveDualResults(Ctx().dbConn, 0, s);
        QCOMPARE(resultRows(0), expected);
    }

    // What the window saves is the matchup it read, with each box as its check left it: the
    // fencers of the box's places, the touches of its text and its winner marks.
    void saveRowsComeFromTheView() {
        Ctx().dbConn.exec("UPDATE Roster SET Excluded = -1 WHERE Weapon = 0 AND FencerNumber = 13");
        DualMatchupView v = ReadDualMatchup(Ctx().dbConn, 0, 1, 0, m_pos);
        v.boxes[0] = {true, "5-3", true, false};
        // The text alone cannot name the winner at 3-3, so the mark has to reach the row as
        // victoryB.
        v.boxes[2] = {true, "3-3", false, true}; // won at equal touches by the right fencer
        v.boxes[3] = {true, QString(), false, false};
        const DualMatchupSave rows = DualSaveRows(v);
        QCOMPARE(rows[0].fencerA, 0);
        QCOMPARE(rows[0].fencerB, 12);
        QCOMPARE(rows[0].touchesA, 5);
        QCOMPARE(rows[0].touchesB, 3);
        QVERIFY(rows[0].victoryA && !rows[0].victoryB);
        QCOMPARE(rows[2].fencerA, 1);
        QCOMPARE(rows[2].fencerB, 14);
        QVERIFY(!rows[2].victoryA && rows[2].victoryB);
        // Box 3 is bout 0 of subround 1, so its fencers come from slots 0 and 3 of that subround,
        // not from subround 0.
        QCOMPARE(rows[3].fencerA, v.places[1][0].fencer);
        QCOMPARE(rows[3].fencerB, v.places[1][3].fencer);
        QVERIFY(rows[3].enabled && !rows[3].victoryA && !rows[3].victoryB); // deleted, nothing written
        for (int i : {1, 5, 8}) // the excluded fencer's bouts keep their rows
            QVERIFY(!rows[size_t(i)].enabled);
        SaveDualResults(Ctx().dbConn, 0, rows);
        const QList<Row> expected{{0, 12, -1, 5}, {1, 14, 0, 3}, {12, 0, 0, 3}, {14, 1, -1, 3}};
        QCOMPARE(resultRows(0), expected);
    }

    void disabledBoutKeepsItsRows() {
        storeResult(0, 2, 13, true, 5);
        storeResult(0, 13, 2, false, 4);
        DualMatchupSave s;
        // A disabled box may carry no fencers at all, as -1 shows. The save has to pass over it
        // without deleting, so both rows remain.
        s[1] = {false, -1, -1, 0, 0, false, false};
        SaveDualResults(Ctx().dbConn, 0, s);
        QCOMPARE(resultRows(0).size(), 2);
    }

    void failedStatementLeavesTheFileAsItWas() {
        storeResult(0, 12, 0, true, 5);
        storeResult(0, 0, 12, false, 1);
        storeResult(0, 2, 13, true, 5);
        storeResult(0, 13, 2, false, 0);
        const QList<Row> before = resultRows(0);
        // The fifth statement of the save (the first insert of bout 1) is refused.
        Ctx().dbConn.execScript(
            "CREATE TEMP TRIGGER refuse BEFORE INSERT ON Results WHEN NEW.FencerNumber = 2 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // Bout 0 is already rewritten when the insert for fencer 2 in bout 1 is refused.
        // RAISE(ABORT) undoes only the statement it stops, so the old 5-1 of bout 0 comes back
        // only if the save rolls back its whole transaction. The temp trigger belongs to this
        // connection and does not change the file.
        DualMatchupSave s;
        s[0] = {true, 0, 12, 5, 3, true, false};
        s[1] = {true, 2, 13, 4, 2, true, false};
        s[2] = {true, 1, 14, 3, 3, true, false};
        QVERIFY_THROWS_EXCEPTION(db::Error, SaveDualResults(Ctx().dbConn, 0, s));
        QVERIFY(!Ctx().dbConn.inTransaction());
        QCOMPARE(resultRows(0), before);
        // Read back through a second connection: nothing of the save reached the file.
        db::Connection other;
        // The saving connection would also see its own uncommitted rows; another connection sees
        // only what was committed.
        other.open(Ctx().dbConn.path());
        QCOMPARE(other.scalar("SELECT COUNT(*) FROM Results").toInt(), before.size());
    }

    void refereeDisplay() {
        auto& conn = Ctx().dbConn;
        using referees::Pair;
        QVERIFY(!referees::LoadMatchupReferees(conn, 0, 0, 4));
        conn.exec(
            "INSERT INTO Referees (RefNum, LName, FName) VALUES (3, 'Ward <b>', 'Ann'), (7, 'Okoro', 'Ben')");
        conn.exec("INSERT INTO RefAssign (Weapon, Group1, Group2, Ref1, Ref2) VALUES (0, 0, 4, 255, 7)");
        // 255 marks a place without a referee and is moved behind a real one, so 255 and 7 come
        // back as 7 and 255. The value_or turns a missing assignment into a failed comparison
        // instead of reading an empty optional.
        QCOMPARE(referees::LoadMatchupReferees(conn, 0, 0, 4).value_or(Pair{0, 0}), (Pair{7, 255}));
        conn.exec("UPDATE RefAssign SET Ref1 = 3");
        QCOMPARE(referees::LoadMatchupReferees(conn, 0, 0, 4).value_or(Pair{0, 0}), (Pair{3, 7}));
        // The name comes back as plain text with its <b> unchanged, so whoever shows it as rich
        // text has to escape it.
        QCOMPARE(referees::RefereeNames(conn, Pair{3, 7}), QString("Ward <b>, Ann\nOkoro, Ben\n"));
        QCOMPARE(referees::RefereeNames(conn, Pair{255, 255}), QString("<none>"));
        // A number with no row in Referees reads the same as no referee.
        QCOMPARE(referees::RefereeNames(conn, Pair{42, 255}), QString("<none>"));
        const auto g = ReadMatchupGroups(conn, 1, 0);
        QVERIFY(g);
        QCOMPARE(g->name1 + " vs. " + g->name2, QString("Group A vs. Group E"));
        QCOMPARE(g->group1, 0);
        QCOMPARE(g->group2, 4);
    }
};

QTEST_GUILESS_MAIN(tst_dual_save)
#include "tst_dual_save.moc"
