// What the operator chose to print from the results window: the print-choice dialog's answer, which the
// printed results run and the awards script both read.
#pragma once

#include <QString>
#include <array>
#include <vector>

namespace standings {

// The print choice. The dialog returns it in a std::optional, empty when it was cancelled, so the
// results window keeps the choice it had.
struct PrintChoice {
    std::array<bool, 6> weapons{};         // individual results of these weapons
    std::array<QString, 6> weaponCaptions; // the weapons' names as the dialog showed them
    std::array<bool, 3> teams{};           // team tables: 0 all schools, 1 men's weapons, 2 women's weapons
    bool grid = false;                     // the bout tables of the chosen weapons too
    bool final = false;                    // "&Final Team Results": headed as final standings
    bool announce = false;                 // "Create &Announcement Script" rather than printing
    bool gridOnly = false;                 // "&Grid Only": the weapons' bout tables without their results

    // The chosen weapons in ascending order, the order in which they print.
    std::vector<int> weaponList() const;
    // The same joined by commas ("0,3,5"); empty when none.
    QString indQuery() const;
    friend bool operator==(const PrintChoice&, const PrintChoice&) = default;
};

// "&Grid Only" for one weapon: its bout table alone, no team table.
PrintChoice GridOnlyChoice(int weapon);

} // namespace standings
