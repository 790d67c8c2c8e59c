// The rule applied to the bouts of a fencer who withdraws injured, one for the whole championship.
#pragma once

#include "core/database/Db.h"

#include <array>

enum class InjuryRule : quint8 {
    AllStand = 0,
    AllStandExtras = 1,
    MinusTwo = 2,
    EraseCountTeam = 3,
    EraseNoTeam = 6,
};

// The values that have a choice; 4, 5 and anything above 6 have none and are never written.
constexpr std::array<int, 5> InjuryRuleValues{0, 1, 2, 3, 6};
bool IsInjuryRule(int value);

// Stores the chosen rule in VersionInfo and the context when it differs from WDRule. A choice of no rule
// (-1, or a value without a choice) stores nothing. Returns whether a statement ran.
bool SaveInjuryRule(db::Connection& c, int chosen);
