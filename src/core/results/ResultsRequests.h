// What the print-choice and download dialogs hand the results window, and what the window's runs
// read back: typed values with the meanings of the window's former hidden controls.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace standings {

// The print-choice dialog's answer; std::optional<PrintChoice> is empty when it was cancelled
// (the former "-1").
struct PrintChoice {
    // The weapons whose individual results are printed, in order; empty when only team tables or
    // nothing individual was chosen.
    std::vector<int> individualWeapons;
    std::array<bool, 6> indSlot{};           // a weapon chosen for individual results
    std::array<QString, 6> indSlotCaption{}; // that weapon's name
    std::array<bool, 3> printTeam{};         // team tables 0 all schools, 1 men's, 2 women's
    bool printGrid = false;                  // the bout tables of the chosen weapons too
    bool finalTeamResults = false;           // "&Final Team Results": headed as final standings
    bool announce = false;                   // left through the button that makes the awards script
};

// The download dialog's answer; empty when it was cancelled.
struct DownloadChoice {
    QString type;       // "TXT", "HTML" or "HTMLG" (HTML with pool grids)
    bool magic = false; // team names keep their magic-number suffix
};

} // namespace standings
