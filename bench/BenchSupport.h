// What the benchmark programs share: one championship folder per program, the full championship
// several of them time, and the program's main.
#pragma once

#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace bench_support {

// The program's championship folder; empty until openChampionship() made it.
inline std::unique_ptr<QTemporaryDir>& folder() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// Makes the folder with a new ZEVA2025.mdb open as the current database, once per program: the
// benchmarks of a program share it. False when it was already open.
inline bool openChampionship() {
    if (folder()) return false;
    testing_support::initTestEnvironment();
    folder() = testing_support::makeTempDir();
    testing_support::createAndOpen(folder()->filePath("ZEVA2025.mdb"));
    return true;
}

// Six weapons of 24 drawn fencers from `schools` schools, all seven rounds fenced and every final four
// decided with its bronze bout. False when the championship was already open.
inline bool fullChampionship(int schools) {
    if (!openChampionship()) return false;
    auto& c = Ctx().dbConn;
    for (int w = 0; w < 6; ++w) {
        testing_support::seedDrawnWeapon(w, schools);
        testing_support::fenceRounds(w);
        finalfour::SaveSeeding(c, w, {0, 1, 2, 3});
        c.exec("UPDATE FinalFour SET Winner = TopFencer, Score = '15-9' WHERE Weapon = ? AND Bout IN (0, 1)",
               {w});
        c.exec("INSERT INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, Score) VALUES "
               "(?, 10, 0, 2, 2, '15-14'), (?, 11, 3, 1, 1, '15-10')",
               {w, w});
    }
    Ctx().bronzeBout = true;
    Ctx().wdRule = 2;
    return true;
}

// Times saves of a dual window with the nine scores given, the left fencer winning the even bouts:
// the scores are typed again, untimed, before each save.
template <class DualWindow>
void timeDualSaves(benchmark::State& state, DualWindow& w, const char* const (&scores)[9]) {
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
}

// The program's main: runs the benchmarks under App (offscreen, so no display is needed) with the
// test settings, then closes the database before its folder goes.
template <class App> int runBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    testing_support::initTestEnvironment();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Ctx().dbConn.close();
    folder().reset();
    return 0;
}

} // namespace bench_support
