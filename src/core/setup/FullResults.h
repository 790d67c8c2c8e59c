// Every fencer's bouts, school by school and weapon by weapon: the data of the "Full Results" printout.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <vector>

namespace fullresults {

// One detail line: "Round  Opponent  VorD  TS - TR".
struct Bout {
    int round = 0;    // shown: Schedule.Round + 1
    QString opponent; // "Last, First (ABBR)"
    QString vorD;     // "V" won, "D" lost, " " neither
    int ts = 0;       // touches scored
    int tr = 0;       // touches received
};

// The header of each fencer and his bouts, ordered by round and opponent.
struct Fencer {
    int fencerNumber = 0;
    QString fullName; // "Last, First"
    std::vector<Bout> bouts;
};

// The header of each school and weapon with at least one entrant: by school name, then weapon.
struct Block {
    int team = 0;
    QString fullTeamName;
    int weapon = 0;
    QString weaponName;
    std::vector<Fencer> fencers; // by name, then fencer number
};

// Reads the three levels in one read transaction, so the printout shows one state of the championship.
// A bout is listed when both fencers' result rows exist and their groups meet in a Schedule row.
std::vector<Block> Read(db::Connection& c);

} // namespace fullresults
