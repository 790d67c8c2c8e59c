// The one rule that exchanges the second and fourth fencers of a first-round pool: the grid of the
// pool entry window and the printed pool scoresheet must agree on it.
#pragma once

#include <QString>

// Two fencers of one school at positions 3 and 6 (0-based 2 and 5) are kept from meeting first.
// The schools are the abbreviations shown at those positions: empty for an excluded fencer or an
// empty position, so empty never matches.
inline bool PoolSwapBySchool(const QString& schoolAtPosition3, const QString& schoolAtPosition6) {
    return !schoolAtPosition3.isEmpty() && schoolAtPosition3 == schoolAtPosition6;
}

// The exchange happens by the school rule or when the pool's stored bout order is the special one.
inline bool PoolSwapPositions(const QString& schoolAtPosition3, const QString& schoolAtPosition6,
                              bool specialOrder) {
    return specialOrder || PoolSwapBySchool(schoolAtPosition3, schoolAtPosition6);
}
