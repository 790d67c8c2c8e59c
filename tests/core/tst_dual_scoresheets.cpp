// The dual-round and final-four scoresheets' data: matchups, order numbers, names or "EXCLUDED",
// strip names by round, the date, and the final-four sheets before and after seeding.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "core/printing/Code128.h"
#include "core/printing/DualScoresheets.h"
#include "core/printing/FinalFourScoresheets.h"

#include <QTest>

using namespace testing_support;

namespace {
// The English locale is fixed so that the date texts compared below do not depend on the machine's
// settings. The false keeps the given day, where true would move to the next one.
const SheetDate Day = ScoresheetDate(QDate(2025, 3, 14), false, QLocale(QLocale::English));

// Always asks for weapon 0. The rounds are stored numbers, one below those on the sheets, and
// leaving out the strip set asks for the strip sets of the whole round.
DualScoresheetsData read(const std::vector<int>& rounds, std::optional<int> stripset = std::nullopt) {
    return ReadDualScoresheets(Ctx().dbConn, 0, rounds, stripset, Ctx().championshipYear, Day);
}
// Flattens a sheet to "left-right" order numbers, with " | " between subrounds, so that one string
// comparison checks both the pairings and their order.
QString orders(const DualMatchupSheet& m) {
    QStringList subrounds;
    for (const DualSubround& s : m.subrounds) {
        QStringList l;
        for (const DualScoresheetRow& r : s.scoresheetData)
            l << QStringLiteral("%1-%2").arg(r.leftOrder).arg(r.rightOrder);
        subrounds << l.join(' ');
    }
    return subrounds.join(" | ");
}
// Gives each sheet as "round.stripset" in the order of the result. Both count from one here:
// stored round 2 with strip set 2 comes out as "3.3".
QString matchups(const DualScoresheetsData& d) {
    QStringList l;
    for (const DualMatchupSheet& m : d.matchups)
        l << QStringLiteral("%1.%2").arg(m.round).arg(m.stripset);
    return l.join(' ');
}
// A sheet without fencers ends in ":/:/". The five texts go into one arg() call, so a percent sign
// followed by a digit in a name is not taken for a place marker.
QString sheets(const std::vector<FinalFourSheet>& s) {
    QStringList l;
    for (const FinalFourSheet& f : s)
        l << QStringLiteral("%1:%2:%3/%4:%5/%6")
                 .arg(f.bout)
                 .arg(f.boutName, f.topFencer, f.topTeam, f.bottomFencer, f.bottomTeam);
    return l.join(' ');
}
} // namespace

// The tests change the roster, strip names and finals directly in the database and then read the
// sheets back, so each one needs the new championship that init() sets up before it.
class TestDualScoresheets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { initTestEnvironment(); }
    void init() { m_dir = drawnChampionship(0); }
    void orderNumbersPerSubround();
    void matchupsOfTheRounds_data();
    void matchupsOfTheRounds();
    void excludedFencer();
    void stripNameByStoredRound();
    void titleDateAndReference();
    void noDrawNoSheet();
    void finalFourBeforeAndAfterSeeding();

private:
    // Owns the championship's directory. QTemporaryDir deletes it when destroyed, so it has to
    // live as long as the test uses the database.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDualScoresheets::orderNumbersPerSubround() {
    const DualScoresheetsData d = read({1}, 0);
    QCOMPARE(d.matchups.size(), size_t(1));
    const DualMatchupSheet& m = d.matchups.front();
    // The left group has orders 1 to 3 and the right group 4 to 6. Over the three subrounds each
    // left number meets each right number once: 1 meets 5, then 6, then 4.
    QCOMPARE(orders(m), QString("3-6 1-5 2-4 | 1-6 3-4 2-5 | 1-4 2-6 3-5"));
    // Stored round 1, strip set 0 pairs group A (left) with group E (right).
    QCOMPARE(m.leftGroup, QString("Group A"));
    QCOMPARE(m.rightGroup, QString("Group E"));
    QCOMPARE(m.leftGroupNum, 0);
    QCOMPARE(m.rightGroupNum, 4);
    const DualScoresheetRow& first = m.subrounds[0].scoresheetData[0];
    // The first row is 3-6, so the first fencer of a group carries its highest order number:
    // fencer 0 has 3 and fencer 12, the first of group E, has 6.
    QCOMPARE(first.leftName, QString("First0 Last0"));
    QCOMPARE(first.rightName, QString("First12 Last12"));
    QCOMPARE(first.leftAddl, Ctx().dbConn.scalar("SELECT MediumTeamName FROM Teams WHERE Team=0").toString());
    QCOMPARE(m.subrounds[2].subround, 2);
}

