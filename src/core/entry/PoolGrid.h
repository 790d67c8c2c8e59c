// The rules of a first-round pool of six: what it holds, how its grid is read, checked, totalled,
// moved through, loaded from and saved to the championship file. The window only shows them.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <vector>

constexpr int PoolSize = 6;

// Cell indices are 10 * row + column, as the grid names its cells (0 to 55).
inline int PoolCellIndex(int row, int col) {
    return 10 * row + col;
}
inline bool PoolCellIsDiagonal(int x) {
    return x % 10 == x / 10;
}

// One grid: per cell its text ("0" to "5", "V" or empty) and its winner tag (the row fencer won).
struct PoolCells {
    std::array<std::array<QString, PoolSize>, PoolSize> text;
    std::array<std::array<bool, PoolSize>, PoolSize> win{};
};

// ---- validation and totals ----

// A bout by its two positions (0-based), the smaller first.
struct PoolBout {
    int row;
    int col;
    bool operator==(const PoolBout&) const = default;
};

// A text a cell can hold: empty, "0" to "5" or the capital "V".
bool IsPoolCellText(const QString& text);

// The first bout whose two cells cannot stand together: one side only, or equal texts.
std::optional<PoolBout> FindInvalidBout(const PoolCells& cells);
// "Invalid data in bout 2-5" (positions counted from 1).
QString InvalidBoutMessage(const PoolBout& bout);

struct PoolFencerTotals {
    int victories = 0;
    int touchesScored = 0;
    int touchesReceived = 0;
    int indicator() const { return touchesScored - touchesReceived; }
};

struct PoolTotals {
    std::array<PoolFencerTotals, PoolSize> fencer;
    std::array<std::array<bool, PoolSize>, PoolSize> win{};
};

// Totals and winner tags of a grid that passed FindInvalidBout. A "V" beats the opponent's digit and
// counts the opponent's touches for both fencers.
PoolTotals ComputePoolTotalsOf(const PoolCells& cells);

// The indicator always with its sign: +3, -2, +0.
QString FormatIndicator(int indicator);

// ---- moving through the grid ----

enum class PoolMove { Right, Left, Up, Down };

// One step from cell x: the diagonal is skipped, Right and Left wrap through the whole grid,
// Up and Down stop at the first and last rows. -1 when the step does not move.
int PoolStep(int x, PoolMove move);

// The cell the focus goes to: steps on past cells that cannot take the focus; x itself when there
// is none in that direction.
int PoolMoveTarget(int x, PoolMove move, const std::function<bool(int)>& canFocus);

// ---- loading ----

// The fencer who holds one position of the pool grid.
struct PoolFencer {
    int fencerNumber = -1; // -1: no fencer holds the position
    QString name;
    QString school; // empty for an excluded fencer
    bool excluded = false;
    int group = -1;
    bool occupied() const { return fencerNumber >= 0; }
    // Only bouts between two such positions are read, entered and written.
    bool fences() const { return occupied() && !excluded; }
};
using PoolPositions = std::array<PoolFencer, PoolSize>;

inline bool PoolCellEnabled(const PoolPositions& p, int row, int col) {
    return row != col && p[row].fences() && p[col].fences();
}

struct PoolPairing {
    bool found = false;
    QString groupName1; // in the schedule's order
    QString groupName2;
    int group1 = 255;
    int group2 = 255;
    int refGroup1() const { return found ? std::min(group1, group2) : 255; }
    int refGroup2() const { return found ? std::max(group1, group2) : 255; }
};

// The schedule's pairing of two groups on the strip set of the first round.
PoolPairing ReadPoolPairing(db::Connection& conn, int stripset);
// The six fencers at their positions before any exchange.
PoolPositions ReadPoolFencers(db::Connection& conn, int weapon, int stripset);
// The stored bout order of the group is the special one (its probe row).
bool ReadSpecialOrder(db::Connection& conn, int weapon, int group);
// Exchanges positions 1 and 3 (0-based) when the swap rule holds; true when it did.
bool ApplyPoolSwap(PoolPositions& positions, bool specialOrder);
// The stored results of the bouts between fencing positions, a win at equal touches shown as "V".
PoolCells ReadPoolCells(db::Connection& conn, int weapon, const PoolPositions& positions);

struct LoadedPool {
    PoolPairing pairing;
    PoolPositions positions;
    bool specialOrder = false;
    bool swapped = false;
    PoolCells cells;
};
LoadedPool LoadPoolData(db::Connection& conn, int weapon, int stripset);

// ---- saving ----

struct PoolResultRow {
    int fencer;
    int opponent;
    bool victory;
    int touches;
    bool operator==(const PoolResultRow&) const = default;
};

struct PoolSaveRows {
    std::vector<std::pair<int, int>> deletes; // (fencer, opponent) of every bout side written anew
    std::vector<PoolResultRow> inserts;       // two per decided bout
};

// The rows of a save: every ordered pair of fencing positions is deleted; a decided bout (tags
// differ) is written back as two rows. Positions without a fencer and excluded fencers are left out.
// A grid the window would refuse (a text no cell takes, an invalid bout, winner tags that do not
// follow from the touches) raises InputRefused and gives no rows.
PoolSaveRows BuildPoolSaveRows(const PoolPositions& positions, const PoolCells& cells);

// Writes the rows in one transaction; on any error nothing is changed and db::Error is raised.
// Rows that no pool grid gives (touches out of 0 to 5, a bout without both sides or without exactly
// one winner, a winner with fewer touches) are refused with InputRefused before anything is written.
void SavePoolResults(db::Connection& conn, int weapon, const PoolSaveRows& rows);
