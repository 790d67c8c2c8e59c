// The strip names of each weapon's four strip sets: a first-day name and a second-day name.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <map>

namespace stripnames {

constexpr int NameLimit = 10; // the width of StripName and StripName2

struct NamePair {
    QString first;
    QString second;
    bool operator==(const NamePair&) const = default;
};

// The box of a weapon's strip set: 10 x weapon + strip set.
inline int BoxIndex(int weapon, int stripSet) {
    return 10 * weapon + stripSet;
}

// One name when both are equal, else "first (second)".
QString BoxText(const NamePair& names);

// "n" gives n twice; "n1 (n2)" gives n1 and n2 and drops what follows ")". A text without both
// parentheses, or whose first ")" comes before its first "(", is taken whole for both. Always trimmed.
NamePair SplitBoxText(const QString& text);

// The 24 boxes by index, as the window shows them.
std::map<int, QString> ReadBoxes(db::Connection& c);

// The first box (by weapon, then strip set) whose names would not fit their columns; -1 when all fit.
int FirstOverlongBox(const std::map<int, QString>& boxes);

// The first box (as BoxIndex) whose text holds a tab, a line break or another control character; -1 when
// none does.
int FirstBoxWithControlCharacter(const std::map<int, QString>& boxes);

// Rewrites all 24 rows in one transaction: either every name is stored or none.
void SaveBoxes(db::Connection& c, const std::map<int, QString>& boxes);

} // namespace stripnames
