// The standings service: individual standings, the final-four block and the team tables of the open
// championship. The results window, the result files, the printouts and the awards script all read
// these rows, so screen, paper and files always agree.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace standings {

// One row of a weapon's individual standings: the texts (and numbers) of the grid's 14 columns.
struct IndividualRow {
    QString Place;         // "1", "5T", a final-four place ("Final4", "Final2", "3T"); a workbook's Pl as is
    QString Name;          // first name, blank, last name, or "FENCER EXCLUDED"
    QString School;        // MediumTeamName; empty on a "FENCER EXCLUDED" row
    QString VB;            // victories "/" bouts, e.g. "15/21"
    double Pct = 0;        // victories / bouts, shown with three decimals
    int TS = 0;            // touches scored
    int TR = 0;            // touches received
    QString Ind;           // "+3", "+0", "-2"
    QString FencerNumber;  // database weapons only
    int GridRow = 0;       // Group * 3 + Subgroup (database weapons only)
    QString Advanced;      // the Advanced flag as text (database weapons only)
    QString HTMLName;      // trimmed HTMLName, else "First Last"
    QString V;             // victories
    double SheetPlace = 0; // workbook weapons only: the sheet's place as a number, 0 when empty

    QString pctText() const { return QString::number(Pct, 'f', 3); }
};

// One position of the final-four arrays; FencerNumber 99 = nobody known yet.
struct FinalistEntry {
    qint16 FencerNumber = 99;
    QString LName;
    QString FullName;
    QString HTMLName;
    QString Score;
    QString Touches;
};

// The final four of one weapon: index 0 of each array is unused, positions 1 to 4 as in the bracket.
struct FinalFourState {
    std::array<FinalistEntry, 5> FinalSeeds{};
    std::array<FinalistEntry, 5> FinalBracket{};
    std::array<FinalistEntry, 5> FinalPlaces{};
    bool FinalFourInProgress = true;
    QString FinalFourSummary; // lines joined by CR LF; empty without finalists
};

struct IndividualStandings {
    int weapon = 0;
    QString ReportName;  // the weapon's name
    QString RoundStatus; // "NO DATA AVAILABLE", "Standings During Round 4", ..., "Final Standings"
    bool fromWorkbook = false;
    bool hasFinalFour = false; // the roster has finalists (sum of Advanced is not 0)
    FinalFourState finalFour;
    std::vector<IndividualRow> rows;
};

// One row of a team table: the texts (and numbers) of the grid's 15 columns.
struct TeamRow {
    QString Place;                   // "1", "2T"
    QString School;                  // FullTeamName, with " (m)" or " (e)" on every row but the first
    QString Total;                   // total victories including extras
    QString Left;                    // bouts still to win, "0" when none
    std::array<QString, 6> Weapon{}; // victories per weapon 0 to 5; empty when none there
    int Xtra = 0;                    // extra victories (shown and editable under injury rule 1)
    int TotalNumber = 0;             // the total as a number (sort key)
    QString Name;                    // FullTeamName without suffix
    int Team = 0;                    // the school's number
    int LoadedExtras = 0;            // the extra victories as loaded
};

// kind 0 all schools over six weapons, 1 men's (weapons 0-2), 2 women's (weapons 3-5).
struct TeamTable {
    int kind = 0;
    QString ReportName;    // "Teams", "Men's Teams", "Women's Teams"
    bool showXtra = false; // injury rule 1
    std::vector<TeamRow> rows;
};

// A weapon's row as the override workbook's sheet "Data<w>" gives it.
struct WorkbookStandingRow {
    int V = 0;
    double VPct = 0;
    int Bouts = 0;
    int Ind = 0;
    int TS = 0;
    int TR = 0;
    QString LName;
    QString FName;
    bool Excluded = false;
    bool ExcludedButCount = false;
    QString MediumTeamName;
    QString Pl; // the sheet's place text, may be empty
};

// A fencer's victories as the override workbook's sheet "Data<w>" gives them for the team tables.
struct WorkbookTeamRow {
    int Team = 0;
    int Weapon = 0;
    int V = 0;
    QString FullTeamName;
};

// What the standings need of the championship besides the database.
struct Options {
    int WDRule = 0;
    bool BronzeBout = false;
    std::array<bool, 7> WeaponOverride{};
    std::array<QString, 6> WeaponNames{};
    // Weapons whose rows come from the override workbook (the digits of OverrideList), in order.
    QString OverrideList;
    // The workbook's rows of those weapons (keyed by weapon), filled by the workbook reader.
    std::map<int, std::vector<WorkbookStandingRow>> workbookStandings;
    std::map<int, std::vector<WorkbookTeamRow>> workbookTeams;
};

} // namespace standings
