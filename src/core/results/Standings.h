// The standings service: individual standings, the final-four block and the team tables of the open
// championship. The results window, the result files, the printouts, the awards script and the
// final-four seeding all read these rows, so screen, paper and files always agree. The functions
// taking a connection compute from what the standings engine (StandingsEngine.h) read of the file.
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
    QString place;         // "1", "5T", a final-four place ("Final4", "Final2", "3T"); a workbook's Pl as is
    QString name;          // first name, blank, last name, or "FENCER EXCLUDED"
    QString school;        // MediumTeamName; empty on a "FENCER EXCLUDED" row
    QString vb;            // victories "/" bouts, e.g. "15/21"
    double pct = 0;        // victories / bouts, shown with three decimals
    int ts = 0;            // touches scored
    int tr = 0;            // touches received
    QString ind;           // "+3", "+0", "-2"
    QString fencerNumber;  // database weapons only
    int gridRow = 0;       // Group * 3 + Subgroup (database weapons only)
    QString advanced;      // the Advanced flag as text, "True" or "False" (database weapons only)
    QString htmlName;      // trimmed HTMLName, else "First Last"
    QString v;             // victories
    double sheetPlace = 0; // workbook weapons only: the sheet's place as a number, 0 when empty

    QString pctText() const { return QString::number(pct, 'f', 3); }
    bool operator==(const IndividualRow&) const = default;
};

// One position of the final-four arrays; FencerNumber 99 = nobody known yet.
struct FinalistEntry {
    qint16 fencerNumber = 99;
    QString lName;
    QString fullName;
    QString htmlName;
    QString score;
    QString touches;
    bool operator==(const FinalistEntry&) const = default;
};

// The final four of one weapon: index 0 of each array is unused, positions 1 to 4 as in the bracket.
struct FinalFourState {
    std::array<FinalistEntry, 5> finalSeeds{};
    std::array<FinalistEntry, 5> finalBracket{};
    std::array<FinalistEntry, 5> finalPlaces{};
    bool finalFourInProgress = true;
    QString finalFourSummary; // lines joined by CR LF; empty without finalists
    bool operator==(const FinalFourState&) const = default;
};

struct IndividualStandings {
    int weapon = 0;
    QString reportName;  // the weapon's name
    QString roundStatus; // "NO DATA AVAILABLE", "Standings During Round 4", ..., "Final Standings"
    bool fromWorkbook = false;
    bool hasFinalFour = false; // the roster has finalists (sum of Advanced is not 0)
    FinalFourState finalFour;
    std::vector<IndividualRow> rows;
    // The engine's computation these standings are a copy of, a number no other computation of the
    // run has; 0 for standings the engine did not keep. What is made from them may be kept by it.
    quint64 computation = 0;
};

// One row of a team table: the texts (and numbers) of the grid's 15 columns.
struct TeamRow {
    QString place;                   // "1", "2T"
    QString school;                  // FullTeamName, with " (m)" or " (e)" on every row but the first
    QString total;                   // total victories including extras
    QString left;                    // bouts still to win, "0" when none
    std::array<QString, 6> weapon{}; // victories per weapon 0 to 5; empty when none there
    int xtra = 0;                    // extra victories (shown and editable under injury rule 1)
    int totalNumber = 0;             // the total as a number (sort key)
    QString name;                    // FullTeamName without suffix
    int team = 0;                    // the school's number
    int loadedExtras = 0;            // the extra victories as loaded
};

// kind 0 all schools over six weapons, 1 men's (weapons 0-2), 2 women's (weapons 3-5).
struct TeamTable {
    int kind = 0;
    QString reportName;    // "Teams", "Men's Teams", "Women's Teams"
    bool showXtra = false; // injury rule 1
    std::vector<TeamRow> rows;
};

// A weapon's row as the override workbook's sheet "Data<w>" gives it.
struct WorkbookStandingRow {
    int v = 0;
    double vPct = 0;
    int bouts = 0;
    int ind = 0;
    int ts = 0;
    int tr = 0;
    QString lName;
    QString fName;
    bool excluded = false;
    bool excludedButCount = false;
    QString mediumTeamName;
    QString pl; // the sheet's place text, may be empty
    bool operator==(const WorkbookStandingRow&) const = default;
};

// A fencer's victories as the override workbook's sheet "Data<w>" gives them for the team tables.
struct WorkbookTeamRow {
    int team = 0;
    int weapon = 0;
    int v = 0;
    QString fullTeamName;
};

