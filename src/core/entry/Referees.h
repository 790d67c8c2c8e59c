// Referee assignments (RefAssign) of pools, dual matchups and final-four bouts, and the text channel
// "a,b" / "n" between an entry window and the referee chooser.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace referees {

constexpr int NoReferee = 255;
constexpr int FinalFourAssignGroup = 255; // Group1 of the final-four rows
constexpr int ItemPadding = 50;           // blanks that keep an item's number out of sight

// A pool or dual matchup is keyed by its sorted pair of groups; a final-four bout by its winner box.
bool IsFinalFourBox(int box);

// The channel text of a loaded pool or dual matchup: empty without a row, else the two referees with
// those that are set moved to the front ("3,7", "7,255", "255,255").
QString LoadMatchupTag(db::Connection& conn, int weapon, int group1, int group2);

// Stores the chooser's "a,b" for a pool or dual matchup: inserts the row the first time, else updates.
// Refuses (returns false, writes nothing) a pair that is no matchup, such as 255 while none is shown.
bool StoreMatchupReferees(db::Connection& conn, int weapon, int group1, int group2, const QString& tag);

// Stores the referee of the final-four bout whose winner box is box (10, 11, 20, 21).
bool StoreFinalFourReferee(db::Connection& conn, int weapon, int box, int refNum);

// The stored referee of each final-four bout that names a listed referee: box -> (number, "Ref: Last, F").
struct BoutReferee {
    int RefNum = NoReferee;
    QString Caption;
};
std::map<int, BoutReferee> LoadFinalFourReferees(db::Connection& conn, int weapon);

// The caption of a window's lblReferees for its channel text: one line "Last, First" per listed
// referee, "<none>" when there is none.
QString RefereeNames(db::Connection& conn, const QString& tag);

// The items of the chooser's lists: "<none>" first, then the referees of the weapon's blade (or all),
// by last name and first name, each with its number at the end of the text.
std::vector<QString> RefereeItems(db::Connection& conn, int weapon, bool showAll);
QString ItemText(const QString& name, int refNum);
// The number at the end of an item's text; 255 for "<none>".
int ItemNumber(const QString& itemText);

// The numbers of a channel text: one or two; none for an empty or unreadable text.
std::vector<int> TagNumbers(const QString& tag);

// What the chooser hands back: the first number, and in the two-list layout the second, or 255 when
// it equals the first (a referee chosen twice is kept once).
QString ChooserResult(int first, int second, bool twoLists);
// The two-list layout asks before it keeps the same referee twice.
bool NeedsSameRefereeQuestion(int first, int second, bool twoLists);

} // namespace referees