// The strip set -1 stands for "none given", since a plain int column cannot hold an empty
// optional. The expected rounds are one above the stored ones: 1, 5 and 6 give sheets 2, 6 and 7.
void TestDualScoresheets::matchupsOfTheRounds_data() {
    QTest::addColumn<QList<int>>("rounds");
    QTest::addColumn<int>("stripset");
    QTest::addColumn<QString>("matchups");
    QTest::newRow("one round") << QList<int>{3} << -1 << "4.1 4.2 4.3 4.4";
    QTest::newRow("list") << QList<int>{1, 5, 6} << -1 << "2.1 2.2 2.3 2.4 6.1 6.2 6.3 6.4 7.1 7.2 7.3 7.4";
    QTest::newRow("one strip set") << QList<int>{2} << 2 << "3.3";
    QTest::newRow("the pools are no dual") << QList<int>{0} << -1 << "";
}

void TestDualScoresheets::matchupsOfTheRounds() {
    QFETCH(QList<int>, rounds);
    QFETCH(int, stripset);
    QFETCH(QString, matchups);
    const DualScoresheetsData d = read(std::vector<int>(rounds.begin(), rounds.end()),
                                       stripset < 0 ? std::nullopt : std::optional(stripset));
    // The leading :: is needed because the fetched variable of the same name hides the helper
    // function.
    QCOMPARE(::matchups(d), matchups);
    for (const DualMatchupSheet& m : d.matchups) {
        int bouts = 0;
        for (const DualSubround& s : m.subrounds)
            bouts += int(s.scoresheetData.size());
        // Three fencers against three make nine bouts, however they are spread over the subrounds.
        // The pools row has no sheets, so this loop does not run for it.
        QCOMPARE(bouts, 9);
    }
    QCOMPARE(RoundsText({2, 5, 6}), QString("2,5,6"));
}

// Fencer 13 is the second of group E, which stands on the right in this matchup with order number
// 5. Only the rows with that number may change.
void TestDualScoresheets::excludedFencer() {
    Ctx().dbConn.exec("UPDATE Roster SET Excluded=-1, ScoresheetText='SPECTATOR YELLOW' WHERE Weapon=0 AND "
                      "FencerNumber=13");
    const DualScoresheetsData d = read({1}, 0);
    QCOMPARE(d.matchups.size(), size_t(1));
    int excluded = 0;
    for (const DualSubround& s : d.matchups[0].subrounds)
        for (const DualScoresheetRow& r : s.scoresheetData) {
            QVERIFY(r.leftName != "EXCLUDED");
            if (r.rightOrder != 5) {
                QVERIFY(r.rightName != "EXCLUDED");
                continue;
            }
            ++excluded;
            QCOMPARE(r.rightName, QString("EXCLUDED"));
            QCOMPARE(r.rightST, QString("SPECTATOR YELLOW"));
            // The exclusion replaces the name alone; the school is still printed beside it.
            QVERIFY(!r.rightAddl.isEmpty());
        }
    // Order 5 fences once in each of the three subrounds. Without this count the test would also
    // pass if no row with that number came up.
    QCOMPARE(excluded, 3);
}

void TestDualScoresheets::stripNameByStoredRound() {
    Ctx().dbConn.exec(
        "UPDATE StripNumbers SET StripName='North', StripName2='South' WHERE Weapon=0 AND StripSet=1");
    const DualScoresheetsData d = read({1, 2, 3, 4, 5, 6}, 1);
    QStringList strips;
    for (const DualMatchupSheet& m : d.matchups)
        strips << QStringLiteral("%1:%2").arg(m.round).arg(m.stripName);
    // The change of strip name follows the stored round: 1 to 3 take the first name and 4 to 6 the
    // second. On the sheets, round 4 is therefore still North and round 5 is the first on South.
    QCOMPARE(strips.join(' '), QString("2:North 3:North 4:North 5:South 6:South 7:South"));
    QCOMPARE(DualStripName(3, "a", "b"), QString("a"));
    QCOMPARE(DualStripName(4, "a", "b"), QString("b"));
}

