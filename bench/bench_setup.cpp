// Timings of the preparation of a weapon: the bout-order rebuild and a full roster save.
#include "BenchSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/setup/BoutOrder.h"
#include "core/setup/Roster.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
// Seeding depends on the result of the opening call: when that returns false, no weapon is seeded.
// Both benchmarks call this before their loop, so the preparation stays out of the measured time.
void openChampionship() {
    if (bench_support::openChampionship()) testing_support::seedDrawnWeapon(0, 16);
}

void BM_BuildBoutOrder(benchmark::State& state) {
    openChampionship();
    const PoolTypes types{StandardOrder, TeammateSiblingOrder, StandardOrder, TeammateSiblingOrder};
    for (auto _ : state)
        BuildBoutOrder(0, types);
}
BENCHMARK(BM_BuildBoutOrder)->Unit(benchmark::kMillisecond);

void BM_SaveRoster24(benchmark::State& state) {
    openChampionship();
    std::vector<RosterRow> rows(24);
    for (int f = 0; f < 24; ++f) {
        RosterRow& r = rows[size_t(f)];
        r.fencerNumber = f;
        // Spreads 24 fencers over 16 teams: fencers 0 and 16 both land in team 0, and teams 8 to
        // 15 get one fencer each.
        r.team = f % 16;
        r.lName = QStringLiteral("Last%1").arg(f);
        r.fName = QStringLiteral("First%1").arg(f);
        r.htmlName = QStringLiteral("Last%1, First%1").arg(f);
        r.exclusion = f % 5;
        r.warning = f % 3;
        r.changed = true;
    }
    int n = 0;
    for (auto _ : state) {
        // Gives row 0 a text that differs from the previous pass (1 to 999, then 0), so
        // consecutive saves never carry identical rows.
        rows[0].addlText = QString::number(++n % 1000);
        SaveRosterRows(1, rows); // the first run inserts, the rest update
    }
}
BENCHMARK(BM_SaveRoster24)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return bench_support::runBenchmarks<QCoreApplication>(argc, argv);
}
