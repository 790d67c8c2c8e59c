// The sheets of the schedule window as plain data: group assignments, schedules, announcer sheets and the
// day strip-assignment grids. Each sheet is the cells of its grid (rows and columns counted from 1, as on
// the sheet), the grid's row count, and the header, footer and job name a grid print needs. A page layout
// places them; nothing here paints.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace schedules {

// ---- strips ----

// The sort value of a strip name: the number it begins with (leading blanks skipped), 0 when it begins with
// none. Names are printed as typed; this value only orders them.
qint64 StripSortValue(const QString& name);

// A strip of one round: strips sort by their value, then by name without regard to case, then by strip set,
// so names that do not begin with a number come first and two names of one value never mix.
struct StripKey {
    qint64 value = 0;
    QString name;
    int stripSet = 0;
    StripKey() = default;
    StripKey(const QString& stripName, int set)
        : value(StripSortValue(stripName)), name(stripName), stripSet(set) {}
};
bool operator<(const StripKey& a, const StripKey& b);

// ---- what every sheet carries ----

// What the sheets take from the championship: the year of the title and the legal notice of the footers.
struct SheetContext {
    QString championshipYear;
    QString legalNotice;
};

// One weapon as the schedule window names it (the caption of its box).
struct WeaponRef {
    int weapon = 0;
    QString name;
};

// The grid print of a sheet: job name, and header and footer in the header code language.
struct SheetText {
    QString jobName;
    QString header;
    QString footer;
};

enum class CellAlign { Grid, Left, Right }; // Grid: the column's own alignment

struct SheetCell {
    int row = 0;    // from 1
    int column = 0; // from 1
    QString text;
    bool bold = false;
    bool underline = false;
    double pointSize = 0; // 0: the grid's font size
    CellAlign align = CellAlign::Grid;
    bool bottomBorder = false; // a thin solid line under the cell
    friend bool operator==(const SheetCell&, const SheetCell&) = default;
};

// The footer of the group assignments: the system's name, then the legal notice.
QString GroupingsFooterCode(const QString& legalNotice);
// The footer of the schedule, announcer and day sheets: the strip-number note, the system's name, the notice.
QString StripNoteFooterCode(const QString& legalNotice);

// ---- block layout of the group assignments and the schedule ----

// One result row: its block key, the block's heading, and the two texts of its line.
struct BlockEntry {
    QString key;
    QString heading;
    QString left;
    QString right;
};

// A heading in (column, headingRow), its lines in the rows below it, in columns column and column + 1.
struct SheetBlock {
    QString heading;
    int column = 1; // 1 or 4
    int headingRow = 1;
    std::vector<std::array<QString, 2>> lines;
};

struct BlockLayout {
    std::vector<SheetBlock> blocks;
    int rowCount = 0; // the highest row written
    // The cells of the grid: headings bold, left-aligned, with a line under both of their cells.
    std::vector<SheetCell> cells() const;
};

// Blocks 1 to 4 stand one below the other in columns 1 and 2, an empty row between them; block 5 starts
// in columns 4 and 5 on the row of block 1, and later blocks follow it there.
BlockLayout LayoutBlocks(const std::vector<BlockEntry>& entries);

// The grid template of the group assignments and the schedule (Times New Roman 12 pt; columns 1 and 4
// right-aligned, 2 and 5 left-aligned; column 3 an empty spacer). Widths in the grid's character units.
constexpr std::array<double, 5> GroupingsColumnWidths{9, 25, 7.37, 9, 25};

struct AssignmentSheet {
    enum Kind { Groupings, Schedule };
    Kind kind = Groupings;
    WeaponRef weapon;
    BlockLayout layout;
    SheetText text;
};

// The group assignments: a block per group, the members in subgroup order as abbreviation and name.
// Empty when no fencer of the weapon is drawn.
std::optional<AssignmentSheet> GroupAssignments(db::Connection& db, const WeaponRef& weapon,
                                                const SheetContext& context);
// The schedule: a block per round, its matchups by strip. Empty when the weapon has no strips.
std::optional<AssignmentSheet> ScheduleSheet(db::Connection& db, const WeaponRef& weapon,
                                             const SheetContext& context);

// ---- announcer sheets ----

// Day 1 holds the stored rounds 0 to 3, day 2 the rounds 4 to 6.
constexpr int FirstRoundOfDay(int day) {
    return day == 1 ? 0 : 4;
}
constexpr int LastRoundOfDay(int day) {
    return day == 1 ? 3 : 6;
}

// The grid template of the announcer sheet (Times New Roman 12 pt, rows 15 high; column 1 stays empty as
// the left margin).
constexpr std::array<double, 3> AnnouncerColumnWidths{19.5, 27.37, 37.35};

struct AnnouncerSheet {
    WeaponRef weapon;
    int day = 1;
    std::vector<SheetCell> cells;
    std::vector<int> pageBreakRows; // each of these rows begins a new printed page
    int rowCount = 0;
    SheetText text;
};

// The school text of a fencer on the announcer sheet: the joint school fences its men under the men's part
// of its name.
QString AnnouncerSchool(int weapon, const QString& upperMediumName);

// Under each round of the day and each of its strips, the fencers who fence there (school in capitals,
// then name); excluded, excluded-but-counting and injured fencers are left out. Each round begins a page.
// Empty when no fencer of the weapon is drawn.
std::optional<AnnouncerSheet> AnnouncerSheetFor(db::Connection& db, const WeaponRef& weapon, int day,
                                                const SheetContext& context);

// ---- day strip-assignment grid ----

// The grid template: Arial 8.25 pt; per strip k (1 to 4) column 2k - 1 the abbreviation, 2k the name.
constexpr std::array<double, 8> DayGridColumnWidths{6, 22, 7, 22, 7, 22, 7, 22};

struct DayGrid {
    WeaponRef weapon;
    int day = 1;
    std::vector<SheetCell> cells;
    std::vector<int> roundHeadingRows;
    int rowCount = 0;
    SheetText text;
    // Printed landscape, scaled to fit one page; the printer's own orientation is left as it was.
    bool landscape = true;
    bool fitToPage = true;
};

// Row 1 names the strips; under it each round of the day is a heading and, per strip, the fencers of that
// strip's matchup (first group, then second, each by abbreviation and name). A strip keeps its column in
// every round of the page; each round starts two rows below the longest strip of the round before.
// Empty when no fencer of the weapon is drawn.
std::optional<DayGrid> DayStripGrid(db::Connection& db, const WeaponRef& weapon, int day,
                                    const SheetContext& context);

} // namespace schedules
