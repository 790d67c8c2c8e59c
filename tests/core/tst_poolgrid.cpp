// The rules of the pool grid without a window: validity, totals, moves, the exchange of positions,
// loading and the rows a save writes.
#include "TestSupport.h"
#include "core/app/InputRefused.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/PoolGrid.h"
#include "core/entry/PoolSwap.h"
#include "core/entry/Referees.h"

#include <QTest>

namespace {
// Fills the bout between positions 1 and 2 from both sides: row 0 holds what the first fencer
// scored against the second, row 1 the reverse. The win flags stay unset, as the functions tested
// with it work from the text.
PoolCells twoCells(const QString& a, const QString& b) {
    PoolCells cells;
    cells.text[0][1] = a;
    cells.text[1][0] = b;
    return cells;
}

using testing_support::resultRowCount;

using testing_support::storeBoutBetween;

void excludeFencer(int weapon, int fencer) {
    Ctx().dbConn.exec("UPDATE Roster SET Excluded=-1 WHERE Weapon=? AND FencerNumber=?", {weapon, fencer});
}

// Stores a single row of a bout order, enough for LoadPoolData to tell which order a pool has. An
// opponent subgroup of 0 is read as the special order and 2 as the standard one; the other values
// stay fixed.
void storeProbe(int weapon, int group, int opponentSubgroup) {
    Ctx().dbConn.exec(
        "INSERT INTO BoutOrder (Weapon,\"Group\",Subgroup,BtOrder,OpponentGroup,OpponentSubgroup) "
        "VALUES (?,?,1,2,?,?)",
        {weapon, group, group, opponentSubgroup});
}

// Lists fencer numbers by position, so that one comparison shows both who is in the pool and
// whether an exchange took place.
QList<int> fencersOf(const PoolPositions& p) {
    QList<int> out;
    for (const PoolFencer& pos : p)
        out << pos.fencerNumber;
    return out;
}
} // namespace

