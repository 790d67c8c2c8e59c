// Writing one dual matchup's results: every enterable bout is rewritten, all in one transaction.
#pragma once

#include "core/entry/DualMatchup.h"

#include <array>

namespace db {
class Connection;
}

struct DualBoutSave {
    bool enabled = false; // a bout with an excluded fencer or an empty place is left as it is
    int fencerA = -1;     // the left fencer
    int fencerB = -1;     // the right fencer
    int touchesA = 0;
    int touchesB = 0;
    bool victoryA = false; // the winner marks; neither means the bout has no result
    bool victoryB = false;
};

using DualMatchupSave = std::array<DualBoutSave, 9>;

// The rows of a save of the matchup as the window holds it: each enabled box with the fencers of its
// two places, the touches of its text and its winner marks.
DualMatchupSave DualSaveRows(const DualMatchupView& view);

// Deletes both rows of every enabled bout and inserts the two rows of every decided one.
// Throws db::Error after rolling everything back: the file is then as it was before.
void SaveDualResults(db::Connection& conn, int weapon, const DualMatchupSave& bouts);
