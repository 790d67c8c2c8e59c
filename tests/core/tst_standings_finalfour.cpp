// The final four on top of the standings: places, order, status and the summary lines.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "core/results/Standings.h"

#include <QTest>

using namespace standings;

namespace {
using testing_support::conn;
// Seeds 1 to 4 are fencers 20, 21, 22, 23: semifinal A is 20 against 23, B 22 against 21.
void seed() {
    finalfour::SaveSeeding(conn(), 0, {20, 21, 22, 23});
}
// Stores one bracket bout of weapon 0. Bouts 0 and 1 are the semifinals, 10 is the gold bout and
// 11 the bronze bout. Winner 99 stands for a bout that is not decided yet. The score gives the
// winner's touches first, whichever side of the bracket the winner stood on.
void bout(int b, int top, int bottom, int winner, const QString& score) {
    conn().exec("INSERT OR REPLACE INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, Score) "
                "VALUES (0, ?, ?, ?, ?, ?)",
                {b, top, bottom, winner, score});
}
// Starts from the stored options and then forces the bronze setting, so a test does not depend on
// what the fixture file holds.
Options options(bool bronze) {
    Options o = optionsFromContext(conn());
    o.bronzeBout = bronze;
    return o;
}
// Gives "place:fencer" for the first n rows. A table with fewer rows gives a shorter list, which
// then fails the comparison instead of being read past its end.
QStringList places(const IndividualStandings& s, int n = 5) {
    QStringList l;
    for (int i = 0; i < n && i < int(s.rows.size()); ++i)
        l << s.rows[size_t(i)].place + ":" + s.rows[size_t(i)].fencerNumber;
    return l;
}
// Rows that share a place stand in their pool order, which the bouts of the fixture decide: compare
// them as a set.
QStringList sameSorted(QStringList l) {
    // Walks over runs of equal places and sorts each run by itself, so the order of the places is
    // still tested. "3T:23", "3T:22" becomes "3T:22", "3T:23", while "1:21", "2:20" are two runs
    // of one and stay put. The sort compares text, which suits fencer numbers of equal length.
    for (qsizetype i = 0; i < l.size();) {
        qsizetype j = i;
        while (j < l.size() && l[j].section(':', 0, 0) == l[i].section(':', 0, 0))
            ++j;
        std::sort(l.begin() + i, l.begin() + j);
        i = j;
    }
    return l;
}
} // namespace

