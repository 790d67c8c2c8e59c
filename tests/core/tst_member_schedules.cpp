// Competitor and team schedules, and the lists of the member chooser.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/printing/MemberSchedules.h"
#include "core/setup/BoutOrder.h"

#include <QTest>

using namespace schedules;

namespace {

using testing_support::abbreviation;
using testing_support::conn;

QString fullName(int team) {
    return conn().scalar("SELECT FullTeamName FROM Teams WHERE Team = ?", {team}).toString();
}

// arg replaces both %1, so fencer 7 gives "First7 Last7". The chooser shows the same fencer as
// "Last7, First7".
QString name(int f) {
    return QStringLiteral("First%1 Last%1").arg(f);
}

// A drawn weapon with its bout order; the strips of rounds 5 to 7 are named "B" and the first name.
void drawnWeapon(int weapon, int schools = 24) {
    // The draw is seeded before the bout order is built. The update then makes StripName2 differ
    // from StripName, "B4" against "4", so a schedule that reads the wrong column for a round
    // shows up.
    testing_support::seedDrawnWeapon(weapon, schools);
    BuildBoutOrder(weapon);
    conn().exec("UPDATE StripNumbers SET StripName2 = 'B' || StripName WHERE Weapon = ?", {weapon});
}

// The opponents of a place in one round, from its bout order: BtOrder 1 to 5 are the first round,
// round r holds BtOrder 3r + 3 to 3r + 5. Fencer f sits on place f.
std::vector<Opponent> boutOrderOpponents(int weapon, int fencer, int round) {
    // Rounds count from 0 here. Round 0 needs its own case, since 3r + 3 would start it at 3 and
    // lose two bouts; round 1 is 6 to 8 and round 6 is 21 to 23, which makes 23 bouts in all.
    const int from = round == 0 ? 1 : 3 * round + 3;
    const int to = round == 0 ? 5 : 3 * round + 5;
    std::vector<Opponent> out;
    // Turns a place back into a fencer number: fencer 22 sits in group 7, subgroup 1, and 7 * 3 +
    // 1 = 22. The ORDER BY matters because callers compare the lists in sequence.
    auto q = conn().query("SELECT OpponentGroup * 3 + OpponentSubgroup FROM BoutOrder WHERE Weapon = ? AND "
                          "\"Group\" = ? AND Subgroup = ? AND BtOrder BETWEEN ? AND ? ORDER BY BtOrder",
                          {weapon, fencer / 3, fencer % 3, from, to});
    while (q.next()) {
        const int f = q.integer(0);
        // abbreviation takes a school, so passing the fencer number is right only with 24 schools,
        // where fencer f belongs to school f.
        out.push_back({abbreviation(f), name(f)});
    }
    return out;
}

// Keeps the order of the pages, so comparing the result checks the sorting as well as the
// selection. Weapon 3 with fencer 14 gives "314"; for weapon 0 the key is the fencer number alone.
QStringList pageKeys(const CompetitorSchedules& s) {
    QStringList keys;
    for (const CompetitorPage& p : s.pages)
        keys << QString::number(FencerKey(p.weapon, p.fencerNumber));
    return keys;
}

} // namespace

