// The standings of a full championship: six weapons with all seven rounds and a fenced final four.
#include "BenchSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/results/Standings.h"
#include "gui/results/frmShowResults.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
void fullChampionship() {
    bench_support::fullChampionship(12);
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
    const QString ranking = standings::RankingStatement(2);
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
            db::Statement q = c.query(standings::TeamVictoriesStatement(weapons, 2));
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
