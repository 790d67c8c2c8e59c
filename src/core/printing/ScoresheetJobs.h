// What one press of a print command of the scoresheet window prints, as data: the pool sheets, the
// dual sheets of a list of rounds, the final-four sheets of a list of bouts.
#pragma once

#include "core/printing/ScoresheetDate.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

enum class ScoresheetKind { Pool, Dual, FinalFour };

struct ScoresheetJob {
    ScoresheetKind kind = ScoresheetKind::Pool;
    int weapon = 0;
    QString weaponName;
    std::optional<int> stripset; // pool and dual sheets: the one strip set, or all
    std::vector<int> list;       // dual: stored rounds 1 to 6; final four: bouts 0, 1, 10, 11
    SheetDate date;              // pool and dual sheets
    QDate printDay;              // the day of printing (final-four sheets show it)
};

// The ticks of the window when a print command is given.
struct ScoresheetChoice {
    int weapon = 0;
    QString weaponName;
    std::array<bool, 7> rounds{};    // index = stored round: 0 the pools, 1 to 6 the duals
    std::array<bool, 2> finalFour{}; // "Semis", then the medal bouts
    std::optional<int> stripset;     // one strip set ("Pool 1" to "Pool 4"), or all
    bool tomorrow = false;
    bool bronzeBout = false;
    bool drawn = true; // the weapon's fencers are drawn into groups
};

struct ScoresheetPlan {
    std::vector<ScoresheetJob> jobs; // in printing order: pools, duals, final four
    QString notice;                  // for the operator when something ticked is not printed
};

// The jobs of a choice. A weapon without a draw gets no pool or dual job, and the notice says so.
ScoresheetPlan PlanScoresheets(const ScoresheetChoice& choice, const QDate& today);

// The weapon has fencers drawn into the groups A to H.
bool WeaponIsDrawn(db::Connection& conn, int weapon);