// The tests seed drawn weapons, build schedules or chooser lists from the database and compare
// them with fixed texts, counts or the BoutOrder table. Seeding deals fencers to schools in turn,
// so with 12 schools, school 2 holds fencers 2 and 14. Many expected values rest on this and on
// fencer f sitting on place f.
class tst_member_schedules : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() { m_dir = testing_support::freshChampionship(); }

    void competitorScheduleOfOneFencer_data() {
        QTest::addColumn<int>("fencer");
        QTest::addColumn<int>("mate1");
        QTest::addColumn<int>("mate2");
        QTest::addColumn<QStringList>("roundStrips");
        // Fencer 0 opens group 0, so his mates are 1 and 2. Rounds 5 to 7 must show the second
        // strip name, the one with the B.
        QTest::newRow("subgroup 0") << 0 << 1 << 2
                                    << QStringList{"Round #1, Strip #1",  "Round #2, Strip #1",
                                                   "Round #3, Strip #4",  "Round #4, Strip #1",
                                                   "Round #5, Strip #B4", "Round #6, Strip #B1",
                                                   "Round #7, Strip #B4"};
        // Fencer 22 is the middle one of group 7, so his mates lie on both sides of him, 21 before
        // 23.
        QTest::newRow("subgroup 1") << 22 << 21 << 23
                                    << QStringList{"Round #1, Strip #4",  "Round #2, Strip #2",
                                                   "Round #3, Strip #3",  "Round #4, Strip #1",
                                                   "Round #5, Strip #B1", "Round #6, Strip #B2",
                                                   "Round #7, Strip #B2"};
    }
    void competitorScheduleOfOneFencer() {
        QFETCH(int, fencer);
        QFETCH(int, mate1);
        QFETCH(int, mate2);
        QFETCH(QStringList, roundStrips);
        drawnWeapon(0);
        // AllMembers leaves the school open and the key alone picks the fencer.
        const CompetitorSchedules s =
            CompetitorSchedulesFor(conn(), {0}, {AllMembers, FencerKey(0, fencer)}, "2025");
        QCOMPARE(int(s.pages.size()), 1);
        const CompetitorPage& p = s.pages[0];
        QCOMPARE(p.fencerName, name(fencer));
        QCOMPARE(p.teamWeapon, fullName(fencer) + " - Men's Saber");
        QCOMPARE(p.groupMates[0], (Opponent{abbreviation(mate1), name(mate1)}));
        QCOMPARE(p.groupMates[1], (Opponent{abbreviation(mate2), name(mate2)}));
        QStringList strips;
        for (const CompetitorRound& r : p.rounds)
            strips << r.roundStrip;
        QCOMPARE(strips, roundStrips);
        for (const CompetitorRound& r : p.rounds) {
            QCOMPARE(int(r.opponents.size()), r.round == 0 ? 5 : 3);
            // Checked against the stored bout order, so the page must list opponents in the order
            // they are fenced.
            QCOMPARE(r.opponents, boutOrderOpponents(0, fencer, r.round));
        }
        QCOMPARE(s.title, QStringLiteral("2025 ZEVA Championships"));
    }

    void competitorSelection_data() {
        QTest::addColumn<std::vector<int>>("weapons");
        QTest::addColumn<int>("team");
        QTest::addColumn<int>("fencer");
        QTest::addColumn<QStringList>("keys");
        // Names sort as text, and the name comes before the weapon: both pages of Last14 precede
        // those of Last2.
        QTest::newRow("one school") << std::vector<int>{0, 3} << 2 << AllMembers
                                    << QStringList{"14", "314", "2",
                                                   "302"}; // by last name: Last14 before Last2
        QTest::newRow("one school, one weapon")
            << std::vector<int>{3} << 2 << AllMembers << QStringList{"314", "302"};
        // Key 307 is fencer 7 of weapon 3, who is neither in weapon 0 nor in school 2; the
        // fencer's key overrides both other choices.
        QTest::newRow("one fencer, whatever the weapons")
            << std::vector<int>{0} << 2 << 307 << QStringList{"307"};
    }
    void competitorSelection() {
        QFETCH(std::vector<int>, weapons);
        QFETCH(int, team);
        QFETCH(int, fencer);
        QFETCH(QStringList, keys);
        // Both weapons are drawn for every row, so a row that asks for one shows that the other is
        // left out.
        drawnWeapon(0, 12);
        drawnWeapon(3, 12);
        QCOMPARE(pageKeys(CompetitorSchedulesFor(conn(), weapons, {team, fencer}, "2025")), keys);
    }

    void allFencersOrderedBySchoolThenName() {
        drawnWeapon(0);
        // An empty selection means all schools and all fencers.
        const CompetitorSchedules s = CompetitorSchedulesFor(conn(), {0}, {}, "2025");
        QCOMPARE(int(s.pages.size()), 24);
        for (size_t i = 1; i < s.pages.size(); ++i)
            QVERIFY(QString::compare(fullName(s.pages[i - 1].team), fullName(s.pages[i].team),
                                     Qt::CaseInsensitive) <= 0);
    }

    // A fencer out of the draw gets no page, nor do the others of a group that is not filled.
    void noPageWithoutDraw() {
        drawnWeapon(0);
        // Fencer 5 sits in group 1 with 3 and 4, so all three lose their page and 24 - 3 = 21
        // remain.
        conn().exec("UPDATE Roster SET \"Group\" = 99, Subgroup = 99 WHERE Weapon = 0 AND FencerNumber = 5");
        const QStringList keys = pageKeys(CompetitorSchedulesFor(conn(), {0}, {}, "2025"));
        QCOMPARE(keys.size(), 21);
        for (const char* f : {"3", "4", "5"})
            QVERIFY(!keys.contains(f));
        // Asking for the undrawn fencer by key gives no page either.
        QVERIFY(!hasFencers(CompetitorSchedulesFor(conn(), {0}, {AllMembers, 5}, "2025")));
        conn().exec("UPDATE Roster SET \"Group\" = 99, Subgroup = 99 WHERE Weapon = 0");
        QVERIFY(!hasFencers(CompetitorSchedulesFor(conn(), {0}, {}, "2025")));
    }

    void teamScheduleStripsPerRound() {
        drawnWeapon(0, 12);
        drawnWeapon(3, 12);
        // Fencer 12 sits in group 4, so group 0, where fencer 0 sits, stays complete.
        conn().exec("UPDATE Roster SET \"Group\" = 99, Subgroup = 99 WHERE Weapon = 3 AND FencerNumber = 12");
        const TeamSchedules s = TeamSchedulesFor(conn(), {0, 3}, 0, "2025");
        QCOMPARE(int(s.pages.size()), 1);
        const TeamPage& p = s.pages[0];
        QCOMPARE(p.fullTeamName, fullName(0));
        QCOMPARE(int(p.weapons.size()), 2);
        QCOMPARE(p.weapons[0].weaponName, QStringLiteral("Men's Saber"));
        QCOMPARE(p.weapons[1].weaponName, QStringLiteral("Women's Saber"));
        // School 0 holds fencers 0 and 12; the undrawn women's 12 is not listed.
        QCOMPARE(int(p.weapons[0].fencers.size()), 2);
        QCOMPARE(p.weapons[0].fencers[0].fencerName, name(0));
        QCOMPARE(p.weapons[0].fencers[1].fencerName, name(12));
        QCOMPARE(int(p.weapons[1].fencers.size()), 1);
        // The same strips as fencer 0 has in the competitor schedule, in the team page's shorter
        // wording.
        const std::array<QString, 7> fencer0{"Strip 1",  "Strip 1",  "Strip 4", "Strip 1",
                                             "Strip B4", "Strip B1", "Strip B4"};
        QCOMPARE(p.weapons[0].fencers[0].strips, fencer0);
        // Women's saber: strip names 1 to 4 again (the seed names count the blades).
        QCOMPARE(p.weapons[1].fencers[0].strips[0], QStringLiteral("Strip 1"));
        QVERIFY(s.landscape);
        QVERIFY(hasFencers(s));
    }

    void teamSchedulesOfAllSchools() {
        drawnWeapon(0, 12);
        const TeamSchedules s = TeamSchedulesFor(conn(), {0}, AllMembers, "2025");
        QCOMPARE(int(s.pages.size()), 12);
        for (size_t i = 1; i < s.pages.size(); ++i)
            QVERIFY(QString::compare(s.pages[i - 1].fullTeamName, s.pages[i].fullTeamName,
                                     Qt::CaseInsensitive) <= 0);
        // Weapon 1 was never seeded, so there is no page at all. After the update below only
        // hasFencers is checked, which is false whether or not pages exist.
        QVERIFY(TeamSchedulesFor(conn(), {1}, AllMembers, "2025").pages.empty());
        conn().exec("UPDATE Roster SET \"Group\" = 99, Subgroup = 99");
        QVERIFY(!hasFencers(TeamSchedulesFor(conn(), {0}, AllMembers, "2025")));
    }

    void chooserLists() {
        drawnWeapon(0, 2);
        drawnWeapon(3, 2);
        // School 5 now has a single fencer, and in weapon 3 alone, so it may appear only when that
        // weapon is among those chosen.
        conn().exec("UPDATE Roster SET Team = 5 WHERE Weapon = 3 AND FencerNumber = 7");
        const auto schools = SchoolChoices(conn(), {0});
        // The entry for all teams plus schools 0 and 1; adding weapon 3 brings in school 5 and
        // makes 4.
        QCOMPARE(int(schools.size()), 3);
        QCOMPARE(schools[0], (ChoiceItem{"ALL TEAMS...", AllMembers}));
        QList<int> keys;
        for (const ChoiceItem& i : schools)
            keys << i.key;
        QVERIFY(keys.contains(0) && keys.contains(1) && !keys.contains(5));
        QCOMPARE(int(SchoolChoices(conn(), {0, 3}).size()), 4);
        const auto fencers = FencerChoices(conn(), {0, 3}, 5);
        QCOMPARE(int(fencers.size()), 2);
        QCOMPARE(fencers[0], (ChoiceItem{"ALL FENCERS...", AllMembers}));
        QCOMPARE(fencers[1], (ChoiceItem{"Last7, First7", 307}));
        // The list comes out in ascending order, whatever the order given.
        QCOMPARE(WeaponList({3, 0, 1}), QStringLiteral("0,1,3"));
    }
};

QTEST_GUILESS_MAIN(tst_member_schedules)
#include "tst_member_schedules.moc"
