// One save of a whole first-round pool: 30 deletes and 30 inserts in one transaction.
#include "BenchSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/PoolGrid.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

// The rows are built once before the loop, so each pass times only SavePoolResults, with the same
// rows.
static void BM_SavePool(benchmark::State& state) {
    auto dir = testing_support::makeTempDir();
    testing_support::createAndOpen(dir->filePath("ZEVA2025.mdb"));
    testing_support::seedDrawnWeapon(0);
    LoadedPool pool = LoadPoolData(Ctx().dbConn, 0, 0);
    for (int r = 0; r < PoolSize; ++r)
        for (int c = r + 1; c < PoolSize; ++c) {
            // The fencer of the lower index wins with 5: r = 1 and c = 4 give "5" at [1][4] and
            // "0" at [4][1].
            pool.cells.text[r][c] = "5";
            pool.cells.text[c][r] = QString::number((r + c) % 5);
        }
    // The wins are derived from the texts, so this has to follow the filling and precede
    // BuildPoolSaveRows, which reads the cells.
    pool.cells.win = ComputePoolTotalsOf(pool.cells).win;
    const PoolSaveRows rows = BuildPoolSaveRows(pool.positions, pool.cells);
    for (auto _ : state)
        SavePoolResults(Ctx().dbConn, 0, rows);
    // A bout has one insert row per fencer: 30 rows make 15 bouts.
    state.counters["bouts"] = double(rows.inserts.size() / 2);
    // Closed before dir goes out of scope and removes the folder with the file.
    Ctx().dbConn.close();
}
BENCHMARK(BM_SavePool)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench_support::runBenchmarks<QCoreApplication>(argc, argv);
}
