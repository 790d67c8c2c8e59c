// The automatic export after a save on a full championship: a dual save with the page of all six
// weapons with pool grids, against the save alone and against the standings the page needs alone.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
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
std::unique_ptr<QTemporaryDir> g_dir;

// Six weapons of 24 drawn fencers, all seven rounds fenced and a decided final four.
void fullChampionship() {
    if (g_dir) return;
    testing_support::initTestEnvironment();
    g_dir = testing_support::makeTempDir();
    testing_support::createAndOpen(g_dir->filePath("ZEVA2025.mdb"));
    auto& c = Ctx().DbConn;
    for (int w = 0; w < 6; ++w) {
        testing_support::seedDrawnWeapon(w, 12);
        testing_support::fenceRounds(w);
        finalfour::SaveSeeding(c, w, {0, 1, 2, 3});
        c.exec("UPDATE FinalFour SET Winner = TopFencer, Score = '15-9' WHERE Weapon = ? AND Bout IN (0, 1)",
               {w});
        c.exec("INSERT INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, Score) VALUES "
               "(?, 10, 0, 2, 2, '15-14'), (?, 11, 3, 1, 1, '15-10')",
               {w, w});
    }
    Ctx().BronzeBout = true;
    Ctx().WDRule = 2;
    Ctx().GenderDownload = 0;
    ChildWindows::installDefaults();
}

// Round 1's first strip set of weapon 0 saved again, as the operator saves a corrected dual.
void dualSaves(benchmark::State& state, bool autoDownload) {
    fullChampionship();
    Ctx().AutoDownload = autoDownload;
    Ctx().CurWeapon = 0;
    Ctx().CurRound = 1;
    frmEnterDual w(nullptr);
    const char* scores[] = {"5-3", "2-5", "3-1", "4-5", "5-0", "1-5", "5-4", "0-5", "5-2"};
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
    Ctx().AutoDownload = false;
    if (autoDownload && !QFileInfo::exists(g_dir->filePath("ZEVA2025.HTML"))) state.SkipWithError("no page");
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
    auto& c = Ctx().DbConn;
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
    auto& c = Ctx().DbConn;
    const auto context = publish::ExportContextFromCtx();
    for (auto _ : state) {
        const auto r = publish::RunExport(c, {"HTMLG", 0, false}, context,
                                          publish::LoadingStandingsProviders(c, c.path(), nullptr));
        if (!r.written) state.SkipWithError("export failed");
    }
}
BENCHMARK(BM_AutomaticExportAlone)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Ctx().DbConn.close();
    g_dir.reset();
    return 0;
}
