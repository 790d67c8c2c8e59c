// Timings of the print layer: the roster report of a full championship laid out and painted to PDF,
// a bout-table-sized grid fitted to a landscape page, and the printed results of a full championship
// (six weapons' individual results, the three team tables and the six bout tables).
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "core/printing/CompleteRosters.h"
#include "core/printing/GridPrint.h"
#include "core/printing/ResultsReports.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {
std::unique_ptr<QTemporaryDir> g_dir;

void openChampionship() {
    if (g_dir) return;
    testing_support::initTestEnvironment();
    g_dir = testing_support::makeTempDir();
    testing_support::createAndOpen(g_dir->filePath("ZEVA2025.mdb"));
    auto& c = Ctx().DbConn;
    // Every round fenced and every final four decided.
    for (int w = 0; w < 6; ++w) {
        testing_support::seedDrawnWeapon(w, 47);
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
    Ctx().ChampionshipYear = "2025";
}

print::ResultsRunPlan everything() {
    print::ResultsRunPlan plan;
    plan.teams = {true, true, true};
    plan.weapons = {0, 1, 2, 3, 4, 5};
    plan.grids = true;
    return plan;
}

print::ResultsReportSettings runSettings() {
    print::ResultsReportSettings s;
    s.year = "2025";
    s.legalNotice = LegalNotice();
    s.footerFileName = "ZEVA2025";
    return s;
}

// The run's data steps and layouts alone: the scratch refills and the fifteen documents.
void BM_ResultsRunLayout(benchmark::State& state) {
    openChampionship();
    const standings::Options o = standings::optionsFromContext(Ctx().DbConn);
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        print::RunResultsPrint(Ctx().DbConn, everything(), o, runSettings(), [&](const print::Document& d) {
            pages += int(d.pages.size());
            return true;
        });
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ResultsRunLayout)->Unit(benchmark::kMillisecond);

// The whole run as the operator waits for it: laid out and painted into fifteen PDF files.
void BM_ResultsRunToPdf(benchmark::State& state) {
    openChampionship();
    const standings::Options o = standings::optionsFromContext(Ctx().DbConn);
    int jobs = 0;
    for (auto _ : state) {
        jobs = 0;
        print::RunResultsPrint(Ctx().DbConn, everything(), o, runSettings(), [&](const print::Document& d) {
            return print::writePdf(d, g_dir->filePath(QStringLiteral("job%1.pdf").arg(jobs++)));
        });
    }
    state.counters["jobs"] = jobs;
}
BENCHMARK(BM_ResultsRunToPdf)->Unit(benchmark::kMillisecond);

void BM_RosterLayout(benchmark::State& state) {
    openChampionship();
    for (auto _ : state)
        benchmark::DoNotOptimize(print::CompleteRosters(Ctx().DbConn, "2025", QImage()));
}
BENCHMARK(BM_RosterLayout)->Unit(benchmark::kMillisecond);

void BM_RosterToPdf(benchmark::State& state) {
    openChampionship();
    const print::Document doc = print::CompleteRosters(Ctx().DbConn, "2025", QImage());
    for (auto _ : state)
        print::writePdf(doc, g_dir->filePath("rosters.pdf"));
}
BENCHMARK(BM_RosterToPdf)->Unit(benchmark::kMillisecond);

void BM_BoutTableGridToPdf(benchmark::State& state) {
    openChampionship();
    print::Grid g(26, 34);
    for (int r = 0; r < 26; ++r)
        for (int c = 0; c < 34; ++c)
            g.setText(r, c, QStringLiteral("V%1").arg((r + c) % 6));
    print::GridPrintOptions o;
    o.header = print::boutTableHeaderCode("2025", "Men's Saber", "Standings After Round 3");
    o.footer = print::systemFooterCode(LegalNotice());
    o.page.orientation = QPageLayout::Landscape;
    o.fitToPage = true;
    for (auto _ : state)
        print::writePdf(print::layoutGrid(g, o), g_dir->filePath("grid.pdf"));
}
BENCHMARK(BM_BoutTableGridToPdf)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv); // fonts need a GUI application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_dir.reset();
    return 0;
}
