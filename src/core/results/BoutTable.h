// The bout table of a weapon: one row per group place, one column per opponent's place, then the
// fencer's victories, touches, indicator and place. The HTML pool grid and the printed table read it.
#pragma once

#include "core/database/Db.h"
#include "core/results/Standings.h"

#include <QString>
#include <array>

namespace bouttable {

constexpr int Rows = 25;    // rows 1 to 24 are the group places; row 25 is never filled
constexpr int Columns = 34; // 1 Name, 2 FN, 3 School, 4 #, 5-28 bouts, 29 blank, 30 V ... 34 Pl
constexpr int NameColumn = 1;
constexpr int FencerNumberColumn = 2;
constexpr int SchoolColumn = 3;
constexpr int NumberColumn = 4;
constexpr int FirstBoutColumn = 5;
constexpr int VColumn = 30;
constexpr int TSColumn = 31;
constexpr int TRColumn = 32;
constexpr int IndColumn = 33;
constexpr int PlaceColumn = 34;

// The headings of columns 1 to 34 (index 0 unused).
const std::array<QString, Columns + 1>& Headings();

// cells[row][column], both counted from 1 as the grid counts them; index 0 is unused.
struct BoutTable {
    std::array<std::array<QString, Columns + 1>, Rows + 1> cells{};
    const QString& at(int row, int column) const { return cells[row][column]; }
    bool operator==(const BoutTable&) const = default;
};

// Fills the table of weapon from the championship file. useAbbreviation writes the school's
// abbreviation instead of its medium name. The place of a fencer outside the final four is his
// standings place (without the tie mark); a finalist's place follows the medal bouts, "3T" for both
// semifinal losers without a bronze bout. Fencers not drawn into a group have no row.
BoutTable FillGrid(db::Connection& conn, int weapon, bool useAbbreviation,
                   const standings::IndividualStandings& standings, bool bronzeBout);

} // namespace bouttable
