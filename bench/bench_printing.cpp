// Timings of the print layer: the roster report of a full championship laid out and painted to PDF,
// a bout-table-sized grid fitted to a landscape page, and the printed results of a full championship
// (six weapons' individual results, the three team tables and the six bout tables).
#include "BenchSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/printing/CompleteRosters.h"
#include "core/printing/GridPrint.h"
#include "core/printing/ResultsReports.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {
// Every round fenced and every final four decided.
void openChampionship() {
    if (bench_support::fullChampionship(47)) Ctx().championshipYear = "2025";
}

standings::PrintChoice everything() {
    standings::PrintChoice plan;
    plan.teams = {true, true, true};
    plan.weapons = {true, true, true, true, true, true};
    plan.grid = true;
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
    const standings::Options o = standings::optionsFromContext(Ctx().dbConn);
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        (void)print::RunResultsPrint(Ctx().dbConn, everything(), o, runSettings(),
                                     [&](const print::Document& d) {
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
    const standings::Options o = standings::optionsFromContext(Ctx().dbConn);
    int jobs = 0;
    for (auto _ : state) {
        jobs = 0;
        (void)print::RunResultsPrint(
            Ctx().dbConn, everything(), o, runSettings(), [&](const print::Document& d) {
                return print::writePdf(
                    d, bench_support::folder()->filePath(QStringLiteral("job%1.pdf").arg(jobs++)));
            });
    }
    state.counters["jobs"] = jobs;
}
BENCHMARK(BM_ResultsRunToPdf)->Unit(benchmark::kMillisecond);

void BM_RosterLayout(benchmark::State& state) {
    openChampionship();
    for (auto _ : state)
        benchmark::DoNotOptimize(print::CompleteRosters(Ctx().dbConn, "2025", QImage()));
}
BENCHMARK(BM_RosterLayout)->Unit(benchmark::kMillisecond);

void BM_RosterToPdf(benchmark::State& state) {
    openChampionship();
    const print::Document doc = print::CompleteRosters(Ctx().dbConn, "2025", QImage());
    for (auto _ : state)
        print::writePdf(doc, bench_support::folder()->filePath("rosters.pdf"));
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
        print::writePdf(print::layoutGrid(g, o), bench_support::folder()->filePath("grid.pdf"));
}
BENCHMARK(BM_BoutTableGridToPdf)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarks<QGuiApplication>(argc, argv);
}
