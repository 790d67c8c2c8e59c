// The standings of a full championship: six weapons with all seven rounds and a fenced final four.
#include "BenchSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/results/Standings.h"
#include "gui/results/frmShowResults.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {
void fullChampionship() {
    bench_support::fullChampionship(12);
}

// A fencer's results joined with the opponent's row of the same bout, so a bout counts only when
// both rows are stored; RO1 is the opponent's roster row.
const char* const BoutJoins =
    "FROM Results AS R "
    "INNER JOIN Results AS RE1 ON RE1.Weapon = R.Weapon AND RE1.FencerNumber = R.Opponent "
    "AND RE1.Opponent = R.FencerNumber "
    "INNER JOIN Roster ON Roster.Weapon = R.Weapon AND Roster.FencerNumber = R.FencerNumber "
    "INNER JOIN Teams ON Teams.Team = Roster.Team "
    "INNER JOIN Roster AS RO1 ON RO1.Weapon = RE1.Weapon AND RO1.FencerNumber = RE1.FencerNumber ";

// Under the rules that erase results against an injured fencer, only the injured fencer keeps them.
QString injuryClause(int wdRule) {
    return (wdRule & 2) ? QStringLiteral("AND (RO1.Injury = 0 OR Roster.Injury <> 0) ") : QString();
}

QString weaponList(const std::vector<int>& weapons) {
    QStringList l;
    for (int w : weapons)
        l << QString::number(w);
    l << QStringLiteral("999"); // keeps the list valid when it is empty
    return l.join(',');
}

// The grouped statements that rank a weapon's fencers and count the schools' victories in the database:
// the floor the engine's sums in memory are measured against.
QString rankingStatement(int wdRule) {
    return QStringLiteral(
               "SELECT -SUM(R.Victory) AS V, (-1.0 * SUM(R.Victory)) / max(COUNT(R.Victory), 1) AS VPct, "
               "COUNT(R.Victory) AS Bouts, ifnull(SUM(R.Touches), 0) AS TS, ifnull(SUM(RE1.Touches), 0) AS "
               "TR, "
               "Roster.LName AS LName, Roster.FName AS FName, Roster.ExcludedButCount AS ExcludedButCount, "
               "Roster.FencerNumber AS FencerNumber, Roster.\"Group\" AS G, Roster.Subgroup AS Subgroup, "
               "Roster.Advanced AS Advanced, Teams.MediumTeamName AS MediumTeamName, "
               "Roster.HTMLName AS HTMLName %1"
               "WHERE R.Weapon = ? AND Roster.Excluded = 0 AND RO1.Excluded = 0 %2"
               "GROUP BY Roster.FencerNumber "
               "ORDER BY Roster.Advanced, V DESC, VPct DESC, TS - TR DESC, TS DESC, "
               "Roster.LName COLLATE NOCASE, Roster.FName COLLATE NOCASE, Roster.FencerNumber")
        .arg(QLatin1String(BoutJoins), injuryClause(wdRule));
}

QString teamVictoriesStatement(const std::vector<int>& weapons, int wdRule) {
    return QStringLiteral(
               "SELECT Teams.Team AS Team, Teams.FullTeamName AS FullTeamName, R.Weapon AS Weapon, "
               "-SUM(R.Victory) AS V, Roster.Injury <> 0 AS Injured, ifnull(Teams.Extras, 0) AS Extras, "
               "ifnull(Teams.MExtras, 0) AS MExtras, ifnull(Teams.WExtras, 0) AS WExtras %1"
               "WHERE R.Weapon IN (%2) %3AND Roster.Excluded = 0 AND RO1.Excluded = 0 "
               "GROUP BY Teams.Team, R.Weapon, Roster.FencerNumber ORDER BY Teams.Team")
        .arg(QLatin1String(BoutJoins), weaponList(weapons), injuryClause(wdRule));
}
} // namespace

static void BM_AllStandings(benchmark::State& state) {
    fullChampionship();
    auto& c = Ctx().dbConn;
    const standings::Options o = standings::optionsFromContext(c);
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int w = 0; w < 6; ++w)
            rows += standings::ShowIndividual(c, w, o).rows.size();
        for (int k = 0; k < 3; ++k)
            rows += standings::ShowTeams(c, k, o).rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_AllStandings)->Unit(benchmark::kMillisecond);

// The grouped statements that rank, stepped to their end, without anything around them.
static void BM_RankingStatementsAlone(benchmark::State& state) {
    fullChampionship();
    auto& c = Ctx().dbConn;
    const QString ranking = rankingStatement(2);
    const std::vector<std::vector<int>> kinds{{0, 1, 2, 3, 4, 5}, {0, 1, 2}, {3, 4, 5}};
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (int w = 0; w < 6; ++w) {
            db::Statement q = c.query(ranking, {w});
            while (q.next())
                ++rows;
        }
        for (const auto& weapons : kinds) {
            db::Statement q = c.query(teamVictoriesStatement(weapons, 2));
            while (q.next())
                ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_RankingStatementsAlone)->Unit(benchmark::kMillisecond);

// What the operator waits for: the window built and its first weapon shown.
static void BM_OpenResultsWindow(benchmark::State& state) {
    fullChampionship();
    Ctx().curWeapon = 0;
    for (auto _ : state) {
        frmShowResults w(nullptr);
        w.Form_Activate();
        benchmark::DoNotOptimize(w.individual().rows.size());
    }
}
BENCHMARK(BM_OpenResultsWindow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench_support::runBenchmarks<QApplication>(argc, argv);
}
