// The override workbook: the spreadsheet beside the championship database from which the weapons
// marked for override take their standings, their schools' victories and their pool grid.
#pragma once

#include "core/results/Standings.h"
#include "core/results/XlsReader.h"

#include <QString>
#include <array>
#include <optional>
#include <set>
#include <vector>

// The database's folder as it is, and its file name with every "ZEVA" replaced by "Override" and every
// ".mdb" by ".xls", both without regard to case: C:\Champ\zeva2007.MDB gives C:\Champ\Override2007.xls.
QString OverrideWorkbookPath(const QString& databasePath);

// The test open of the results window's load: the digits of the weapons 0 to 5 marked in
// weaponOverride, ascending, when the workbook beside the database opens; empty when none is marked or
// the workbook is missing or unreadable. Reports nothing.
QString OverrideList(const QString& databasePath, const std::array<bool, 7>& weaponOverride);

// What a reader left out of a sheet, or why it could not read it at all.
struct WorkbookNotice {
    QString sheet; // "Data2", "Grid2"; empty when the workbook as a whole could not be read
    // Rows whose numbers are not whole numbers in range or whose school is unknown, and their row numbers
    // as a spreadsheet program shows them (the first row below the column names is 2).
    int rowsLeftOut = 0;
    std::set<int> leftOutRows;
    QString error; // not empty when the sheet could not be read (missing sheet or column)

    // One line for the operator, e.g. "Sheet Data2 of the override workbook: 3 rows were left out."
    QString text() const;
};

template <typename Row> struct WorkbookRows {
    std::vector<Row> rows; // in the sheet's order
    WorkbookNotice notice;
    bool ok() const { return notice.error.isEmpty(); }
};

// Sheet "Data<weapon>" for the screen standings (and the printed individual results): every row the
// sheet holds, excluded ones included (Excluded is true unless the cell reads false or 0, so an empty cell
// keeps the fencer out of the screen standings). V, Bouts, TS and TR must be whole numbers 0 to 32767,
// VPct a number 0 to 1 and Ind a whole number (an empty VPct or Ind reads 0); other rows are left out and
// counted. Rows with nothing in the columns read are passed over without counting.
WorkbookRows<standings::WorkbookStandingRow> ReadWorkbookStandings(const xls::Workbook& workbook, int weapon);

// Sheet "Data<weapon>" for the team tables: Team must be one of validTeams, Weapon 0 to 5 and V a whole
// number 0 to 32767; other rows are left out and counted. Exclusion marks are not read: every fencer counts.
WorkbookRows<standings::WorkbookTeamRow> ReadWorkbookTeamRows(const xls::Workbook& workbook, int weapon,
                                                              const std::set<int>& validTeams);

// The pool grid of sheet "Grid<weapon>", for the HTML pool grids: its texts as the sheet holds them, so no
// row is left out for its numbers.
struct OverrideGridRow {
    QString name;   // NAME; may be an empty text
    QString school; // SCHOOL
    QString fnum;   // FNUM as the sheet shows it
    int number = 0; // FNUM as a whole number 1 to 25 (the row's own bout column; 25 = last row), else 0
    // C01 to C25 as the sheet shows them; no value for an empty cell (an empty text is a value).
    std::array<std::optional<QString>, 25> bouts;
    QString v, ts, tr;            // as the sheet shows them; empty for an empty cell
    std::optional<int> indicator; // TS - TR when both are whole numbers
};

struct OverrideGrid {
    // The count of non-empty FNUM cells of the sheet's rows, title rows (NAME reads "NAME") not counted.
    int headingCount = 0;
    // The rows to draw, in the sheet's order: rows whose NAME reads "NAME" (a title row) or has no value
    // are skipped; a row whose NAME is an empty text is kept.
    std::vector<OverrideGridRow> rows;
    WorkbookNotice notice; // error set when the sheet or one of its columns is missing
    bool ok() const { return notice.error.isEmpty(); }
};

OverrideGrid ReadWorkbookGrid(const xls::Workbook& workbook, int weapon);

// At the results window's load: sets options.OverrideList by the test open (from options.WeaponOverride)
// and fills options.workbookStandings and options.workbookTeams for its weapons. A weapon whose Data sheet
// cannot be read is taken out of OverrideList (its figures then come from the database) and named in the
// notices, as is every sheet with rows left out. A missing or unreadable workbook empties OverrideList,
// leaves the rows alone; a missing one gives no notice, one that is there but cannot be read gives one
// notice without a sheet.
std::vector<WorkbookNotice> loadWorkbookInto(standings::Options& options, const QString& databasePath,
                                             const std::set<int>& validTeams);
// True when options hold rows read from a workbook file whose size or modification time differs now
// from when it was read (or which appeared or went away since): the caller loads it again.
bool WorkbookChanged(const standings::Options& options);

// The same from a workbook already opened (nullptr: none could be opened).
std::vector<WorkbookNotice> loadWorkbookInto(standings::Options& options, const xls::Workbook* workbook,
                                             const std::set<int>& validTeams);
