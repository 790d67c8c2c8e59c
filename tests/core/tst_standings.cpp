// Individual standings: the ranking order and ties, the injury rules, the round status and corrections.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/results/Standings.h"

#include <QTest>

using namespace standings;

namespace {
using testing_support::conn;
using testing_support::setFlag;
// Takes the last name before the first name, the reverse of how the standings print them. The
// update goes straight to the table, so the next standings must pick the new name up from there.
void rename(int w, int f, const QString& last, const QString& first) {
    conn().exec("UPDATE Roster SET LName = ?, FName = ? WHERE Weapon = ? AND FencerNumber = ?",
                {last, first, w, f});
}
// The injury rule is set on a copy of the context's options, so a test can go through several
// rules without storing one in the championship.
Options options(int wdRule = 0) {
    Options o = optionsFromContext(conn());
    o.wdRule = wdRule;
    return o;
}
// Packs a row into one string: place, name, school, victories/bouts, percentage, touches scored,
// touches received, indicator. All eight values go into a single arg() call, which fills the
// markers in one pass, so a percent sign inside a name could not be taken for a marker.
QString describe(const IndividualRow& r) {
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(r.place, r.name, r.school, r.vb, r.pctText(), QString::number(r.ts), QString::number(r.tr),
             r.ind);
}
// Returns a pointer into s.rows, so the standings must outlive it; the tests keep them in a named
// local for that reason. Null means that the fencer has no row, which is how the tests check an
// exclusion. The number is compared as text because the row holds it as text.
const IndividualRow* rowOf(const IndividualStandings& s, int fencer) {
    for (const auto& r : s.rows)
        if (r.fencerNumber == QString::number(fencer)) return &r;
    return nullptr;
}
} // namespace

