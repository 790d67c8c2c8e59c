// Which pools and dual matchups of a weapon and round still lack results.
#pragma once

#include "core/database/Db.h"

#include <array>

namespace unreported {

// The state of one box of the overview (a three-state check box).
enum State { Nothing = 0, Complete = 1, Partial = 2 };

// Bouts per pool (round 0) and per dual.
int BoutsInRound(int round);

// Bouts of each strip set of the round that are not fenced because a fencer is excluded: the scheduled
// pairs of fencers in which at least one of the two is excluded.
std::array<int, 4> SkippedBouts(db::Connection& conn, int weapon, int round);

// Decided bouts of each strip set between two fencers who are not excluded (both rows stored, with
// one victory between them).
std::array<int, 4> ReportedBouts(db::Connection& conn, int weapon, int round);

// The four boxes of one weapon and round.
std::array<State, 4> CheckRoundReported(db::Connection& conn, int weapon, int round);

} // namespace unreported
