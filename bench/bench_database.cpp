// Creating a new championship file and opening an existing one.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/database/ChampionshipFile.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

static void BM_CreateNewDatabase(benchmark::State& state) {
    auto dir = testing_support::makeTempDir();
    const QString path = dir->filePath("ZEVA2025.mdb");
    for (auto _ : state)
        CreateChampionshipFile(path);
}
BENCHMARK(BM_CreateNewDatabase)->Unit(benchmark::kMillisecond);

static void BM_OpenExistingDatabase(benchmark::State& state) {
    auto dir = testing_support::makeTempDir();
    const QString path = dir->filePath("ZEVA2025.mdb");
    CreateChampionshipFile(path);
    for (auto _ : state) {
        if (!OpenChampionshipFile(path)) state.SkipWithError("open failed");
        Ctx().DbConn.close();
    }
}
BENCHMARK(BM_OpenExistingDatabase)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing_support::initTestEnvironment();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
