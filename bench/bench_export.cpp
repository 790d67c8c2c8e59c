// The automatic export after a save on a full championship: a dual save with the page of all six
// weapons with pool grids, against the save alone and against the standings the page needs alone.
#include "BenchSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/publish/ExportRun.h"
#include "core/publish/StandingsProviders.h"
#include "core/results/Standings.h"
#include "gui/app/ChildWindows.h"
#include "gui/entry/frmEnterDual.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {
void fullChampionship() {
    if (!bench_support::fullChampionship(12)) return;
    Ctx().genderDownload = 0;
    ChildWindows::installDefaults();
}

// Round 1's first strip set of weapon 0 saved again, as the operator saves a corrected dual.
void dualSaves(benchmark::State& state, bool autoDownload) {
    fullChampionship();
    Ctx().autoDownload = autoDownload;
    Ctx().curWeapon = 0;
    Ctx().curRound = 1;
    frmEnterDual w(nullptr);
    const char* scores[] = {"5-3", "2-5", "3-1", "4-5", "5-0", "1-5", "5-4", "0-5", "5-2"};
    bench_support::timeDualSaves(state, w, scores);
    Ctx().autoDownload = false;
    if (autoDownload && !QFileInfo::exists(bench_support::folder()->filePath("ZEVA2025.HTML")))
        state.SkipWithError("no page");
}
} // namespace

static void BM_DualSave(benchmark::State& state) {
    dualSaves(state, false);
}
BENCHMARK(BM_DualSave)->Unit(benchmark::kMillisecond);

static void BM_DualSaveWithAutomaticExport(benchmark::State& state) {
    dualSaves(state, true);
}
BENCHMARK(BM_DualSaveWithAutomaticExport)->Unit(benchmark::kMillisecond);

// What the page asks of the standings service: six weapons and the combined team table.
static void BM_StandingsOfThePage(benchmark::State& state) {
    fullChampionship();
    auto& c = Ctx().dbConn;
    for (auto _ : state) {
        standings::Options o = standings::optionsFromContext(c);
        publish::LoadOverrideWorkbookInto(c, o, c.path());
        size_t rows = 0;
        for (int w = 0; w < 6; ++w)
            rows += standings::ShowIndividual(c, w, o).rows.size();
        rows += standings::ShowTeams(c, 0, o).rows.size();
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_StandingsOfThePage)->Unit(benchmark::kMillisecond);

// The export alone: standings, bout tables, lines and the file.
static void BM_AutomaticExportAlone(benchmark::State& state) {
    fullChampionship();
    auto& c = Ctx().dbConn;
    const auto context = publish::ExportContextFromCtx();
    for (auto _ : state) {
        const auto r = publish::RunExport(c, {"HTMLG", 0, false}, context,
                                          publish::LoadingStandingsProviders(c, c.path(), nullptr));
        if (!r) state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_AutomaticExportAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench_support::runBenchmarks<QApplication>(argc, argv);
}
