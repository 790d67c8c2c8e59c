// One dual save: the nine bouts the window shows, written to Results and committed.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "gui/entry/frmEnterDual.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>

static void BM_DualSaveNineBouts(benchmark::State& state) {
    testing_support::initTestEnvironment();
    auto dir = testing_support::makeTempDir();
    testing_support::createAndOpen(dir->filePath("ZEVA2025.mdb"));
    testing_support::seedDrawnWeapon(0);
    Ctx().CurRound = 1;
    frmEnterDual w(nullptr);
    const char* scores[] = {"5-3", "2-5", "3-3", "4-4", "5-0", "1-5", "5-4", "0-0", "5-2"};
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 9; ++i) {
            w.Score[i]->setText(scores[i]);
            w.lVictoryL[i]->setVisible(i % 2 == 0);
            w.lVictoryR[i]->setVisible(i % 2 == 1);
        }
        state.ResumeTiming();
        if (!w.bSave_Click()) state.SkipWithError("save failed");
    }
    state.counters["rows"] = Ctx().DbConn.scalar("SELECT COUNT(*) FROM Results").toDouble();
}
BENCHMARK(BM_DualSaveNineBouts)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