// Qt Test calls init() before each test function and before each row of its data table, so bouts,
// flags and names never carry over from one case to the next.
class tst_standings : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::drawnChampionship(0);
        // Gives the schools predictable names, S0, S1 and so on. In weapon 0 a fencer's number
        // equals his team's, so fencer 3 is expected with school S3.
        conn().exec("UPDATE Teams SET MediumTeamName = 'S' || Team");
    }

    // Victories rank first: 2/3 at 0.667 stands above 1/1 at 1.000. Percentage comes next, then
    // the indicator. Rows equal in all of these share a place marked T, and the next place skips
    // the shared ones: two at 2T are followed by 4, three at 6T by 9.
    void orderAndTies() {
        using testing_support::storeBout;
        // 0, 1 and 2 beat each other in a circle: one victory in two bouts each, 8 touches both ways.
        storeBout(0, 0, 1, 5, 3);
        storeBout(0, 1, 2, 5, 3);
        storeBout(0, 2, 0, 5, 3);
        storeBout(0, 3, 6, 5, 0); // 3: two of three, 0.667
        storeBout(0, 3, 7, 5, 0);
        storeBout(0, 8, 3, 5, 0);
        storeBout(0, 9, 10, 5, 4); // 9 and 11: equal victories, indicator +1 against +5
        storeBout(0, 11, 12, 5, 0);
        // If this bout counted, fencer 0 would stand at 1/3 with 8 touches against 13 and drop out
        // of the three-way tie.
        storeBout(0, 13, 0, 5, 0); // against an excluded fencer: counts for nobody
        storeBout(0, 14, 15, 5, 2);
        // Excluded removes the fencer and his bouts. ExcludedButCount keeps his row and place but
        // hides name and school, and his opponent 15 keeps the 0/1 from their bout.
        setFlag(0, 13, "Excluded");
        setFlag(0, 14, "ExcludedButCount");
        // Fencers 6, 7 and 12 all lost 0:5, so the name alone orders them. The mixed case shows
        // that the comparison ignores it: adams, then baker and Baker, which the first names Amy
        // and Zed separate.
        rename(0, 6, "baker", "Amy");
        rename(0, 7, "Baker", "Zed");
        rename(0, 12, "adams", "Bob");
        const IndividualStandings s = ShowIndividual(conn(), 0, options());
        QStringList got;
        for (const auto& r : s.rows)
            got << describe(r);
        // The lists are compared as a whole, so the sequence is checked as well as the text. Names
        // sort as text, not by number, which puts Last11 before Last8. Fencers without a bout,
        // such as 4 and 5, have no row.
        const QStringList expected{
            "1|First3 Last3|S3|2/3|0.667|10|5|+5",   "2T|First11 Last11|S11|1/1|1.000|5|0|+5",
            "2T|First8 Last8|S8|1/1|1.000|5|0|+5",   "4|FENCER EXCLUDED||1/1|1.000|5|2|+3",
            "5|First9 Last9|S9|1/1|1.000|5|4|+1",    "6T|First0 Last0|S0|1/2|0.500|8|8|+0",
            "6T|First1 Last1|S1|1/2|0.500|8|8|+0",   "6T|First2 Last2|S2|1/2|0.500|8|8|+0",
            "9|First10 Last10|S10|0/1|0.000|4|5|-1", "10|First15 Last15|S15|0/1|0.000|2|5|-3",
            "11T|Bob adams|S12|0/1|0.000|0|5|-5",    "11T|Amy baker|S6|0/1|0.000|0|5|-5",
            "11T|Zed Baker|S7|0/1|0.000|0|5|-5",
        };
        QCOMPARE(got, expected);
        // The row of the fencer who is excluded but counts still carries his real name in
        // htmlName; just the displayed name is replaced.
        QCOMPARE(rowOf(s, 14)->htmlName, QString("Last14, First14"));
        // The grid row is independent of the place: fencer 3 leads the standings and still has
        // grid row 3.
        QCOMPARE(rowOf(s, 3)->gridRow, 3);
        QVERIFY(!rowOf(s, 13));
        QCOMPARE(s.reportName, QString("Men's Saber"));
        QVERIFY(!s.hasFinalFour);
    }

    void htmlNameFallsBackToTheName() {
        // Both fencers need a bout, because a fencer without one gets no row and rowOf would
        // return null to the checks below.
        testing_support::storeBout(0, 0, 1);
        conn().exec(
            "UPDATE Roster SET HTMLName = NULL, FName = ' Ann ' WHERE Weapon = 0 AND FencerNumber = 0");
        // The padding checks that a stored HTML name is trimmed. The blanks around Ann above check
        // the same for a name put together from its two parts.
        conn().exec("UPDATE Roster SET HTMLName = '  Last1, First1  ' WHERE Weapon = 0 AND FencerNumber = 1");
        const IndividualStandings s = ShowIndividual(conn(), 0, options());
        QCOMPARE(rowOf(s, 0)->htmlName, QString("Ann Last0"));
        QCOMPARE(rowOf(s, 0)->name, QString("Ann Last0"));
        QCOMPARE(rowOf(s, 1)->htmlName, QString("Last1, First1"));
    }

    // The columns hold what each rule gives for one fixed set of bouts. Under rule 2 an injured
    // fencer's victories count for his school less two, but not below zero: 5 becomes 3 and 1
    // becomes 0. Rules 2, 3 and 6 also take the bout against him away from his opponent, so fencer
    // 6 falls from 2/2 to 1/1.
    void injuryRules_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("opponentVB"); // fencer 6, who beat the injured fencer 0
        QTest::addColumn<int>("team0");          // the injured fencer's school: 5 victories
        QTest::addColumn<int>("team6");
        QTest::addColumn<int>("team7"); // the school of an injured fencer with 1 victory
        QTest::newRow("0 all stand") << 0 << "2/2" << 5 << 2 << 1;
        QTest::newRow("1 all stand, extras") << 1 << "2/2" << 5 << 2 << 1;
        QTest::newRow("2 minus two") << 2 << "1/1" << 3 << 1 << 0;
        QTest::newRow("3 erase, count for team") << 3 << "1/1" << 5 << 1 << 1;
        QTest::newRow("6 erase, not for team") << 6 << "1/1" << 0 << 1 << 0;
    }
    void injuryRules() {
        QFETCH(int, rule);
        QFETCH(QString, opponentVB);
        QFETCH(int, team0);
        QFETCH(int, team6);
        QFETCH(int, team7);
        using testing_support::storeBout;
        // Five victories at 5:0 and the loss to fencer 6 give the injured fencer 5/6. The 5
        // touches he received all come from that loss.
        for (int f = 1; f <= 5; ++f)
            storeBout(0, 0, f, 5, 0);
        storeBout(0, 6, 0, 5, 2);
        // This bout has no injured fencer in it, so it counts under each of the rules and leaves
        // fencer 6 with a row in all cases.
        storeBout(0, 6, 9, 5, 1);
        storeBout(0, 7, 8, 5, 4);
        setFlag(0, 0, "Injury");
        setFlag(0, 7, "Injury");
        const IndividualStandings s = ShowIndividual(conn(), 0, options(rule));
        QCOMPARE(rowOf(s, 6)->vb, opponentVB);
        QCOMPARE(rowOf(s, 0)->vb, QString("5/6")); // the injured fencer keeps all his bouts
        QCOMPARE(rowOf(s, 0)->tr, 5);
        // Each fencer of weapon 0 is his own school (team = fencer number).
        const auto points = ReadSchoolPoints(conn(), {0, 1, 2}, rule);
        // value_or(-1) keeps a missing value apart from a real zero: under rule 6 the school must
        // have 0 points, not none. Weapon 1 has no bouts, and there the value must be missing.
        QCOMPARE(points.at(0).weapon[0].value_or(-1), team0);
        QCOMPARE(points.at(6).weapon[0].value_or(-1), team6);
        QCOMPARE(points.at(7).weapon[0].value_or(-1), team7);
        QVERIFY(!points.at(0).weapon[1]);
        const TeamTable t = ShowTeams(conn(), 1, options(rule));
        // The -1 for a team without a row cannot match an expected total, since these are all zero
        // or more. As just weapon 0 was fenced, the team table must show the same numbers as the
        // points read above.
        auto total = [&](int team) {
            for (const auto& r : t.rows)
                if (r.team == team) return r.totalNumber;
            return -1;
        };
        QCOMPARE(total(0), team0);
        QCOMPARE(total(6), team6);
        QCOMPARE(total(7), team7);
    }

    // Tests the rule as plain arithmetic, without bouts. Two victories under rule 2 are the border
    // case, 2 - 2 = 0, and the row with a fencer who is not injured shows that the deduction
    // depends on the injury and not on the rule alone.
    void teamVictories_data() {
        QTest::addColumn<int>("victories");
        QTest::addColumn<bool>("injured");
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("points");
        QTest::newRow("rule 2, five") << 5 << true << 2 << 3;
        QTest::newRow("rule 2, one") << 1 << true << 2 << 0;
        QTest::newRow("rule 2, two") << 2 << true << 2 << 0;
        QTest::newRow("rule 2, not injured") << 1 << false << 2 << 1;
        QTest::newRow("rule 3") << 5 << true << 3 << 5;
        QTest::newRow("rule 6") << 5 << true << 6 << 0;
        QTest::newRow("rule 1") << 5 << true << 1 << 5;
    }
    void teamVictories() {
        QFETCH(int, victories);
        QFETCH(bool, injured);
        QFETCH(int, rule);
        QFETCH(int, points);
        QCOMPARE(TeamVictories(victories, injured, rule), points);
    }

    void roundStatus_data() {
        QTest::addColumn<QString>(
            "rounds"); // per round: F all, S all but skipped fencers', M S less one, E none, n bouts
        QTest::addColumn<QList<int>>("excluded");
        QTest::addColumn<QList<int>>("injured");
        QTest::addColumn<int>("injuredFenced"); // bouts the injured fencer fenced before he withdrew
        QTest::addColumn<QString>("status");
        using L = QList<int>;
        QTest::newRow("no data") << "" << L{} << L{} << 0 << "NO DATA AVAILABLE";
        QTest::newRow("first round partly") << "10" << L{} << L{} << 0 << "Standings During Round 1";
        QTest::newRow("first round") << "F" << L{} << L{} << 0 << "Standings After Round 1";
        QTest::newRow("round 4 at 20 of 36") << "F F F 20" << L{} << L{} << 0 << "Standings During Round 4";
        QTest::newRow("round 4 complete") << "F F F F" << L{} << L{} << 0 << "Standings After Round 4";
        QTest::newRow("all seven") << "F F F F F F F" << L{} << L{} << 0 << "Final Pool Standings";
        // A gap stops the count: with round 3 empty the status stays at round 2, although round 4
        // is complete.
        QTest::newRow("empty round in the middle")
            << "F F E F" << L{} << L{} << 0 << "Standings After Round 2";
        // The bouts an excluded or injured fencer leaves unfenced do not hold a round open. The
        // rows with M take away one more bout, between two fencers who are still in, and the round
        // must then be reported as still going on.
        QTest::newRow("one excluded, 55 and 33") << "S S" << L{0} << L{} << 0 << "Standings After Round 2";
        QTest::newRow("one excluded, one missing") << "S M" << L{0} << L{} << 0 << "Standings During Round 2";
        QTest::newRow("two excluded in one pool") << "S" << L{0, 1} << L{} << 0 << "Standings After Round 1";
        QTest::newRow("two excluded in one pool, one missing")
            << "M" << L{0, 1} << L{} << 0 << "Standings During Round 1";
        QTest::newRow("injured after two bouts") << "S" << L{} << L{0} << 2 << "Standings After Round 1";
        QTest::newRow("injured after two bouts, one missing")
            << "M" << L{} << L{0} << 2 << "Standings During Round 1";
        QTest::newRow("excluded and injured, all seven")
            << "S S S S S S S" << L{5} << L{20} << 0 << "Final Pool Standings";
    }
    // Turns the tokens into stored bouts, one token per round, and compares the status both from
    // RoundStatus directly and from the field in the individual standings, which must agree.
    void roundStatus() {
        QFETCH(QString, rounds);
        QFETCH(QList<int>, excluded);
        QFETCH(QList<int>, injured);
        QFETCH(int, injuredFenced);
        QFETCH(QString, status);
        for (int f : excluded)
            setFlag(0, f, "Excluded");
        for (int f : injured)
            setFlag(0, f, "Injury");
        auto skipped = [&](int f) { return excluded.contains(f) || injured.contains(f); };
        db::Transaction write(conn()); // one write for the whole fixture
        // With SkipEmptyParts an empty string gives no tokens, so the "no data" case stores
        // nothing.
        const QStringList tokens = rounds.split(' ', Qt::SkipEmptyParts);
        for (int r = 0; r < tokens.size(); ++r) {
            const QString t = tokens[r];
            auto pairs = testing_support::scheduledPairs(0, r);
            std::vector<std::pair<int, int>> fence;
            if (t == "F") fence = pairs;
            // toInt() gives 0 for the letters, so this branch takes numbers alone: "20" stores the
            // first 20 scheduled bouts. The number must not exceed the bouts of the round, or the
            // range would run past the end.
            if (t.toInt() > 0) fence.assign(pairs.begin(), pairs.begin() + t.toInt());
            if (t == "S" || t == "M") {
                // Counted anew in each round, so injuredFenced is a limit per round and not for
                // the whole fixture.
                int kept = 0;
                for (auto p : pairs) {
                    const bool injuredBout = injured.contains(p.first) || injured.contains(p.second);
                    // Looks at the opponent of the injured fencer: a bout against another skipped
                    // fencer is never stored. Just the first entry of the injured list is
                    // considered, so a data row may name one injured fencer at most.
                    if (injuredBout && !skipped(p.first == injured.value(0) ? p.second : p.first) &&
                        kept < injuredFenced) {
                        fence.push_back(p);
                        ++kept;
                    } else if (!skipped(p.first) && !skipped(p.second)) {
                        fence.push_back(p);
                    }
                }
                if (t == "M") {
                    // Searches from the back for a bout between two fencers who are still in,
                    // because a missing bout of a skipped fencer would not leave the round
                    // incomplete. The iterator steps back before it is read, as end() has no
                    // element, and the loop ends right after erase, which invalidates it.
                    for (auto it = fence.end(); it != fence.begin();) {
                        --it;
                        if (!skipped(it->first) && !skipped(it->second)) {
                            fence.erase(it);
                            break;
                        }
                    }
                }
            }
            for (auto [a, b] : fence)
                testing_support::storeBout(0, a, b);
        }
        write.commit();
        QCOMPARE(RoundStatus(conn(), 0), status);
        QCOMPARE(ShowIndividual(conn(), 0, options()).roundStatus, status);
    }

    // Follows one set of bouts through a correction, an exclusion and its withdrawal, computing
    // the standings afresh at each step on the same open championship.
    void correctionsFlowThrough() {
        using testing_support::storeBout;
        storeBout(0, 0, 1, 5, 2);
        storeBout(0, 0, 2, 5, 1);
        storeBout(0, 1, 2, 5, 4);
        auto top = [&] { return ShowIndividual(conn(), 0, options()).rows.front().name; };
        auto teamTotal = [&](int team) {
            for (const auto& r : ShowTeams(conn(), 0, options()).rows)
                if (r.team == team) return r.totalNumber;
            return -1;
        };
        QCOMPARE(top(), QString("First0 Last0"));
        QCOMPARE(teamTotal(1), 1);
        // Storing the pair the other way round replaces the earlier bout and does not add a second
        // one: fencer 1 goes from 1/2 to 2/2, not to 2/3.
        storeBout(0, 1, 0, 5, 3); // the bout is corrected: 1 won it
        QCOMPARE(top(), QString("First1 Last1"));
        QCOMPARE(teamTotal(1), 2);
        setFlag(0, 1, "Excluded");
        IndividualStandings s = ShowIndividual(conn(), 0, options());
        QVERIFY(!rowOf(s, 1));
        QCOMPARE(rowOf(s, 0)->vb, QString("1/1"));
        QCOMPARE(rowOf(s, 2)->vb, QString("0/1"));
        // Fencer 1 is the school's one fencer with bouts, so his exclusion takes the school out of
        // the table altogether and teamTotal finds no row.
        QCOMPARE(teamTotal(1), -1);
        // Withdrawing the flag brings back 2/2 and 1/2 without storing a bout again, so an
        // exclusion leaves the results themselves in place.
        setFlag(0, 1, "Excluded", false);
        s = ShowIndividual(conn(), 0, options());
        QCOMPARE(rowOf(s, 1)->vb, QString("2/2"));
        QCOMPARE(rowOf(s, 0)->vb, QString("1/2"));
        QCOMPARE(teamTotal(1), 2);
    }

    void workbookWeapon() {
        testing_support::storeBout(0, 0, 1);
        Options o = options();
        o.weaponOverride[0] = true;
        o.overrideList = "0";
        // The helper leaves the indicator unset. The signs expected below, such as +4 from 9 - 5,
        // come from the touches.
        auto row = [](const char* pl, const char* last, int v, double pct, int ts, int tr, bool excluded) {
            WorkbookStandingRow r;
            r.pl = pl;
            r.lName = last;
            r.fName = "F";
            r.v = v;
            r.bouts = 4;
            r.vPct = pct;
            r.ts = ts;
            r.tr = tr;
            r.excluded = excluded;
            r.mediumTeamName = "Sch";
            return r;
        };
        // The rows are handed over out of order. The places are kept as written, and within 2T the
        // indicator decides: D with +1 comes before B with +0. X is excluded and gets no row in
        // spite of the best figures.
        o.workbookStandings[0] = {row("3", "C", 1, 0.25, 5, 9, false), row("1", "A", 3, 0.75, 9, 5, false),
                                  row("2T", "B", 2, 0.5, 8, 8, false), row("2T", "D", 2, 0.5, 9, 8, false),
                                  row("", "X", 4, 1.0, 9, 0, true)};
        const IndividualStandings s = ShowIndividual(conn(), 0, o);
        QVERIFY(s.fromWorkbook);
        // Rows from a workbook carry no round, so the status names none, and their fencer number
        // stays empty, as the trailing colons below show.
        QCOMPARE(s.roundStatus, QString("Pool Standings"));
        QStringList got;
        for (const auto& r : s.rows)
            got << r.place + ":" + r.name + ":" + r.ind + ":" + r.fencerNumber;
        QCOMPARE(got, QStringList({"1:F A:+4:", "2T:F D:+1:", "2T:F B:+0:", "3:F C:-4:"}));
        // Without the workbook's rows the marked weapon is computed from the database.
        o.workbookStandings.clear();
        // The weapon is still marked as overridden here; without rows for it, the bout stored at
        // the start is what the standings are computed from.
        QVERIFY(!ShowIndividual(conn(), 0, o).fromWorkbook);
    }
};

// A core application without a GUI is enough, as nothing in these tests lays out a printed page.
QTEST_GUILESS_MAIN(tst_standings)
#include "tst_standings.moc"