// The early tests check the grid's plain functions on cells built by hand; the later ones load a
// pool from a seeded database, change its cells, turn them into rows and save them. Positions and
// cells count from 0, while messages and bout names count from 1. The refused and failed saves are
// checked by reading back what was stored before.
class tst_poolgrid : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    // QtTest runs this before each test and each data row, so a row may write to the database
    // without affecting the next.
    void init() { m_dir = testing_support::freshChampionship(); }
    void cleanup() {
        // The connection has to be closed before the directory goes, since Windows doesn't delete
        // a file that is still open.
        Ctx().dbConn.close();
        m_dir.reset();
    }

    // A bout is valid when both cells are empty, or both are filled and exactly one side wins. A
    // win needs no 5, so 3-2 counts; equal digits name no winner and two V name two.
    void validity_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("valid");
        QTest::newRow("5-3") << "5"
                             << "3" << true;
        QTest::newRow("V against a digit") << "V"
                                           << "4" << true;
        QTest::newRow("a digit against V") << "0"
                                           << "V" << true;
        QTest::newRow("3-2, nobody at 5") << "3"
                                          << "2" << true;
        QTest::newRow("not entered") << ""
                                     << "" << true;
        QTest::newRow("equal digits") << "4"
                                      << "4" << false;
        QTest::newRow("V on both sides") << "V"
                                         << "V" << false;
        QTest::newRow("one side only") << "0"
                                       << "" << false;
        QTest::newRow("other side only") << ""
                                         << "V" << false;
    }
    void validity() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, valid);
        // An empty result means that the whole grid is valid. The untouched cells take part as
        // well, so unentered bouts must not be reported.
        const auto bad = FindInvalidBout(twoCells(a, b));
        QCOMPARE(!bad.has_value(), valid);
        if (bad) QCOMPARE(InvalidBoutMessage(*bad), QString("Invalid data in bout 1-2"));
    }

    void invalidBoutNamesSmallerPositionFirst() {
        PoolCells cells;
        cells.text[0][3] = "5"; // a valid bout before it
        cells.text[3][0] = "1";
        // The filled cell is in row 5, column 2, yet the message reads 2-5: a bout is named by its
        // smaller position first, whichever side has the entry.
        cells.text[4][1] = "2"; // only the lower row's side of bout 2-5
        const auto bad = FindInvalidBout(cells);
        QVERIFY(bad);
        QCOMPARE(InvalidBoutMessage(*bad), QString("Invalid data in bout 2-5"));
    }

    void totals_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QList<int>>("row0"); // V, TS, TR
        QTest::addColumn<QList<int>>("row1");
        QTest::addColumn<QString>("ind0");
        QTest::newRow("5-3") << "5"
                             << "3" << QList<int>{1, 5, 3} << QList<int>{0, 3, 5} << "+2";
        // A V stands for a win at equal touches, so it counts as many touches as the opponent's
        // digit. V against 4 gives both sides 4 scored and 4 received, and an indicator of +0.
        QTest::newRow("V against 4") << "V"
                                     << "4" << QList<int>{1, 4, 4} << QList<int>{0, 4, 4} << "+0";
        QTest::newRow("4 against V") << "4"
                                     << "V" << QList<int>{0, 4, 4} << QList<int>{1, 4, 4} << "+0";
        QTest::newRow("3-2") << "3"
                             << "2" << QList<int>{1, 3, 2} << QList<int>{0, 2, 3} << "+1";
        QTest::newRow("0-5") << "0"
                             << "5" << QList<int>{0, 0, 5} << QList<int>{1, 5, 0} << "-5";
        QTest::newRow("empty grid") << ""
                                    << "" << QList<int>{0, 0, 0} << QList<int>{0, 0, 0} << "+0";
    }
    void totals() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QList<int>, row0);
        QFETCH(QList<int>, row1);
        QFETCH(QString, ind0);
        const PoolTotals t = ComputePoolTotalsOf(twoCells(a, b));
        auto list = [](const PoolFencerTotals& f) {
            return QList<int>{f.victories, f.touchesScored, f.touchesReceived};
        };
        QCOMPARE(list(t.fencer[0]), row0);
        QCOMPARE(list(t.fencer[1]), row1);
        QCOMPARE(FormatIndicator(t.fencer[0].indicator()), ind0);
        // With one bout in the grid, a victory count of 1 and the win flag must say the same.
        // Saving relies on these flags to choose the winner.
        QCOMPARE(t.win[0][1], row0[0] == 1);
        QCOMPARE(t.win[1][0], row1[0] == 1);
        // The other four fencers have no entries and must stay at zero.
        for (int r = 2; r < PoolSize; ++r)
            QCOMPARE(list(t.fencer[r]), (QList<int>{0, 0, 0}));
    }

    void indicatorFormat() {
        QCOMPARE(FormatIndicator(3), QString("+3"));
        QCOMPARE(FormatIndicator(-2), QString("-2"));
        // Zero carries a plus sign too.
        QCOMPARE(FormatIndicator(0), QString("+0"));
        QCOMPARE(FormatIndicator(-20), QString("-20"));
    }

    void moves_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("move");
        QTest::addColumn<QList<int>>("excluded"); // positions whose cells cannot take the focus
        QTest::addColumn<int>("to");
        // A cell is written as row times 10 plus column, so 45 is row 4, column 5, and 1 is row 0,
        // column 1.
        const int R = int(PoolMove::Right), L = int(PoolMove::Left), U = int(PoolMove::Up),
                  D = int(PoolMove::Down);
        const QList<int> none;
        QTest::newRow("right in a row") << 1 << R << none << 2;
        // Right and left run through the grid like text: the end of a row leads to the next row,
        // and the last cell leads back to the first. Diagonal cells are passed over, since a
        // fencer has no bout against himself.
        QTest::newRow("right from (0,5) to (1,0)") << 5 << R << none << 10;
        QTest::newRow("right skips (1,1)") << 10 << R << none << 12;
        QTest::newRow("right from (4,5) to (5,0)") << 45 << R << none << 50;
        QTest::newRow("right from (5,4) wraps to (0,1)") << 54 << R << none << 1;
        QTest::newRow("left from (0,1) wraps to (5,4)") << 1 << L << none << 54;
        QTest::newRow("left from (1,0) to (0,5)") << 10 << L << none << 5;
        QTest::newRow("left skips (1,1)") << 12 << L << none << 10;
        QTest::newRow("left from (5,0) to (4,5)") << 50 << L << none << 45;
        // From (2,1) the next cell up is (1,1) on the diagonal, so the move goes on to (0,1).
        QTest::newRow("up skips (1,1)") << 21 << U << none << 1;
        QTest::newRow("up from row 0 stays") << 3 << U << none << 3;
        // Up and down don't wrap. Above (1,0) there is only the diagonal cell (0,0), so the focus
        // stays.
        QTest::newRow("up from (1,0) stays") << 10 << U << none << 10;
        QTest::newRow("down skips (4,4)") << 34 << D << none << 54;
        QTest::newRow("down from row 5 stays") << 52 << D << none << 52;
        QTest::newRow("down from (4,5) stays") << 45 << D << none << 45;
        QTest::newRow("right past an excluded column") << 1 << R << QList<int>{2} << 3;
        // An excluded position closes its row as well as its column: after (1,5) all of row 2 is
        // passed over, and (3,0) is next.
        QTest::newRow("right past an excluded row") << 15 << R << QList<int>{2} << 30;
        QTest::newRow("left past an excluded row") << 30 << L << QList<int>{2} << 15;
        QTest::newRow("up past an excluded row") << 31 << U << QList<int>{2} << 1;
        QTest::newRow("down past an excluded row") << 10 << D << QList<int>{2} << 30;
        // The only cell above (1,2) belongs to the excluded row, so the focus stays rather than
        // moving sideways.
        QTest::newRow("up into an excluded row 0 stays") << 12 << U << QList<int>{0} << 12;
        QTest::newRow("down into an excluded row 5 stays") << 41 << D << QList<int>{5} << 41;
        // After the wrap, row 0 is closed, (1,0) lies in the excluded column and (1,1) on the
        // diagonal, which leaves (1,2).
        QTest::newRow("wrap past an excluded row 0") << 54 << R << QList<int>{0} << 12;
        // Going backwards, row 5 is closed, (4,5) lies in the excluded column and (4,4) on the
        // diagonal, which leaves (4,3).
        QTest::newRow("wrap left past an excluded row 5") << 1 << L << QList<int>{5} << 43;
        QTest::newRow("two excluded") << 1 << R << QList<int>{2, 3} << 4;
    }
    void moves() {
        QFETCH(int, from);
        QFETCH(int, move);
        QFETCH(QList<int>, excluded);
        QFETCH(int, to);
        // Stands in for the window's check whether a cell takes the focus: not on the diagonal,
        // and neither row nor column excluded.
        auto canFocus = [&](int x) {
            const int r = x / 10, c = x % 10;
            return r != c && !excluded.contains(r) && !excluded.contains(c);
        };
        QCOMPARE(PoolMoveTarget(from, PoolMove(move), canFocus), to);
    }

    void noCellToGoTo() {
        // The walk has to end even if no other cell takes the focus. It gives back the start, also
        // when the start itself is refused as in the second check.
        QCOMPARE(PoolMoveTarget(1, PoolMove::Right, [](int x) { return x == 1; }), 1);
        QCOMPARE(PoolMoveTarget(1, PoolMove::Left, [](int) { return false; }), 1);
    }

    void swapPredicate_data() {
        QTest::addColumn<QString>("school3");
        QTest::addColumn<QString>("school6");
        QTest::addColumn<bool>("special");
        QTest::addColumn<bool>("swap");
        QTest::newRow("one school") << "ABC"
                                    << "ABC" << false << true;
        QTest::newRow("two schools") << "ABC"
                                     << "XYZ" << false << false;
        // Two fencers without a school don't count as teammates, so an empty name must not be
        // compared like any other.
        QTest::newRow("both empty") << ""
                                    << "" << false << false;
        QTest::newRow("one empty") << ""
                                   << "ABC" << false << false;
        QTest::newRow("special order") << "ABC"
                                       << "XYZ" << true << true;
        // A special order calls for the exchange by itself, whatever the schools are.
        QTest::newRow("special order, empty") << ""
                                              << "" << true << true;
    }
    void swapPredicate() {
        QFETCH(QString, school3);
        QFETCH(QString, school6);
        QFETCH(bool, special);
        QFETCH(bool, swap);
        QCOMPARE(PoolSwapPositions(school3, school6, special), swap);
    }

    // Fencer f sits on place f, so pool 1 holds 0..5 at positions 0..5 before an exchange.
    void loadSwap_data() {
        // The number of schools shared out among the fencers: with 24, the fencers of the pool
        // differ; with 3, fencers 2 and 5 at positions 3 and 6 have the same one.
        QTest::addColumn<int>("schools");
        QTest::addColumn<QList<int>>("excluded");
        QTest::addColumn<int>("probe"); // OpponentSubgroup of the probe row, -1 none
        QTest::addColumn<bool>("swapped");
        QTest::newRow("different schools") << 24 << QList<int>{} << -1 << false;
        QTest::newRow("one school at 3 and 6") << 3 << QList<int>{} << -1 << true;
        // An excluded fencer is loaded without a school, so nothing is left to match. With both
        // excluded, the two empty schools don't match either.
        QTest::newRow("excluded at 3") << 3 << QList<int>{2} << -1 << false;
        QTest::newRow("both excluded") << 3 << QList<int>{2, 5} << -1 << false;
        // Here the schools differ, so only the stored order can cause the exchange.
        QTest::newRow("special probe") << 24 << QList<int>{} << 0 << true;
        QTest::newRow("standard probe") << 24 << QList<int>{} << 2 << false;
        // A stored standard order doesn't prevent the exchange that a common school calls for.
        QTest::newRow("standard probe, one school") << 3 << QList<int>{} << 2 << true;
    }
    void loadSwap() {
        QFETCH(int, schools);
        QFETCH(QList<int>, excluded);
        QFETCH(int, probe);
        QFETCH(bool, swapped);
        testing_support::seedDrawnWeapon(1, schools);
        for (int f : excluded)
            excludeFencer(1, f);
        if (probe >= 0) storeProbe(1, 0, probe);
        const LoadedPool pool = LoadPoolData(Ctx().dbConn, 1, 0);
        QCOMPARE(pool.swapped, swapped);
        // Tells whether the stored order is special, apart from whether positions were exchanged:
        // one school at 3 and 6 swaps with this flag false.
        QCOMPARE(pool.specialOrder, probe == 0);
        // The exchange trades positions 2 and 4, that is fencers 1 and 3, though the schools
        // compared are those of positions 3 and 6.
        const QList<int> expected = swapped ? QList<int>{0, 3, 2, 1, 4, 5} : QList<int>{0, 1, 2, 3, 4, 5};
        QCOMPARE(fencersOf(pool.positions), expected);
        // Name and number have to move together; an exchange of numbers alone would file results
        // under the wrong fencer.
        QCOMPARE(pool.positions[1].name, QString("First%1 Last%1").arg(expected[1]));
        QCOMPARE(pool.positions[3].school.isEmpty(), false);
    }

    void loadFourthPoolUsesScheduleOrder() {
        testing_support::seedDrawnWeapon(0);
        // The fourth pool is scheduled as group 7 against group 6.
        const LoadedPool pool = LoadPoolData(Ctx().dbConn, 0, 3);
        // Each group has three fencers, so group 7 brings 21 to 23 and group 6 brings 18 to 20.
        QCOMPARE(fencersOf(pool.positions), (QList<int>{21, 22, 23, 18, 19, 20}));
        QCOMPARE(pool.pairing.groupName1, QString("Group H"));
        // The groups for the referees come with the smaller number first, although the positions
        // begin with group 7.
        QCOMPARE(pool.pairing.refGroup1(), 6);
        QCOMPARE(pool.pairing.refGroup2(), 7);
    }

    void loadTieMark_data() {
        QTest::addColumn<bool>("higherRowWins");
        QTest::newRow("victory to the higher row") << true;
        QTest::newRow("victory to the lower row") << false;
    }
    void loadTieMark() {
        QFETCH(bool, higherRowWins);
        testing_support::seedDrawnWeapon(0);
        // At 4-4 the touches can't tell who won, so the stored victory decides which cell shows
        // the V.
        storeBoutBetween(0, 4, 1, higherRowWins, 4, 4); // position 4 is the higher row
        storeBoutBetween(0, 0, 2, true, 5, 3);
        const LoadedPool pool = LoadPoolData(Ctx().dbConn, 0, 0);
        QCOMPARE(pool.cells.text[4][1], QString(higherRowWins ? "V" : "4"));
        QCOMPARE(pool.cells.text[1][4], QString(higherRowWins ? "4" : "V"));
        // A bout with unequal touches is shown as two digits, since the higher one already marks
        // the winner.
        QCOMPARE(pool.cells.text[0][2], QString("5"));
        QCOMPARE(pool.cells.text[2][0], QString("3"));
        // Saving the pool as loaded writes the very same rows.
        const PoolSaveRows rows = BuildPoolSaveRows(pool.positions, pool.cells);
        // Every ordered pair of the six positions gets a delete, 6 times 5, entered or not. This
        // is how a bout cleared in the grid disappears from the database.
        QCOMPARE(rows.deletes.size(), size_t(30));
        // The V is turned back into 4 touches with the victory flag set. The comparison also fixes
        // the order of the rows: by fencer position, then by opponent.
        const std::vector<PoolResultRow> expected{
            {0, 2, true, 5}, {1, 4, !higherRowWins, 4}, {2, 0, false, 3}, {4, 1, higherRowWins, 4}};
        QVERIFY(rows.inserts == expected);
        // The totals of the loaded grid agree with the stored winner.
        const PoolTotals t = ComputePoolTotalsOf(pool.cells);
        QCOMPARE(t.win[4][1], higherRowWins);
    }

    void loadExcludedAndEmptyPositions() {
        testing_support::seedDrawnWeapon(0);
        excludeFencer(0, 1);
        // The stored result remains in the table; loading only leaves it out of the cells, which
        // the last two checks look at.
        storeBoutBetween(0, 1, 2, true, 5, 2); // a result of the excluded fencer stays out of the grid
        // Deleting the roster row leaves position 6 without a fencer, which differs from position
        // 2, where an excluded fencer still sits.
        Ctx().dbConn.exec("DELETE FROM Roster WHERE Weapon=0 AND FencerNumber=5");
        const LoadedPool pool = LoadPoolData(Ctx().dbConn, 0, 0);
        QVERIFY(pool.positions[1].excluded);
        QVERIFY(pool.positions[1].school.isEmpty());
        QVERIFY(!pool.positions[5].occupied());
        for (int r = 0; r < PoolSize; ++r)
            for (int c = 0; c < PoolSize; ++c) {
                // A cell is open only if it is off the diagonal and both its row and its column
                // have a fencer who isn't excluded.
                const bool expected = r != c && r != 1 && c != 1 && r != 5 && c != 5;
                QCOMPARE(PoolCellEnabled(pool.positions, r, c), expected);
            }
        QCOMPARE(pool.cells.text[1][2], QString());
        QCOMPARE(pool.cells.text[2][1], QString());
    }

    void saveRows() {
        testing_support::seedDrawnWeapon(2);
        // Pool 3 of weapon 2 holds fencers 12..17; fencer 7 is in pool 2. Put 7 into pool 3 at
        // position 1 to meet fencer 12.
        PoolPositions pos;
        // Rows are written by fencer number, not by place in the pool, so the foreign fencer 7
        // must appear in the results under his own number.
        const int numbers[6] = {12, 7, 14, 15, 16, 17};
        for (int p = 0; p < 6; ++p)
            pos[p].fencerNumber = numbers[p];
        PoolCells cells;
        cells.text[1][0] = "5";
        cells.text[0][1] = "3";
        cells.text[2][3] = "V";
        cells.text[3][2] = "4";
        // The winner is taken from these flags, so they must be worked out from the text before
        // the rows are built.
        cells.win = ComputePoolTotalsOf(cells).win;
        storeBoutBetween(2, 12, 14, true, 5, 0); // cleared in the grid: both rows go
        // The bout of 12 and 14 is empty in the cells, so its pair of deletes has no inserts to
        // follow and both stored rows vanish.
        SavePoolResults(Ctx().dbConn, 2, BuildPoolSaveRows(pos, cells));
        db::Statement q = Ctx().dbConn.query("SELECT Weapon, FencerNumber, Opponent, Victory, Touches FROM "
                                             "Results ORDER BY FencerNumber, Opponent");
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("(%1,%2,%3,%4,%5)")
                        .arg(q.integer(0))
                        .arg(q.integer(1))
                        .arg(q.integer(2))
                        .arg(q.integer(3))
                        .arg(q.integer(4));
        // The bout entered as V against 4 is stored with 4 touches on both sides, and only Victory
        // tells them apart. Fencer 7 comes before 12 because the query sorts by number, not by
        // position.
        QCOMPARE(rows, (QStringList{"(2,7,12,-1,5)", "(2,12,7,0,3)", "(2,14,15,-1,4)", "(2,15,14,0,4)"}));
    }

    void saveLeavesExcludedAndEmptyPositionsAlone() {
        testing_support::seedDrawnWeapon(0);
        excludeFencer(0, 3);
        storeBoutBetween(0, 3, 4, true, 5, 1);
        LoadedPool pool = LoadPoolData(Ctx().dbConn, 0, 0);
        pool.positions[5] = PoolFencer{}; // no fencer at the last position
        // Fills all 15 bouts, even those of the excluded fencer and the empty position, which a
        // user couldn't enter. The rows built from them must leave these bouts out.
        for (int r = 0; r < PoolSize; ++r)
            for (int c = 0; c < PoolSize; ++c)
                if (r < c) {
                    pool.cells.text[r][c] = "5";
                    pool.cells.text[c][r] = "2";
                }
        pool.cells.win = ComputePoolTotalsOf(pool.cells).win;
        const PoolSaveRows rows = BuildPoolSaveRows(pool.positions, pool.cells);
        for (const PoolResultRow& row : rows.inserts) {
            QVERIFY(row.fencer >= 0 && row.opponent >= 0);
            QVERIFY(row.fencer != 3 && row.opponent != 3);
        }
        // Four positions remain, which makes 4 times 3 / 2 = 6 bouts with two rows each.
        QCOMPARE(rows.inserts.size(), size_t(12)); // the 6 bouts among positions 0, 1, 2, 4
        SavePoolResults(Ctx().dbConn, 0, rows);
        // No delete may touch the excluded fencer either: his stored bout of two rows survives,
        // and with the 12 new rows the table holds 14.
        QCOMPARE(resultRowCount("FencerNumber=3 OR Opponent=3"), 2); // kept as stored
        QCOMPARE(resultRowCount(), 14);
    }

    void failedSaveChangesNothing() {
        testing_support::seedDrawnWeapon(0);
        storeBoutBetween(0, 0, 1, true, 5, 2);
        // The trigger aborts the insert for fencer 4, so the save breaks off with rows still to
        // write. Whatever it has done by then must be undone.
        Ctx().dbConn.execScript("CREATE TRIGGER Fail BEFORE INSERT ON Results WHEN NEW.FencerNumber = 4 "
                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
        LoadedPool pool = LoadPoolData(Ctx().dbConn, 0, 0);
        // Clearing the stored bout makes the save delete it. If the deletes weren't rolled back,
        // the checks below would find these two rows missing.
        pool.cells.text[0][1] = "";
        pool.cells.text[1][0] = "";
        pool.cells.text[3][4] = "5";
        pool.cells.text[4][3] = "1";
        pool.cells.win = ComputePoolTotalsOf(pool.cells).win;
        QVERIFY_THROWS_EXCEPTION(
            db::Error, SavePoolResults(Ctx().dbConn, 0, BuildPoolSaveRows(pool.positions, pool.cells)));
        // A transaction left open would disturb the next save on the same connection.
        QVERIFY(!Ctx().dbConn.inTransaction());
        QCOMPARE(resultRowCount(), 2);
        QCOMPARE(resultRowCount("FencerNumber=0 AND Opponent=1 AND Touches=5"), 1);
    }

    // Each row sets the text and the win flags separately, so a grid can also be refused because
    // the two contradict each other.
    void refusedGrids_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("aWins");
        QTest::addColumn<bool>("bWins");
        QTest::newRow("a digit the keys refuse") << "9"
                                                 << "3" << true << false;
        QTest::newRow("two characters") << "55"
                                        << "3" << true << false;
        QTest::newRow("small v") << "v"
                                 << "4" << true << false;
        // A blank is a character, not an empty cell, and is refused like any other wrong entry.
        QTest::newRow("a blank") << " "
                                 << "" << false << false;
        QTest::newRow("one side only") << "5"
                                       << "" << true << false;
        QTest::newRow("equal digits") << "4"
                                      << "4" << true << false;
        QTest::newRow("the loser tagged as winner") << "5"
                                                    << "3" << false << true;
        // Exactly one side must be tagged in an entered bout and none in an empty one, which the
        // next row covers.
        QTest::newRow("both tagged as winners") << "5"
                                                << "3" << true << true;
        QTest::newRow("a winner in an empty bout") << ""
                                                   << "" << true << false;
    }
    void refusedGrids() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, aWins);
        QFETCH(bool, bWins);
        testing_support::seedDrawnWeapon(0);
        storeBoutBetween(0, 0, 1, true, 5, 2);
        LoadedPool pool = LoadPoolData(Ctx().dbConn, 0, 0);
        pool.cells.text[0][1] = a;
        pool.cells.text[1][0] = b;
        pool.cells.win[0][1] = aWins;
        pool.cells.win[1][0] = bWins;
        // Building and saving stand in one expression, so it doesn't matter which of the two
        // refuses the grid.
        QVERIFY_THROWS_EXCEPTION(
            InputRefused, SavePoolResults(Ctx().dbConn, 0, BuildPoolSaveRows(pool.positions, pool.cells)));
        // The bout stored beforehand must still be there with its values, which shows that the
        // refusal left no delete behind.
        QCOMPARE(resultRowCount(), 2);
        QCOMPARE(resultRowCount("FencerNumber=0 AND Opponent=1 AND Touches=5 AND Victory=-1"), 1);
    }

    // These rows go to SavePoolResults without a grid, so the save itself has to check them:
    // touches from 0 to 5, both sides present, one winner, and no winner with fewer touches. Equal
    // touches are allowed, since a V is stored that way.
    void refusedRows_data() {
        QTest::addColumn<int>("touchesA");
        QTest::addColumn<int>("touchesB");
        QTest::addColumn<bool>("aWins");
        QTest::addColumn<bool>("bWins");
        QTest::addColumn<bool>("oneSideOnly");
        QTest::newRow("touches above 5") << 9 << 3 << true << false << false;
        QTest::newRow("negative touches") << 5 << -1 << true << false << false;
        QTest::newRow("one side only") << 5 << 3 << true << false << true;
        QTest::newRow("no winner") << 5 << 3 << false << false << false;
        QTest::newRow("two winners") << 5 << 3 << true << true << false;
        QTest::newRow("the winner has fewer touches") << 2 << 3 << true << false << false;
    }
    void refusedRows() {
        QFETCH(int, touchesA);
        QFETCH(int, touchesB);
        QFETCH(bool, aWins);
        QFETCH(bool, bWins);
        QFETCH(bool, oneSideOnly);
        testing_support::seedDrawnWeapon(0);
        storeBoutBetween(0, 0, 1, true, 5, 2);
        PoolSaveRows rows;
        // The deletes name the very bout stored above. Were they carried out before the refusal,
        // the count of two rows would fail.
        rows.deletes = {{0, 1}, {1, 0}};
        rows.inserts.push_back({0, 1, aWins, touchesA});
        // Leaving out the second insert gives a bout known from one fencer's side only.
        if (!oneSideOnly) rows.inserts.push_back({1, 0, bWins, touchesB});
        QVERIFY_THROWS_EXCEPTION(InputRefused, SavePoolResults(Ctx().dbConn, 0, rows));
        QCOMPARE(resultRowCount(), 2);
        QCOMPARE(resultRowCount("FencerNumber=0 AND Opponent=1 AND Touches=5 AND Victory=-1"), 1);
    }

    void refereePair() {
        using referees::Pair;
        testing_support::seedDrawnWeapon(0);
        auto& c = Ctx().dbConn;
        // Without an assignment there is no pair at all, which differs from a stored pair in which
        // both places are vacant.
        QVERIFY(!referees::LoadMatchupReferees(c, 0, 0, 1));
        QCOMPARE(referees::RefereeNames(c, Pair{}), QString("<none>"));
        // The blanks around Doe are meant to be trimmed when the name is shown.
        c.exec("INSERT INTO Referees (RefNum, LName, FName, Weapon) VALUES (3, ' Doe ', 'Jane', 0), (7, "
               "'Roe', 'Rik', 0)");
        c.exec("INSERT INTO RefAssign (Weapon, Group1, Group2, Ref1, Ref2) VALUES (0, 0, 1, 255, 7), (0, 2, "
               "3, 3, 7), "
               "(0, 4, 5, 255, 255)");
        // The number 255 marks a vacant place. A single referee stored second moves to the front,
        // so (255, 7) is loaded as (7, 255). The fallback of two zeros equals none of the expected
        // pairs, so a missing row fails the comparison.
        QCOMPARE(referees::LoadMatchupReferees(c, 0, 0, 1).value_or(Pair{0, 0}), (Pair{7, 255}));
        QCOMPARE(referees::LoadMatchupReferees(c, 0, 2, 3).value_or(Pair{0, 0}), (Pair{3, 7}));
        QCOMPARE(referees::LoadMatchupReferees(c, 0, 4, 5).value_or(Pair{0, 0}), (Pair{255, 255}));
        // Each referee gets a line of his own, closed by a line break, with the last name first.
        QCOMPARE(referees::RefereeNames(c, Pair{3, 7}), QString("Doe, Jane\nRoe, Rik\n"));
        QCOMPARE(referees::RefereeNames(c, Pair{255, 255}), QString("<none>"));
        // Referee 9 isn't in the table. An unknown number gives the same text as no referee, not
        // an empty line.
        QCOMPARE(referees::RefereeNames(c, Pair{9, 255}), QString("<none>"));
    }
};

// Builds a main function without a GUI application, as nothing here opens a window. The moc file
// is included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_poolgrid)
#include "tst_poolgrid.moc"
