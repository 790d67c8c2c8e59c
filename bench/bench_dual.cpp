// One dual save: the nine bouts the window shows, written to Results and committed.
#include "BenchSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "gui/entry/frmEnterDual.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>

// The round is set before the window is built. Only bSave_Click is timed; timeDualSaves types the
// scores with the timer paused.
static void BM_DualSaveNineBouts(benchmark::State& state) {
    testing_support::initTestEnvironment();
    auto dir = testing_support::makeTempDir();
    testing_support::createAndOpen(dir->filePath("ZEVA2025.mdb"));
    testing_support::seedDrawnWeapon(0);
    Ctx().curRound = 1;
    frmEnterDual w(nullptr);
    // Victory comes from the labels timeDualSaves shows, not from the touches, so ties can stand
    // here: "3-3" at index 2 goes to the left fencer, "4-4" at index 3 to the right.
    const char* scores[] = {"5-3", "2-5", "3-3", "4-4", "5-0", "1-5", "5-4", "0-0", "5-2"};
    bench_support::timeDualSaves(state, w, scores);
    state.counters["rows"] = Ctx().dbConn.scalar("SELECT COUNT(*) FROM Results").toDouble();
}
BENCHMARK(BM_DualSaveNineBouts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench_support::runBenchmarks<QApplication>(argc, argv);
}
