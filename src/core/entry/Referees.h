// Referee assignments (RefAssign) of pools, dual matchups and final-four bouts, and the pair of
// referee numbers that travels between an entry window, the referee chooser and the file.
#pragma once

#include "core/app/Outcome.h"
#include "core/database/Db.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace referees {

constexpr int NoReferee = 255;
constexpr int FinalFourAssignGroup = 255; // Group1 of the final-four rows

// The two referees of a pool or dual matchup; a final-four bout uses only the first. A number is a
// referee number 0 to 254, or NoReferee where none is chosen. A number that names no listed referee
// is kept as it is: the file may hold it.
struct Pair {
    int first = NoReferee;
    int second = NoReferee;
    friend bool operator==(const Pair&, const Pair&) = default;
};

// A pool or dual matchup is keyed by its sorted pair of groups; a final-four bout by its winner box.
bool IsFinalFourBox(int box);

// The stored referees of a pool or dual matchup, those that are set moved to the front ((7, none)
// for a row of (none, 7)); nothing when the matchup has no row yet.
std::optional<Pair> LoadMatchupReferees(db::Connection& conn, int weapon, int group1, int group2);

// Stores the chooser's pair for a pool or dual matchup: inserts the row the first time, else updates.
// Refuses (writes nothing) a pair of groups that is no matchup, such as 255 while none is shown, and
// referee numbers outside 0 to 255.
Outcome<> StoreMatchupReferees(db::Connection& conn, int weapon, int group1, int group2, const Pair& pair);

// Stores the referee of the final-four bout whose winner box is box (10, 11, 20, 21); refuses (writes
// nothing) another box and referee numbers outside 0 to 255.
Outcome<> StoreFinalFourReferee(db::Connection& conn, int weapon, int box, int refNum);

// The stored referee of each final-four bout that names a listed referee: box -> (number, "Ref: Last, F").
struct BoutReferee {
    int refNum = NoReferee;
    QString caption;
};
std::map<int, BoutReferee> LoadFinalFourReferees(db::Connection& conn, int weapon);

// The caption of a window's lblReferees for a pair: one line "Last, First" per listed referee,
// "<none>" when there is none.
QString RefereeNames(db::Connection& conn, const Pair& pair);

// One item of the chooser's lists: the name shown and the referee number it stands for.
struct RefereeItem {
    QString name;
    int refNum = NoReferee;
    friend bool operator==(const RefereeItem&, const RefereeItem&) = default;
};

// The items of the chooser's lists: "<none>" (NoReferee) first, then the referees of the weapon's
// blade (or all), by last name and first name, each shown as "Last, First".
std::vector<RefereeItem> RefereeItems(db::Connection& conn, int weapon, bool showAll);

// What the chooser hands back: the first number, and in the two-list layout the second, or none when
// it equals the first (a referee chosen twice is kept once). The one-list layout has no second.
Pair ChooserResult(int first, int second, bool twoLists);
// The two-list layout asks before it keeps the same referee twice.
bool NeedsSameRefereeQuestion(int first, int second, bool twoLists);

} // namespace referees
