// Team tables: places and magic numbers, the three kinds, bouts left and the extra victories.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/results/Standings.h"

#include <QTest>

using namespace standings;

namespace {
using testing_support::conn;
// Forces the rule that decides whether extra victories count. Of the values used here, only rule 1
// adds them.
Options options(int wdRule = 0) {
    Options o = optionsFromContext(conn());
    o.wdRule = wdRule;
    return o;
}
// Finds a school by number, because ranking moves the rows. The pointer leads into t.rows, so it
// holds only while that table lives and its rows are not moved. A school without a row gives
// nullptr.
const TeamRow* rowOf(const TeamTable& t, int team) {
    for (const auto& r : t.rows)
        if (r.team == team) return &r;
    return nullptr;
}
} // namespace

class tst_standings_teams : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::freshChampionship();
        // Names the schools T0, T1 and so on, so expected texts can be written from the team
        // number.
        conn().exec("UPDATE Teams SET FullTeamName = 'T' || Team");
    }

    void ranking_data() {
        QTest::addColumn<QStringList>("schools"); // name total left
        QTest::addColumn<QStringList>("ranked");  // place|school
        // The number in brackets is total + left - leader's total + 1, and (e) replaces it when
        // the result is below 1. B: 38 + 5 - 40 + 1 = 4. C: 30 + 6 - 40 + 1 = -3, so C can no
        // longer draw level.
        QTest::newRow("leader, magic, eliminated")
            << QStringList{"C 30 6", "A 40 0", "B 38 5"} << QStringList{"1|A", "2|B (4)", "3|C (e)"};
        // Schools with equal totals share a place whatever they have left, and the next place
        // counts them all: three at 2T, then 5. B can reach 39, which gives 0 and so (e), while D
        // gets 30 + 20 - 40 + 1 = 11.
        QTest::newRow("three level below the leader")
            << QStringList{"A 40 0", "B 30 9", "C 30 0", "D 30 20", "E 10 0"}
            << QStringList{"1|A", "2T|B (e)", "2T|C (e)", "2T|D (11)", "5|E (e)"};
        // The first row carries no number even when it is tied. Names decide the order within a
        // tie, so A comes before B although B was entered first.
        QTest::newRow("level with the leader")
            << QStringList{"B 20 3", "A 20 0", "C 19 1"} << QStringList{"1T|A", "1T|B (4)", "3|C (1)"};
        // Sorting by character code would put the small b after C.
        QTest::newRow("case does not decide the order")
            << QStringList{"b 5 0", "A 5 0", "C 5 0"} << QStringList{"1T|A", "1T|b (1)", "1T|C (1)"};
        // The text " 3 2" splits into an empty name, 3 and 2, so the number in brackets follows a
        // blank name.
        QTest::newRow("a school without a name")
            << QStringList{"A 5 0", " 3 2"} << QStringList{"1|A", "2| (1)"};
        QTest::newRow("nobody") << QStringList{} << QStringList{};
    }
    void ranking() {
        QFETCH(QStringList, schools);
        QFETCH(QStringList, ranked);
        TeamTable t;
        int team = 0;
        for (const QString& s : schools) {
            const QStringList f = s.split(' ');
            TeamRow r;
            r.team = team++;
            // name stays plain, while ranking puts the number in brackets into school. Keeping
            // them apart lets a second ranking build the same text instead of adding a second
            // bracket.
            r.name = r.school = f[0];
            r.totalNumber = f[1].toInt();
            r.total = f[1];
            r.left = f[2];
            t.rows.push_back(r);
        }
        RankTeamGrid(t);
        QStringList got;
        for (const auto& r : t.rows)
            got << r.place + "|" + r.school;
        QCOMPARE(got, ranked);
        RankTeamGrid(t); // ranking again after an edit gives the same texts
        QStringList again;
        for (const auto& r : t.rows)
            again << r.place + "|" + r.school;
        QCOMPARE(again, ranked);
    }

    // Schools 0 to 3 each have six fencers in weapon 0 (men's saber) and weapon 3 (women's saber).
    void kindsCaptionsAndLeftBouts() {
        testing_support::seedDrawnWeapon(0, 4);
        testing_support::seedDrawnWeapon(3, 4);
        // The two weapons are fenced to different depths, so a table that mixed up men's and
        // women's bouts would show wrong figures for bouts left.
        testing_support::fenceRounds(0, 0);
        testing_support::fenceRounds(3, 1);
        const auto all = ShowTeams(conn(), 0, options());
        const auto men = ShowTeams(conn(), 1, options());
        const auto women = ShowTeams(conn(), 2, options());
        QCOMPARE(all.reportName, QString("Teams"));
        QCOMPARE(men.reportName, QString("Men's Teams"));
        QCOMPARE(women.reportName, QString("Women's Teams"));
        QCOMPARE(int(all.rows.size()), 4);
        int wins0 = 0, wins3 = 0;
        for (const auto& r : all.rows) {
            const TeamRow* m = rowOf(men, r.team);
            const TeamRow* w = rowOf(women, r.team);
            // Both rows must exist before the pointers are used below.
            QVERIFY(m && w);
            // The table of all schools has to equal the men's and women's tables added together,
            // school by school.
            QCOMPARE(r.totalNumber, m->totalNumber + w->totalNumber);
            QCOMPARE(r.total, QString::number(r.totalNumber));
            QCOMPARE(r.weapon[0], m->weapon[0]);
            QCOMPARE(r.weapon[3], w->weapon[3]);
            QVERIFY(m->weapon[3].isEmpty());
            QVERIFY(w->weapon[0].isEmpty());
            // Nobody is drawn in weapon 1, so its cell stays empty and does not show a zero.
            QVERIFY(r.weapon[1].isEmpty());
            // Six fencers, each with 23 opponents: 5 fenced in weapon 0, 5 + 3 in weapon 3.
            QCOMPARE(m->left, QString::number(6 * 18));
            QCOMPARE(w->left, QString::number(6 * 15));
            QCOMPARE(r.left, QString::number(6 * 18 + 6 * 15));
            wins0 += m->totalNumber;
            wins3 += w->totalNumber;
        }
        // Every bout gives one victory: 24 fencers with 5 bouts each make 24 * 5 / 2 = 60, and 3
        // more bouts each add 24 * 3 / 2 = 36.
        QCOMPARE(wins0, 60);
        QCOMPARE(wins3, 60 + 36);
        QVERIFY(!all.showXtra);
    }

    void leftBoutsSkipExcludedAndInjured() {
        testing_support::seedDrawnWeapon(0, 2); // school 0 the even fencers, school 1 the odd ones
        testing_support::storeBout(0, 0, 1);
        // Fencer 2 belongs to school 0 and fencer 3 to school 1, so each school drops from 12 to
        // 11 counting fencers and the two stay comparable.
        conn().exec("UPDATE Roster SET Excluded = -1 WHERE Weapon = 0 AND FencerNumber = 2");
        conn().exec("UPDATE Roster SET Injury = -1 WHERE Weapon = 0 AND FencerNumber = 3");
        const auto t = ShowTeams(conn(), 0, options());
        // 22 fencers count, each against 21 others; fencer 0 and 1 have fenced one of them.
        QCOMPARE(rowOf(t, 0)->left, QString::number(11 * 21 - 1));
        QCOMPARE(rowOf(t, 1)->left, QString::number(11 * 21 - 1));
        QCOMPARE(rowOf(t, 0)->school, QString("T0"));
        // School 0 leads with one victory. School 1 has none and 230 bouts left: 0 + 230 - 1 + 1 =
        // 230.
        QCOMPARE(rowOf(t, 1)->school, QString("T1 (%1)").arg(0 + 11 * 21 - 1 + 1 - 1));
    }

    void extras_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("xtra");
        QTest::newRow("rule 1, all schools: Extras") << 1 << 0 << 1;
        QTest::newRow("rule 1, men: MExtras") << 1 << 1 << 2;
        QTest::newRow("rule 1, women: WExtras") << 1 << 2 << 4;
        QTest::newRow("rule 0: none") << 0 << 1 << 0;
        QTest::newRow("rule 2: none") << 2 << 0 << 0;
    }
    void extras() {
        QFETCH(int, rule);
        QFETCH(int, kind);
        QFETCH(int, xtra);
        testing_support::seedDrawnWeapon(0, 4);
        testing_support::seedDrawnWeapon(3, 4);
        testing_support::storeBout(0, 0, 1);
        testing_support::storeBout(3, 0, 1);
        // The three columns hold different values, so reading the wrong one cannot give the
        // expected number.
        conn().exec("UPDATE Teams SET Extras = 1, MExtras = 2, WExtras = 4 WHERE Team = 1");
        const auto t = ShowTeams(conn(), kind, options(rule));
        QCOMPARE(t.showXtra, rule == 1);
        const TeamRow* r = rowOf(t, 1);
        QVERIFY(r);
        QCOMPARE(r->xtra, xtra);
        QCOMPARE(r->loadedExtras, xtra);
        // Fencer 1 belongs to school 1 and lost both bouts, so the school's total is its extras
        // alone.
        QCOMPARE(r->totalNumber, xtra);
        QCOMPARE(r->total, QString::number(xtra));
        // Fencer 0 won one bout in each weapon: two victories in the table of all schools, one in
        // the men's or the women's table.
        QCOMPARE(rowOf(t, 0)->totalNumber, kind == 0 ? 2 : 1);
    }

    void emptyExtrasAndEmptyNames() {
        testing_support::seedDrawnWeapon(0, 4);
        testing_support::seedDrawnWeapon(3, 4);
        // Fencers 2 and 6 both belong to school 2, so it has one victory in weapon 0 and two in
        // weapon 3.
        testing_support::storeBout(0, 2, 1);
        testing_support::storeBout(3, 2, 1);
        testing_support::storeBout(3, 6, 5);
        // Rule 1 adds the extras, so the NULL must count as 0 and must not spoil the sum 1 + 2 =
        // 3.
        conn().exec("UPDATE Teams SET Extras = NULL, FullTeamName = '' WHERE Team = 2");
        const auto t = ShowTeams(conn(), 0, options(1));
        int rowsOf2 = 0;
        for (const auto& r : t.rows)
            rowsOf2 += r.team == 2;
        // An empty name must neither drop the school nor split its weapons over several rows.
        QCOMPARE(rowsOf2, 1);
        QCOMPARE(rowOf(t, 2)->totalNumber, 3);
        QCOMPARE(rowOf(t, 2)->xtra, 0);
        QCOMPARE(rowOf(t, 2)->place, QString("1"));
        QCOMPARE(rowOf(t, 2)->weapon[0], QString("1"));
        QCOMPARE(rowOf(t, 2)->weapon[3], QString("2"));
    }

    void writeExtras() {
        testing_support::seedDrawnWeapon(0, 4);
        testing_support::storeBout(0, 0, 1);
        // The second argument is the kind of table and picks the column: 1 writes MExtras, 2
        // WExtras, 0 Extras. Three different values show that no write touches another column.
        WriteExtras(conn(), 1, 3, 7);
        WriteExtras(conn(), 2, 3, 8);
        WriteExtras(conn(), 0, 3, 9);
        auto q = conn().query("SELECT Extras, MExtras, WExtras FROM Teams WHERE Team = 3");
        QVERIFY(q.next());
        QCOMPARE(q.integer(0), 9);
        QCOMPARE(q.integer(1), 7);
        QCOMPARE(q.integer(2), 8);
        // 256 is one more than a byte holds, and the write throws instead of storing it.
        QVERIFY_THROWS_EXCEPTION(db::Error, WriteExtras(conn(), 0, 3, 256));
    }

    void parseExtras_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value"); // -1 refused
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks") << " 7 " << 7;
        // 12 is the largest number accepted. Larger ones are refused even where they would fit the
        // byte column.
        QTest::newRow("12") << "12" << 12;
        QTest::newRow("13") << "13" << -1;
        QTest::newRow("255") << "255" << -1;
        QTest::newRow("256") << "256" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("fraction") << "2.5" << -1;
        QTest::newRow("plus") << "+2" << -1;
        QTest::newRow("letters") << "abc" << -1;
        // Unicode counts this character as a digit, but only 0 to 9 are accepted.
        QTest::newRow("arabic digit") << QString::fromUtf8("\u0663") << -1;
        QTest::newRow("huge") << "99999999999999" << -1;
    }
    void parseExtras() {
        QFETCH(QString, text);
        QFETCH(int, value);
        // -1 can stand for a refusal because no accepted text gives a negative number.
        QCOMPARE(ParseExtras(text).value_or(-1), value);
    }

    void editedExtrasRankAgain() {
        TeamTable t;
        for (int i = 0; i < 2; ++i) {
            TeamRow r;
            r.team = i;
            r.name = QStringLiteral("T%1").arg(i);
            r.weapon[0] = i == 0 ? "5" : "3";
            r.weapon[4] = "1";
            // Works out the total from the weapon texts and the extras, with empty weapons adding
            // nothing: 5 + 1 = 6 for T0 and 3 + 1 = 4 for T1.
            SetRowExtras(r, 0);
            r.left = "0";
            t.rows.push_back(r);
        }
        RankTeamGrid(t);
        QCOMPARE(t.rows[0].name, QString("T0"));
        // Three extras lift T1 to 7, past the 6 of T0. Ranking then swaps the rows, so index 0
        // means another school afterwards. T0 gets 6 + 0 - 7 + 1 = 0 and is marked (e).
        SetRowExtras(t.rows[1], 3);
        RankTeamGrid(t);
        QCOMPARE(t.rows[0].name, QString("T1"));
        QCOMPARE(t.rows[0].total, QString("7"));
        QCOMPARE(t.rows[1].school, QString("T0 (e)"));
    }

    void workbookWeapon() {
        testing_support::seedDrawnWeapon(0, 4);
        testing_support::seedDrawnWeapon(2, 4);
        testing_support::storeBout(0, 0, 1);
        testing_support::storeBout(2, 0, 1); // not counted: weapon 2 comes from the workbook
        Options o = options(1);
        o.weaponOverride[2] = true;
        o.overrideList = "2";
        // School 0 has two entries, which add up to 4 + 3 = 7. School 3 has no bout in the
        // database, and its row takes its name from the sheet.
        o.workbookTeams[2] = {{0, 2, 4, "T0"}, {0, 2, 3, "T0"}, {3, 2, 2, "Sheet three"}};
        conn().exec("UPDATE Teams SET MExtras = 5 WHERE Team = 3");
        const auto t = ShowTeams(conn(), 1, o);
        QCOMPARE(rowOf(t, 0)->weapon[2], QString("7"));
        QCOMPARE(rowOf(t, 0)->weapon[0], QString("1"));
        // 7 from the workbook and 1 from the database weapon. The bout stored for weapon 2 would
        // have made it 9.
        QCOMPARE(rowOf(t, 0)->totalNumber, 8);
        QCOMPARE(rowOf(t, 3)->name, QString("Sheet three"));
        QCOMPARE(rowOf(t, 3)->xtra, 5);
        // 2 victories from the sheet and 5 men's extras: stored extras also reach a school known
        // from the workbook.
        QCOMPARE(rowOf(t, 3)->totalNumber, 7);
        // The women's table reads no men's sheet.
        QVERIFY(ShowTeams(conn(), 2, o).rows.empty());
    }
};

QTEST_GUILESS_MAIN(tst_standings_teams)
#include "tst_standings_teams.moc"
