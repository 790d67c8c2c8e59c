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
    QString Advanced;      // the Advanced flag as text, "True" or "False" (database weapons only)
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
    bool operator==(const FinalistEntry&) const = default;
};

// The final four of one weapon: index 0 of each array is unused, positions 1 to 4 as in the bracket.
struct FinalFourState {
    std::array<FinalistEntry, 5> FinalSeeds{};
    std::array<FinalistEntry, 5> FinalBracket{};
    std::array<FinalistEntry, 5> FinalPlaces{};
    bool FinalFourInProgress = true;
    QString FinalFourSummary; // lines joined by CR LF; empty without finalists
    bool operator==(const FinalFourState&) const = default;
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
    bool operator==(const WorkbookStandingRow&) const = default;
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
    int Team = 0;
    QString FullTeamName;
    std::array<std::optional<int>, 6> Weapon{};
    int Extras = 0; // Teams.Extras, MExtras, WExtras (empty read as 0)
    int MExtras = 0;
    int WExtras = 0;
};
// The database's team victories of the given weapons, by school number: one grouped statement, every
// fencer's victories through TeamVictories. Bouts against excluded fencers never count, nor an
// excluded fencer's own; under rules 2, 3 and 6 victories over injured fencers do not count either.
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

// The statements that once ranked the fencers and counted the schools' victories in the database; the
// engine computes the same figures in memory. Kept as the floor benchmarks and tests measure against.
QString RankingStatement(int wdRule);
QString TeamVictoriesStatement(const std::vector<int>& weapons, int wdRule);

} // namespace standings
