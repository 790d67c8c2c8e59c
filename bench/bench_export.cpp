// The automatic export after a save: the page with pool grids of all six weapons of a full
// championship, against one dual save and against one weapon's bout table.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/publish/ExportRun.h"
#include "core/results/BoutTable.h"
#include "gui/entry/frmEnterDual.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

// Six weapons of 24 drawn fencers, every bout of every weapon fenced.
std::unique_ptr<QTemporaryDir> fullChampionship() {
    testing_support::initTestEnvironment();
    auto dir = testing_support::makeTempDir();
    testing_support::createAndOpen(dir->filePath("ZEVA2025.mdb"));
    auto& conn = Ctx().DbConn;
    for (int w = 0; w < 6; ++w)
        testing_support::seedDrawnWeapon(w);
    db::Transaction t(conn);
    for (int w = 0; w < 6; ++w)
        for (int a = 0; a < 24; ++a)
            for (int b = a + 1; b < 24; ++b) {
                const bool aWins = (a + b) % 2 == 0;
                conn.exec(
                    "INSERT INTO Results (Weapon,FencerNumber,Opponent,Victory,Touches) VALUES (?,?,?,?,?)",
                    {w, a, b, db::yesNo(aWins), aWins ? 5 : (a + b) % 5});
                conn.exec(
                    "INSERT INTO Results (Weapon,FencerNumber,Opponent,Victory,Touches) VALUES (?,?,?,?,?)",
                    {w, b, a, db::yesNo(!aWins), aWins ? (a + b) % 5 : 5});
            }
    t.commit();
    return dir;
}

// Standings as the service gives them: 24 rows per weapon (their computation is not measured here).
standings::IndividualStandings stubStandings(int w) {
    standings::IndividualStandings s;
    s.weapon = w;
    s.ReportName = "Weapon";
    s.RoundStatus = "Final Pool Standings";
    for (int f = 0; f < 24; ++f) {
        standings::IndividualRow r;
        r.Place = QString::number(f + 1);
        r.Name = QStringLiteral("First%1 Last%1").arg(f);
        r.HTMLName = r.Name;
        r.School = "School";
        r.FencerNumber = QString::number(f);
        r.V = "11";
        r.Pct = 0.5;
        s.rows.push_back(r);
    }
    return s;
}

} // namespace

static void BM_DualSave(benchmark::State& state) {
    auto dir = fullChampionship();
    Ctx().DbConn.exec("DELETE FROM Results WHERE Weapon = 0");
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
    Ctx().DbConn.close();
}
BENCHMARK(BM_DualSave)->Unit(benchmark::kMillisecond);

static void BM_BoutTableOneWeapon(benchmark::State& state) {
    auto dir = fullChampionship();
    const auto st = stubStandings(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(bouttable::FillGrid(Ctx().DbConn, 0, true, st, false));
    Ctx().DbConn.close();
}
BENCHMARK(BM_BoutTableOneWeapon)->Unit(benchmark::kMillisecond);

static void BM_AutomaticExportSixWeaponsWithGrids(benchmark::State& state) {
    auto dir = fullChampionship();
    publish::ExportProviders providers;
    providers.individual = stubStandings;
    providers.teams = [] { return standings::TeamTable{}; };
    const auto context = publish::ExportContextFromCtx();
    for (auto _ : state) {
        const auto r = publish::RunExport(Ctx().DbConn, {"HTMLG", 0, false}, context, providers);
        if (!r.written) state.SkipWithError("export failed");
    }
    Ctx().DbConn.close();
}
BENCHMARK(BM_AutomaticExportSixWeaponsWithGrids)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