// What the standings need of the championship besides the database.
struct Options {
    int wdRule = 0;
    bool bronzeBout = false;
    std::array<bool, 7> weaponOverride{};
    std::array<QString, 6> weaponNames{};
    // Weapons whose rows come from the override workbook (the digits of OverrideList), in order.
    QString overrideList;
    // The workbook's rows of those weapons (keyed by weapon), filled by the workbook reader.
    std::map<int, std::vector<WorkbookStandingRow>> workbookStandings;
    std::map<int, std::vector<WorkbookTeamRow>> workbookTeams;
    // The workbook file as it was when its rows were read (empty path: rows not read from a file), so
    // a changed file is read again (WorkbookChanged).
    QString workbookPath;
    qint64 workbookSize = -1;    // -1: there was no file
    qint64 workbookModified = 0; // milliseconds since the epoch
};

struct WeaponData;
struct SharedData;

// ---- the service ----

// The championship's options as the context holds them, and the weapon names of the database. The
// override list and the workbook rows stay empty: the override-workbook reader fills them.
Options optionsFromContext(db::Connection& conn);

// True when weapon w takes its rows from the override workbook: marked for override, in OverrideList,
// and the workbook's rows of it are at hand.
bool isWorkbookWeapon(const Options& options, int w);

// "Standings During Round 4", "Standings After Round 3", "Final Pool Standings" or "NO DATA AVAILABLE".
// A round is complete when every scheduled bout between two fencers who are neither excluded nor
// injured has a result; a round without any result ends the scan.
QString RoundStatus(db::Connection& conn, int weapon);

// The individual standings of one weapon: rows ranked and placed, the round status, and the final four
// on top (with its summary) when the weapon has finalists.
IndividualStandings ShowIndividual(db::Connection& conn, int weapon, const Options& options);

// The final-four arrays of one weapon from its stored bouts and roster; the summary stays empty
// (ShowIndividual sets it, FinalFourSummaryText builds it).
FinalFourState LoadFinalFour(db::Connection& conn, int weapon, bool bronzeBout);

// The order of a workbook weapon's rows: the sheet's place, then ratio, indicator, touches scored, name.
bool WorkbookBefore(const WorkbookStandingRow& a, const WorkbookStandingRow& b);

// The same three computed from the rows the engine read.
QString RoundStatusOf(const WeaponData& weapon, const SharedData& shared);
IndividualStandings IndividualOf(const WeaponData& weapon, const SharedData& shared, const Options& options);
FinalFourState FinalFourOf(const WeaponData& weapon, bool bronzeBout);

// The summary lines of a final four, joined by CR LF: champion, bronze (with a bronze bout), an empty
// line and the two semifinals.
QString FinalFourSummaryText(const FinalFourState& state, bool bronzeBout);

// TS minus TR as the grids show it: "+3", "+0", "-2".
QString IndText(int ind);

// The leading number of a place text: "3T" is 3, a text without one ("", "Final4") is 0.
int PlaceNumber(const QString& place);

// A fencer's victories as his school counts them: under rule 2 an injured fencer's victories less 2,
// never below 0; under rule 6 none; under every other rule all of them.
int TeamVictories(int victories, bool injured, int wdRule);

// One school's victories per weapon under the injury rules; a weapon without a counted bout is empty.
struct SchoolPoints {
    int team = 0;
    QString fullTeamName;
    std::array<std::optional<int>, 6> weapon{};
    int extras = 0; // Teams.Extras, MExtras, WExtras (empty read as 0)
    int mExtras = 0;
    int wExtras = 0;
};
// The database's team victories of the given weapons, by school number: the sum of the engine's
// tallies of each weapon, every fencer's victories through TeamVictories. Bouts against excluded
// fencers never count, nor an excluded fencer's own; under rules 2, 3 and 6 victories over injured
// fencers do not count either.
std::map<int, SchoolPoints> ReadSchoolPoints(db::Connection& conn, const std::vector<int>& weapons,
                                             int wdRule);

// The caption of a team table: "Teams", "Men's Teams", "Women's Teams".
QString TeamReportName(int kind, const std::array<QString, 6>& weaponNames);

// A team table (kind 0 all schools, 1 men's weapons, 2 women's weapons), ranked.
TeamTable ShowTeams(db::Connection& conn, int kind, const Options& options);

// Sorts by total (then name), sets the places with ties and the magic numbers on the school names.
void RankTeamGrid(TeamTable& table);

// The most extra victories a school can be given in one table.
constexpr int MaxExtras = 12;
// The extra victories an operator types: a whole number 0 to MaxExtras, an empty text 0; nullopt
// otherwise.
std::optional<int> ParseExtras(const QString& text);
// Sets a row's extra victories and its total (weapon columns plus extras); the caller ranks again.
void SetRowExtras(TeamRow& row, int extras);
// Stores a school's extra victories of the table kind (Extras, MExtras, WExtras). Throws db::Error.
void WriteExtras(db::Connection& conn, int kind, int team, int extras);

} // namespace standings
