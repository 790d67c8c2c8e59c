// Reading one dual matchup (two groups of three, nine bouts) as the dual entry window shows it.
#pragma once

#include <QString>
#include <array>
#include <map>
#include <optional>

namespace db {
class Connection;
}

// For each subround (0 to 2) and position (0 to 5): the slot of the subround's name labels
// (0 to 2 the left fencers of bouts 0 to 2, 3 to 5 the right ones) in which the position fences.
struct BoutPositionTable {
    std::array<std::array<int, 6>, 3> slot{};
};
// From the stored position query; rows outside the three subrounds and six positions are ignored.
BoutPositionTable ReadBoutPositions(db::Connection& conn);

struct DualSlot {
    QString caption; // "First Last (ABBR)", "EXCLUDED" or empty
    int fencer = -1; // -1 for an excluded fencer or an empty position
    bool excluded = false;
};

struct DualBox {
    bool enabled = false;
    QString text;
    bool markLeft = false;
    bool markRight = false;
};

struct DualMatchupView {
    std::array<std::array<DualSlot, 6>, 3> places; // [subround][slot]
    std::array<DualBox, 9> boxes;                  // box 3j + k is bout k of subround j
};

// The six fencers and the stored results of the nine bouts of a weapon's round and strip set.
DualMatchupView ReadDualMatchup(db::Connection& conn, int weapon, int round, int stripset,
                                const BoutPositionTable& positions);

struct MatchupGroups {
    QString name1; // in the schedule's order
    QString name2;
    int group1 = 255; // ascending: the key of the matchup's referee row
    int group2 = 255;
};
// The two groups of a round and strip set; nullopt when the schedule has no row.
std::optional<MatchupGroups> ReadMatchupGroups(db::Connection& conn, int round, int stripset);

// Strip set -> strip name for a weapon; rounds 4 and later are fenced on the second names.
std::map<int, QString> ReadStripNames(db::Connection& conn, int weapon, int round);
// Weapon number -> weapon name of the six weapons, read from the table again (RereadWeapons): the windows
// that start from it find out at their opening that the database no longer answers. Throws db::Error.
std::map<int, QString> ReadWeaponNames(db::Connection& conn);