void TestDualScoresheets::titleDateAndReference() {
    const SheetDate tomorrow = ScoresheetDate(QDate(2025, 3, 14), true, QLocale(QLocale::English));
    QCOMPARE(tomorrow.longText, QString("Saturday, March 15, 2025"));
    QCOMPARE(tomorrow.shortText, QString("Sat, Mar 15, 2025"));
    // The step to the next day has to carry over the month and the year as well.
    QCOMPARE(ScoresheetDate(QDate(2025, 12, 31), true, QLocale(QLocale::English)).longText,
             QString("Thursday, January 1, 2026"));
    const DualScoresheetsData d =
        ReadDualScoresheets(Ctx().dbConn, 0, {3}, 0, Ctx().championshipYear, tomorrow);
    QCOMPARE(d.date.longText, tomorrow.longText);
    QCOMPARE(d.title, QString("2025 ZEVA Championships"));
    QCOMPARE(d.refLabel, QString("Ref #2025-"));
    QCOMPARE(d.matchups.size(), size_t(1));
    const DualMatchupSheet& m = d.matchups[0];
    QCOMPARE(m.refNum, QString("411"));
    // The barcode fields are compared with what the two functions give for the stored numbers 3, 0
    // and 0, not with digits taken from the printed reference.
    QCOMPARE(m.refNumBC, RefNumBarcodeText(3, 0, 0));
    QCOMPARE(m.barcode, RefNumSymbols(3, 0, 0));
    QCOMPARE(m.weaponName, QString("Men's Saber"));
}

void TestDualScoresheets::noDrawNoSheet() {
    // Group and subgroup 99 mark a fencer as not drawn. Group is an SQL keyword, hence the quotes.
    Ctx().dbConn.exec("UPDATE Roster SET \"Group\"=99, Subgroup=99 WHERE Weapon=0");
    QVERIFY(read({1, 2, 3}).matchups.empty());
    QVERIFY(ReadDualScoresheets(Ctx().dbConn, 4, {1}, std::nullopt, "2025", Day).matchups.empty());
}

void TestDualScoresheets::finalFourBeforeAndAfterSeeding() {
    auto& c = Ctx();
    const QDate day(2025, 3, 16);
    // Before seeding, each requested bout still yields a sheet with its title and blank places.
    QCOMPARE(sheets(ReadFinalFourScoresheets(c.dbConn, 0, {0, 1, 10, 11}, day)),
             QString("0:Semifinal A:/:/ 1:Semifinal B:/:/ 10:Gold Medal Bout:/:/ 11:Bronze Medal Bout:/:/"));
    finalfour::SaveSeeding(c.dbConn, 0, {1, 2, 3, 4});
    // Final-four sheets show the team name in capitals, unlike the dual sheets, which show it as
    // stored. The expected text below takes fencer n to be of team n.
    const auto team = [&](int t) {
        return c.dbConn.scalar("SELECT MediumTeamName FROM Teams WHERE Team=?", {t}).toString().toUpper();
    };
    const auto seeded = ReadFinalFourScoresheets(c.dbConn, 0, {0, 1, 10}, day);
    // Seeds 1 and 4 meet in semifinal A, seeds 3 and 2 in B with seed 3 on top. The gold medal
    // bout stays blank because seeding fills the semifinals only.
    QCOMPARE(sheets(seeded),
             QStringLiteral("0:Semifinal A:First1 Last1/%1:First4 Last4/%2 "
                            "1:Semifinal B:First3 Last3/%3:First2 Last2/%4 10:Gold Medal Bout:/:/")
                 .arg(team(1), team(4), team(3), team(2)));
    QVERIFY(seeded[0].known());
    QVERIFY(!seeded[2].known());
    QCOMPARE(seeded[0].weaponName, QString("Men's Saber"));
    // This date follows the system locale, so the expected text is computed instead of written
    // out.
    QCOMPARE(seeded[0].date, QLocale::system().toString(day, QLocale::LongFormat));
    // A stored bout whose fencer has no roster row still gets its sheet.
    c.dbConn.exec("INSERT INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, Score) "
                  "VALUES (0, 10, 1, 30, 99, '')");
    // Fencer 1 is found and printed on top, while the unknown fencer 30 leaves both his name and
    // his team blank.
    QCOMPARE(sheets(ReadFinalFourScoresheets(c.dbConn, 0, {10}, day)),
             QStringLiteral("10:Gold Medal Bout:First1 Last1/%1:/").arg(team(1)));
}

QTEST_GUILESS_MAIN(TestDualScoresheets)
#include "tst_dual_scoresheets.moc"
