// Each weapon's background colour on this workstation and its mark that it was scored outside the program.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <array>
#include <vector>

namespace weaponcolors {

struct WeaponRow {
    int weapon = 0;
    QString name;
    bool override = false;
};

// The six weapons (the row "TEAM" is not one).
std::vector<WeaponRow> ReadWeapons(db::Connection& c);

// Black is refused: a stored 0 means the built-in colour.
inline bool IsPermittedColor(quint32 bgr) {
    return (bgr & 0xFFFFFF) != 0;
}

// Writes what differs from the context: the override marks in one transaction first, then the colours to
// the settings ("Color1" to "Color6", 0 for the built-in colour) and the context. A refused statement
// throws and changes nothing.
void Save(db::Connection& c, const std::array<qint32, 6>& colors, const std::array<bool, 6>& overrides);

} // namespace weaponcolors
