// Timings of the print layer: the roster report of a full championship laid out and painted to PDF,
// and a bout-table-sized grid fitted to a landscape page.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/printing/CompleteRosters.h"
#include "core/printing/GridPrint.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {
std::unique_ptr<QTemporaryDir> g_dir;

void openChampionship() {
    if (g_dir) return;
    testing_support::initTestEnvironment();
    g_dir = testing_support::makeTempDir();
    testing_support::createAndOpen(g_dir->filePath("ZEVA2025.mdb"));
    for (int w = 0; w < 6; ++w)
        testing_support::seedDrawnWeapon(w, 47);
}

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
