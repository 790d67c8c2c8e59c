// Creating a new championship file and opening an existing one.
#include "BenchSupport.h"
#include "TestSupport.h"
#include "core/app/OpenChampionship.h"
#include "core/app/ZEVAMain.h"
#include "core/database/ChampionshipFile.h"
#include "core/setup/BoutOrder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <tuple>

// Times creating a championship file, opening one and checking one; fullChampionship() prepares
// the file for the benchmarks on full data. Each benchmark works in its own temporary folder and
// prepares before its loop, so that work is untimed. The library may call a benchmark function
// several times to settle its iteration count, and the preparation then runs again. Opening goes
// through the shared connection in Ctx(), while the two checks use local ones.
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
        if (!OpenChampionship(path)) state.SkipWithError("open failed");
        // Closing is part of the timed pass, and lets the next pass start from a closed
        // connection.
        Ctx().dbConn.close();
    }
}
BENCHMARK(BM_OpenExistingDatabase)->Unit(benchmark::kMillisecond);

// A championship with every bout entered: six weapons drawn with their bout orders, and each of the
// 276 pairs of a weapon's 24 fencers fenced once (the first round's pools and the six dual rounds).
static QString fullChampionship(QTemporaryDir& dir) {
    const QString path = dir.filePath("ZEVA2025.mdb");
    testing_support::resetState();
    testing_support::createAndOpen(path);
    auto& conn = Ctx().dbConn;
    for (int w = 0; w < 6; ++w) {
        testing_support::seedDrawnWeapon(w);
        BuildBoutOrder(w);
        // One transaction per weapon commits its 552 rows together instead of one by one.
        db::Transaction t(conn);
        db::Statement ins = conn.prepare(
            "INSERT INTO Results (Weapon,FencerNumber,Opponent,Victory,Touches) VALUES (?,?,?,?,?)");
        // Each pair is stored from both sides. The lower number wins with 5 touches, the loser
        // gets 0 to 4: 3 against 9 gives (3, 9, won, 5) and (9, 3, lost, 12 % 5 = 2).
        for (int a = 0; a < 24; ++a)
            for (int b = a + 1; b < 24; ++b)
                for (const auto& [f, o, won, touches] :
                     {std::tuple(a, b, true, 5), std::tuple(b, a, false, (a + b) % 5)}) {
                    // The statement is reused for every row, so it is reset before new values are
                    // bound.
                    ins.reset();
                    ins.bindAll({w, f, o, db::yesNo(won), touches});
                    ins.exec();
                }
        t.commit();
    }
    // The benchmarks reopen the file by its path, so the shared connection releases it first.
    conn.close();
    return path;
}

static void BM_QuickCheckFullChampionship(benchmark::State& state) {
    auto dir = testing_support::makeTempDir();
    const QString path = fullChampionship(*dir);
    db::Connection conn;
    // Opened once, outside the loop: later passes check over a connection already in use.
    conn.open(path);
    for (auto _ : state)
        if (!QuickCheckFailure(conn).isEmpty()) state.SkipWithError("quick check failed");
    state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024.0;
}
BENCHMARK(BM_QuickCheckFullChampionship)->Unit(benchmark::kMillisecond);

static void BM_IntegrityCheckFullChampionship(benchmark::State& state) {
    auto dir = testing_support::makeTempDir();
    const QString path = fullChampionship(*dir);
    for (auto _ : state) {
        // Each open starts with a cold connection, as the opening's check does.
        db::Connection conn;
        conn.open(path);
        if (!IntegrityCheckFailure(conn).isEmpty()) state.SkipWithError("integrity check failed");
    }
    state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024.0;
}
BENCHMARK(BM_IntegrityCheckFullChampionship)->Unit(benchmark::kMillisecond);

static void BM_OpenFullChampionship(benchmark::State& state) {
    auto dir = testing_support::makeTempDir();
    const QString path = fullChampionship(*dir);
    for (auto _ : state) {
        if (!OpenChampionship(path)) state.SkipWithError("open failed");
        Ctx().dbConn.close();
    }
}
BENCHMARK(BM_OpenFullChampionship)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return bench_support::runBenchmarks<QCoreApplication>(argc, argv);
}