class tst_standings_finalfour : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    // Runs before every test function and every data row, so bouts stored by one row cannot reach
    // the next.
    void init() {
        m_dir = testing_support::drawnChampionship(0);
        testing_support::fenceRounds(0);
    }

    // The rows go through the bracket in stages, with and without a bronze bout. The bronze
    // setting decides what a lost semifinal means: without it the losers are third at once (3T),
    // with it all four stay at Final4 until the gold or the bronze bout is decided.
    void states_data() {
        QTest::addColumn<bool>("bronze");
        QTest::addColumn<QStringList>("bouts"); // "bout top bottom winner score"
        QTest::addColumn<QStringList>("rows");  // place:fencer of rows 1 to 4
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("summary");
        // An open bout keeps its fixed text with empty names and an empty score, so " def. , " is
        // what remains between the blanks.
        const QString semisOpen = "\r\n\r\nSemifinals:    def. , \r\n               def. , ";
        QTest::newRow("seeded, bronze")
            << true << QStringList{} << QStringList{"Final4:20", "Final4:21", "Final4:22", "Final4:23"}
            << "Final Four In Progress"
            << "ZEVA Champion:    def. , \r\nBronze Medal:  def. , " + semisOpen;
        QTest::newRow("seeded, no bronze")
            << false << QStringList{} << QStringList{"Final4:20", "Final4:21", "Final4:22", "Final4:23"}
            << "Final Four In Progress"
            << "ZEVA Champion:    def. , " + semisOpen;
        // The semifinal lines show last names only, the medal lines first and last names. The
        // winner comes first even from the bottom side: bout 1 has 22 on top and 21 as winner,
        // which reads "Last21 def. Last22".
        const QString semis = "\r\n\r\nSemifinals:   Last20 def. Last23, 15-9\r\n              Last21 def. "
                              "Last22, 15-13";
        const QStringList semiBouts{"0 20 23 20 15-9", "1 22 21 21 15-13"};
        QTest::newRow("semis, no bronze")
            << false << semiBouts << QStringList{"Final2:20", "Final2:21", "3T:22", "3T:23"}
            << "Final Four In Progress"
            << "ZEVA Champion:    def. , " + semis;
        QTest::newRow("semis, bronze")
            << true << semiBouts << QStringList{"Final4:20", "Final4:21", "Final4:22", "Final4:23"}
            << "Final Four In Progress"
            << "ZEVA Champion:    def. , \r\nBronze Medal:  def. , " + semis;
        // The bronze bout is drawn but has winner 99, and the blank at the end of its text gives
        // an empty score. Gold alone settles places 1 and 2, while 22 and 23 stay at Final4 and
        // the status stays in progress.
        QTest::newRow("gold only, bronze")
            << true << (semiBouts + QStringList{"10 20 21 21 15-14", "11 23 22 99 "})
            << QStringList{"1:21", "2:20", "Final4:22", "Final4:23"} << "Final Four In Progress"
            << "ZEVA Champion:   First21 Last21 def. First20 Last20, 15-14\r\nBronze Medal:  def. , " + semis;
        // The reverse order: bronze settles places 3 and 4 first, and the two gold fencers move
        // from Final4 to Final2.
        QTest::newRow("bronze before gold")
            << true << (semiBouts + QStringList{"10 20 21 99 ", "11 23 22 23 15-11"})
            << QStringList{"Final2:20", "Final2:21", "3:23", "4:22"} << "Final Four In Progress"
            << "ZEVA Champion:    def. , \r\nBronze Medal: First23 Last23 def. First22 Last22, 15-11" + semis;
        QTest::newRow("all decided, bronze")
            << true << (semiBouts + QStringList{"10 20 21 21 15-14", "11 23 22 22 15-11"})
            << QStringList{"1:21", "2:20", "3:22", "4:23"} << "Final Standings"
            << "ZEVA Champion:   First21 Last21 def. First20 Last20, 15-14\r\nBronze Medal: First22 Last22 "
               "def. "
               "First23 Last23, 15-11" +
                   semis;
        // With no bronze bout to wait for, the gold bout alone turns the status into "Final
        // Standings".
        QTest::newRow("all decided, no bronze")
            << false << (semiBouts + QStringList{"10 20 21 20 15-2"})
            << QStringList{"1:20", "2:21", "3T:22", "3T:23"} << "Final Standings"
            << "ZEVA Champion:   First20 Last20 def. First21 Last21, 15-2" + semis;
    }
    void states() {
        QFETCH(bool, bronze);
        QFETCH(QStringList, bouts);
        QFETCH(QStringList, rows);
        QFETCH(QString, status);
        QFETCH(QString, summary);
        seed();
        for (const QString& b : bouts) {
            const QStringList f = b.split(' ');
            // value(4) gives an empty score when a bout text has no fifth field, where f[4] would
            // be out of range.
            bout(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt(), f.value(4));
        }
        const IndividualStandings s = ShowIndividual(conn(), 0, options(bronze));
        QVERIFY(s.hasFinalFour);
        // Only the actual list is sorted, so the expected rows above must already list the fencers
        // of a shared place in ascending order.
        QCOMPARE(sameSorted(places(s, 4)), rows);
        QCOMPARE(s.roundStatus, status);
        QCOMPARE(s.finalFour.finalFourSummary, summary);
        // The fifth row is the best fencer below the finalists, placed afresh.
        QCOMPARE(s.rows[4].place, QString("5"));
        QCOMPARE(s.rows[4].advanced, QString("False"));
    }

    // A weapon marked for override but computed from the database has fencer numbers: the finalists
    // are matched by them, so a name with a stray blank still finds its place.
    void markedWeaponComputedFromTheDatabase() {
        seed();
        conn().exec("UPDATE Roster SET FName = 'First20 ' WHERE Weapon = 0 AND FencerNumber = 20");
        for (const char* b :
             {"0 20 23 20 15-9", "1 22 21 21 15-13", "10 20 21 20 15-14", "11 23 22 22 15-11"}) {
            const QStringList f = QString(b).split(' ');
            bout(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4]);
        }
        Options o = options(true);
        // Only the flag is set and no workbook rows are supplied, so the standings still have to
        // come from the database.
        o.weaponOverride[0] = true;
        const IndividualStandings s = ShowIndividual(conn(), 0, o);
        QVERIFY(!s.fromWorkbook);
        QCOMPARE(places(s, 4), QStringList({"1:20", "2:21", "3:22", "4:23"}));
    }

    void touchesOfTheBracket() {
        seed();
        bout(0, 20, 23, 23, "15-9"); // won by seed 4, the bottom fencer
        bout(1, 22, 21, 22, "15-3");
        bout(10, 23, 22, 22, "15-12");
        const FinalFourState f = LoadFinalFour(conn(), 0, true);
        // finalSeeds is indexed by seed. Seed 4 (fencer 23) won bout 0 by 15-9 from the bottom
        // side, so the first number goes to seed 4 and the 9 to seed 1, fencer 20.
        QCOMPARE(f.finalSeeds[4].touches, QString("15"));
        QCOMPARE(f.finalSeeds[1].touches, QString("9"));
        QCOMPARE(f.finalSeeds[3].touches, QString("15"));
        QCOMPARE(f.finalSeeds[2].touches, QString("3"));
        QCOMPARE(int(f.finalBracket[1].fencerNumber), 23);
        QCOMPARE(int(f.finalBracket[3].fencerNumber), 20);
        // A bracket slot carries two results: score is that of the semifinal that led to it,
        // touches are those made in the medal bout. Fencer 23 arrived with 15-9 and then lost the
        // gold bout 12-15, hence 12 here and 15 for the opponent in slot 2.
        QCOMPARE(f.finalBracket[1].score, QString("15-9"));
        QCOMPARE(f.finalBracket[1].touches, QString("12"));
        QCOMPARE(f.finalBracket[2].touches, QString("15"));
        QCOMPARE(f.finalPlaces[1].htmlName, QString("Last22, First22"));
        QCOMPARE(f.finalPlaces[1].score, QString("15-12"));
        QVERIFY(f.finalFourInProgress); // no bronze bout yet
        // A score without a hyphen keeps its text and gives no touches.
        bout(11, 20, 21, 21, "forfeit");
        const FinalFourState g = LoadFinalFour(conn(), 0, true);
        QCOMPARE(g.finalPlaces[3].score, QString("forfeit"));
        QVERIFY(g.finalBracket[3].touches.isEmpty());
        // A winner is enough to finish the bracket, even though the score could not be split into
        // touches.
        QVERIFY(!g.finalFourInProgress);
    }

    void noBoutsStored() {
        const FinalFourState f = LoadFinalFour(conn(), 0, true);
        // Without seeding or bouts, places 1 to 4 hold the number 99, the same value that marks an
        // undecided winner.
        for (int i = 1; i <= 4; ++i)
            QCOMPARE(int(f.finalPlaces[size_t(i)].fencerNumber), 99);
        QVERIFY(f.finalFourInProgress);
    }

    void excludedFinalist() {
        seed();
        // A fencer with ExcludedButCount keeps the row, the bouts and the place, and only the name
        // is replaced. Fencer 23 still takes third by winning the bronze bout. In these tables -1
        // stands for yes.
        conn().exec("UPDATE Roster SET ExcludedButCount = -1 WHERE Weapon = 0 AND FencerNumber = 23");
        bout(0, 20, 23, 20, "15-0");
        bout(1, 22, 21, 22, "15-1");
        bout(10, 20, 22, 20, "15-2");
        bout(11, 23, 21, 23, "15-3");
        const IndividualStandings s = ShowIndividual(conn(), 0, options(true));
        QCOMPARE(s.finalFour.finalFourSummary,
                 QString("ZEVA Champion:   First20 Last20 def. First22 Last22, 15-2\r\nBronze Medal: FENCER "
                         "EXCLUDED def. First21 Last21, 15-3\r\n\r\nSemifinals:   Last20 def. EXCLUDED, "
                         "15-0\r\n              Last22 def. Last21, 15-1"));
        QCOMPARE(s.finalFour.finalSeeds[4].htmlName, QString("FENCER EXCLUDED"));
        QCOMPARE(places(s, 4), QStringList({"1:20", "2:22", "3:23", "4:21"}));
        QCOMPARE(s.rows[2].name, QString("FENCER EXCLUDED"));
    }

    // Weapon 1: fencers 0 to 4 each won one bout 5-0, so their figures are equal.
    void blockIsBoundedByTheFinalists_data() {
        QTest::addColumn<QList<int>>("excluded");
        QTest::addColumn<int>("fencedBy"); // fencers 0 .. fencedBy-1 have a bout
        QTest::addColumn<QStringList>("rows");
        using L = QList<int>;
        // Fencer 4 has the same figures as the finalists but was not seeded, so the block closes
        // after four rows and fencer 4 gets a plain 5. The losers 10 to 14 are level and follow as
        // 6T.
        QTest::newRow("fifth ties with the fourth")
            << L{} << 5 << QStringList{"Final4:0", "Final4:1", "Final4:2", "Final4:3", "5:4", "6T:10"};
        // Excluded, unlike ExcludedButCount, takes the row out of the table. Three finalists
        // remain, so the next fencer is placed 4 and the losers 5T.
        QTest::newRow("an excluded finalist")
            << L{3} << 5 << QStringList{"Final4:0", "Final4:1", "Final4:2", "4:4", "5T:10"};
        // Finalists 2 and 3 have no bout and therefore no row, so the block ends after the two
        // seeded fencers who fenced.
        QTest::newRow("two rows only") << L{} << 2 << QStringList{"Final2:0", "Final2:1", "3T:10", "3T:11"};
    }
    void blockIsBoundedByTheFinalists() {
        QFETCH(QList<int>, excluded);
        QFETCH(int, fencedBy);
        QFETCH(QStringList, rows);
        testing_support::seedDrawnWeapon(1);
        for (int f = 0; f < fencedBy; ++f)
            testing_support::storeBout(1, f, 10 + f, 5, 0);
        // The exclusions come after the seeding is saved, so the stored seeding still names the
        // excluded fencer.
        finalfour::SaveSeeding(conn(), 1, {0, 1, 2, 3});
        for (int f : excluded)
            conn().exec("UPDATE Roster SET Excluded = -1 WHERE Weapon = 1 AND FencerNumber = ?", {f});
        const IndividualStandings s = ShowIndividual(conn(), 1, options(true));
        QStringList got;
        // Compares as many rows as are expected. The table may go on, as with the further losers
        // who share a place with fencer 10.
        for (size_t i = 0; i < size_t(rows.size()) && i < s.rows.size(); ++i)
            got << s.rows[i].place + ":" + s.rows[i].fencerNumber;
        QCOMPARE(got, rows);
    }
};

// Runs the tests under a core application, without a window system.
QTEST_GUILESS_MAIN(tst_standings_finalfour)
#include "tst_standings_finalfour.moc"
