// A weapon's roster: the rows of the roster grid, their mapping onto Roster rows, and the save.
#pragma once

#include "core/app/InputRefused.h"

#include <QString>
#include <QStringList>
#include <map>
#include <stdexcept>
#include <vector>

// The longest texts the Roster columns hold.
constexpr int FNameWidth = 50;
constexpr int LNameWidth = 50;
constexpr int HTMLNameWidth = 150;
constexpr int AddlTextWidth = 30;

// The choices of the "Excluded" column, by index.
enum ExclusionChoice { ExclNo = 0, ExclInPool = 1, ExclFinal4 = 2, ExclDrug = 3, ExclInjury = 4 };
const QStringList& ExclusionTexts();
// The choices of the "Warnings" column, by index.
const QStringList& WarningTexts();

struct RosterFlags {
    bool excluded = false;
    bool excludedButCount = false;
    bool injury = false;
};
RosterFlags FlagsOfExclusion(int choice); // no choice (-1) counts as "No"
int ExclusionOfFlags(const RosterFlags& flags);
QString ScoresheetTextOfWarning(int choice); // no choice (-1) counts as "None"
int WarningOfScoresheetText(const QString& text);

// One row of the roster grid.
struct RosterRow {
    QString fName;
    QString lName;
    QString htmlName;
    QString addlText;
    int team = -1; // the school code, -1 for a row without a fencer
    int exclusion = ExclNo;
    int warning = 0;
    int fencerNumber = 0;
    bool changed = false;
};

// What the roster window looks up once as it opens: each school's region, the group names and the
// schools of the School column (abbreviation and code, as the table gives them).
struct RosterLookups {
    std::map<int, int> regionOfTeam;
    std::map<int, QString> groupNames; // groups 0 to 7
    std::vector<std::pair<QString, int>> schools;
};
RosterLookups ReadRosterLookups();

// The 24 rows of a weapon: its fencers by last and first name, then the free fencer numbers.
std::vector<RosterRow> LoadRoster(int weapon);

// The HTML name that "Reset HTML" gives a row: names trimmed, order kept, accents as entities.
QString ResetHtmlName(const QString& lastName, const QString& firstName);

// A roster that cannot be stored as it stands; the message names the row.
class RosterError : public InputRefused {
public:
    using InputRefused::InputRefused;
};

// Writes the changed rows (rows are numbered from 1 in messages) in one transaction: every marked
// row is checked first (RosterError), and any refusal of the database (db::Error) writes nothing.
// Group, Subgroup and Advanced of existing rows keep their values. A marked row without a school
// whose cells are all empty has nothing to store and is skipped.
void SaveRosterRows(int weapon, const std::vector<RosterRow>& rows);
