// The bout table of a weapon from the championship file: cells, diagonal-free tallies, excluded and
// undrawn fencers, and the places from the standings and the medal bouts.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/results/BoutTable.h"

#include <QTest>

using namespace bouttable;

namespace {
using testing_support::setFlag;
using testing_support::storeBoutBetween;

// A winner of 99 stands for a bout not yet decided, as the rows of places_data use it.
void storeMedalBout(int weapon, int bout, int top, int bottom, int winner) {
    Ctx().dbConn.exec("INSERT INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, Score) "
                      "VALUES (?, ?, ?, ?, ?, '')",
                      {weapon, bout, top, bottom, winner});
}

// Only the fencers named get a standings row. The place of anyone else has to come from the medal
// bouts or stay blank.
standings::IndividualStandings placesOf(std::initializer_list<std::pair<int, QString>> places) {
    standings::IndividualStandings s;
    for (const auto& [fencer, place] : places) {
        standings::IndividualRow r;
        r.fencerNumber = QString::number(fencer);
        r.place = place;
        s.rows.push_back(r);
    }
    return s;
}
} // namespace

class tst_bout_table : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() { m_dir = testing_support::drawnChampionship(0); }
    // The connection is closed before the folder goes, since a file still open may not be
    // deletable.
    void cleanup() {
        Ctx().dbConn.close();
        m_dir.reset();
    }

    // A bout won 5 to 3 by row 2 over row 7, seen from both rows, and the tallies of both.
    void boutCellsAndTallies() {
        // Fencer 1 is in row 2 and fencer 6 in row 7. The bout therefore appears at row 2, column
        // 4 + 7 = 11, and at row 7, column 4 + 2 = 6.
        storeBoutBetween(0, 1, 6, true, 5, 3);
        const BoutTable t = FillGrid(Ctx().dbConn, 0, false, {}, false);
        // The winner's cell has a V before his touches; the loser's has the bare number.
        QCOMPARE(t.at(2, 11), "V5");
        QCOMPARE(t.at(7, 6), "3");
        QCOMPARE(t.at(2, VColumn), "1");
        QCOMPARE(t.at(2, TSColumn), "5");
        QCOMPARE(t.at(2, TRColumn), "3");
        // The indicator is touches scored less touches received, 5 - 3 = 2, always with a sign. A
        // fencer without bouts therefore shows "+0".
        QCOMPARE(t.at(2, IndColumn), "+2");
        QCOMPARE(t.at(7, VColumn), "0");
        QCOMPARE(t.at(7, TSColumn), "3");
        QCOMPARE(t.at(7, TRColumn), "5");
        QCOMPARE(t.at(7, IndColumn), "-2");
        QCOMPARE(t.at(1, IndColumn), "+0");
        QCOMPARE(t.at(2, NameColumn), "First1 Last1");
        QCOMPARE(t.at(2, FencerNumberColumn), "1");
        QCOMPARE(t.at(2, NumberColumn), "2");
        QVERIFY(t.at(2, 4 + 2).isEmpty()); // his own column
        const QString medium =
            Ctx().dbConn.scalar("SELECT MediumTeamName FROM Teams WHERE Team = 1").toString();
        const QString abbreviation =
            Ctx().dbConn.scalar("SELECT Abbreviation FROM Teams WHERE Team = 1").toString();
        QCOMPARE(t.at(2, SchoolColumn), medium);
        // The third argument switches the school column from the medium name to the abbreviation.
        QCOMPARE(FillGrid(Ctx().dbConn, 0, true, {}, false).at(2, SchoolColumn), abbreviation);
        // The last row must stay empty even when all the fencers are drawn.
        for (int c = 1; c <= Columns; ++c)
            QVERIFY(t.at(Rows, c).isEmpty());
    }

    // An excluded fencer's row holds only his mark; bouts against him count for nobody. One who is
    // excluded but counts, or injured, keeps his name and bouts.
    void excludedFencers() {
        storeBoutBetween(0, 4, 5, true, 5, 1);
        storeBoutBetween(0, 6, 5, false, 2, 5);
        storeBoutBetween(0, 7, 8, true, 5, 4);
        setFlag(0, 5, "Excluded");
        setFlag(0, 7, "ExcludedButCount");
        setFlag(0, 8, "Injury");
        const BoutTable t = FillGrid(Ctx().dbConn, 0, false, placesOf({{4, "1"}}), false);
        QCOMPARE(t.at(6, NameColumn), "FENCER EXCLUDED");
        QVERIFY(t.at(6, SchoolColumn).isEmpty());
        QVERIFY(t.at(6, PlaceColumn).isEmpty());
        for (int k = 1; k <= 24; ++k)
            QVERIFY(t.at(6, FirstBoutColumn + k - 1).isEmpty());
        QVERIFY(t.at(6, VColumn).isEmpty());
        QCOMPARE(t.at(6, TRColumn), "0");
        QCOMPARE(t.at(6, IndColumn), "+0");
        QVERIFY(t.at(5, 4 + 6).isEmpty());
        QCOMPARE(t.at(5, VColumn), "0");
        QCOMPARE(t.at(5, TSColumn), "0");
        QCOMPARE(t.at(7, TRColumn), "0");
        QCOMPARE(t.at(5, PlaceColumn), "1");
        QCOMPARE(t.at(8, NameColumn), "First7 Last7");
        QCOMPARE(t.at(8, 4 + 9), "V5");
        QCOMPARE(t.at(9, 4 + 8), "4");
    }

    // Fencers not drawn into a group have no row, and their bouts are shown nowhere.
    void undrawnFencersHaveNoRow() {
        storeBoutBetween(0, 2, 3, true, 5, 0);
        // Group is a reserved word in SQL, so the column name has to be quoted.
        Ctx().dbConn.exec(
            "UPDATE Roster SET \"Group\" = 99, Subgroup = 99 WHERE Weapon = 0 AND FencerNumber = 3");
        const BoutTable t = FillGrid(Ctx().dbConn, 0, false, {}, false);
        QVERIFY(t.at(4, NameColumn).isEmpty());
        QVERIFY(t.at(4, FencerNumberColumn).isEmpty());
        // Row 3 won this bout 5 to 0, but its cell against row 4 is blank and the victory and
        // touches are not counted.
        QVERIFY(t.at(3, 4 + 4).isEmpty());
        QCOMPARE(t.at(3, VColumn), "0");
        QCOMPARE(t.at(3, TSColumn), "0");
        for (int c = 1; c <= Columns; ++c)
            QVERIFY(t.at(Rows, c).isEmpty());
    }

    void places_data() {
        QTest::addColumn<bool>("bronzeBout");
        QTest::addColumn<int>("goldWinner");
        QTest::addColumn<int>("bronzeWinner");
        QTest::addColumn<QStringList>("places"); // rows 1 to 4, then row 5
        QTest::newRow("undecided with a bronze bout") << true << 99 << 99 << QStringList{"", "", "", "", "5"};
        QTest::newRow("undecided without a bronze bout")
            << false << 99 << 99 << QStringList{"", "", "3T", "3T", "5"};
        QTest::newRow("decided") << true << 1 << 3 << QStringList{"2", "1", "4", "3", "5"};
    }
    // Finalists (fencers 0 to 3) are placed by the medal bouts; the others by the standings.
    void places() {
        QFETCH(bool, bronzeBout);
        QFETCH(int, goldWinner);
        QFETCH(int, bronzeWinner);
        QFETCH(QStringList, places);
        for (int f = 0; f < 4; ++f)
            setFlag(0, f, "Advanced");
        storeMedalBout(0, 10, 0, 1, goldWinner);
        storeMedalBout(0, 11, 2, 3, bronzeWinner);
        const BoutTable t = FillGrid(Ctx().dbConn, 0, false,
                                     placesOf({{0, "1"}, {4, "5T"}, {5, "5T"}, {6, "Final4"}}), bronzeBout);
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(t.at(r, PlaceColumn), places[r - 1]);
        QCOMPARE(t.at(6, PlaceColumn), "5");
        QCOMPARE(t.at(7, PlaceColumn), "Final4");
        QVERIFY(t.at(8, PlaceColumn).isEmpty()); // no standings row
    }
};

QTEST_GUILESS_MAIN(tst_bout_table)
#include "tst_bout_table.moc"
