/*
 * Turns the weapon flags into an ascending list and its comma-joined text, and builds the
 * one-weapon grid choice, where a weapon outside 0 to 5 sets both grid flags but chooses nothing.
 */
#include "core/results/ResultsRequests.h"

#include <QStringList>

namespace standings {

std::vector<int> PrintChoice::weaponList() const {
    std::vector<int> out;
    for (int w = 0; w < 6; ++w)
        if (weapons[size_t(w)]) out.push_back(w);
    return out;
}

QString PrintChoice::indQuery() const {
    QStringList parts;
    for (int w : weaponList())
        parts << QString::number(w);
    return parts.join(u',');
}

PrintChoice GridOnlyChoice(int weapon) {
    PrintChoice c;
    if (weapon >= 0 && weapon < 6) c.weapons[size_t(weapon)] = true;
    c.grid = true;
    c.gridOnly = true;
    return c;
}

} // namespace standings
