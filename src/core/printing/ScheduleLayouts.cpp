/*
 * Turns schedule data into paged print documents by two routes. Sheets held as cells with 1-based
 * rows and columns become a grid sized in twips, which the grid printer breaks into pages; lines
 * under cells are added to the finished pages afterwards. Competitor and team schedules are
 * flattened into rows of named columns instead, and a banded layout groups those rows into pages,
 * headings and detail lines, so field names in the layout and column names in the data have to
 * agree. One dispatcher picks the route from the type the job holds, and the logo reaches only the
 * banded reports.
 */
#include "core/printing/ScheduleLayouts.h"

#include "core/printing/HeaderCode.h"
#include "core/printing/Logo.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace schedules {

using print::Align;
using print::Document;
using print::FontSpec;
using print::Grid;
using print::GridPrintOptions;

// Converts a width counted in "0" characters of the font to twips. The font's advance is used as
// it comes, without a conversion, and the padding is added once for each side: 10 units of a digit
// 120 wide with padding 30 give 1200 + 60 = 1260.
int GridColumnTwips(double units, const FontSpec& font, int cellPadding) {
    const QFontMetricsF fm(font.toQFont());
    return int(std::lround(units * fm.horizontalAdvance(QLatin1Char('0')))) + 2 * cellPadding;
}

namespace {

// ---- grid sheets ----

const FontSpec SheetFont{QStringLiteral("Times New Roman"), 12};
const FontSpec DayGridFont{QStringLiteral("Arial"), 8.25};
constexpr int SheetRowHeight = 300;   // 15 points
constexpr int DayGridRowHeight = 161; // 8.03 points
constexpr int RowLeading = 20;        // twips a row adds to its tallest font's line height

// What sets one kind of sheet apart from another. Widths and alignments are parallel lists:
// sheetGrid takes the column count from the widths and indexes the alignments with it, so both
// must have the same length.
struct SheetTemplate {
    FontSpec font;
    std::vector<double> widths;
    std::vector<Align> align; // the columns' own alignment
    int rowHeight = SheetRowHeight;
};

// The alignments are written out by hand here, one for each entry of GroupingsColumnWidths; a
// column added there needs one added here too.
SheetTemplate groupingsTemplate() {
    return {SheetFont,
            {GroupingsColumnWidths.begin(), GroupingsColumnWidths.end()},
            {Align::Right, Align::Left, Align::Left, Align::Right, Align::Left},
            SheetRowHeight};
}

SheetTemplate announcerTemplate() {
    return {SheetFont,
            {AnnouncerColumnWidths.begin(), AnnouncerColumnWidths.end()},
            std::vector<Align>(AnnouncerColumnWidths.size(), Align::Left),
            SheetRowHeight};
}

SheetTemplate dayGridTemplate() {
    return {DayGridFont,
            {DayGridColumnWidths.begin(), DayGridColumnWidths.end()},
            std::vector<Align>(DayGridColumnWidths.size(), Align::Left),
            DayGridRowHeight};
}

int lineHeight(const FontSpec& font) {
    // Rounded up, so that a row sized from this is not a fraction shorter than its line of text.
    return int(std::ceil(QFontMetricsF(font.toQFont()).height()));
}

// Bold and underline are taken from the cell as they are and replace those of the base font. A
// point size of zero or less means the cell has none of its own, and the base size stays.
FontSpec cellFont(const SheetCell& cell, const FontSpec& base) {
    FontSpec f = base;
    f.bold = cell.bold;
    f.underline = cell.underline;
    if (cell.pointSize > 0) f.pointSize = cell.pointSize;
    return f;
}

// Copies the cells of rows firstRow to lastRow, both included, into a new grid whose row 0 is
// firstRow. Cells outside the range or the template's columns are left out. If two cells share a
// place, the later one's text and alignment win.
Grid sheetGrid(const std::vector<SheetCell>& cells, int firstRow, int lastRow, const SheetTemplate& t) {
    // Rows 5 to 9 give 5 rows; a range such as 1 to 0 gives none, and the clamp keeps a more
    // reversed range from yielding a negative count.
    const int rows = std::max(0, lastRow - firstRow + 1);
    const int columns = int(t.widths.size());
    Grid grid(rows, columns);
    grid.font = t.font;
    grid.gridLines = false;
    for (int c = 0; c < columns; ++c)
        grid.columnWidths[size_t(c)] = GridColumnTwips(t.widths[size_t(c)], t.font, grid.cellPadding);
    // The template height is a minimum. With a line height of 290, 290 + 20 = 310 replaces the
    // sheet's 300, while a line height of 270 leaves it at 300.
    const int baseHeight = std::max(t.rowHeight, lineHeight(t.font) + RowLeading);
    std::fill(grid.rowHeights.begin(), grid.rowHeights.end(), baseHeight);
    for (const SheetCell& c : cells) {
        // This check also guards the indexing below: the subtractions that follow turn 1-based
        // places into 0-based ones and rely on both being in range.
        if (c.row < firstRow || c.row > lastRow || c.column < 1 || c.column > columns) continue;
        const int r = c.row - firstRow;
        print::GridCell& g = grid.cell(r, c.column - 1);
        g.text = c.text;
        // A cell that asks for neither left nor right takes its column's alignment from the
        // template.
        g.align = c.align == CellAlign::Left    ? Align::Left
                  : c.align == CellAlign::Right ? Align::Right
                                                : t.align[size_t(c.column - 1)];
        // Only cells that differ from the template get a font of their own; the others print in
        // the grid's font.
        if (c.bold || c.underline || c.pointSize > 0) {
            g.hasFont = true;
            g.font = cellFont(c, t.font);
            // A row grows with the largest font in it, so no text is cut at the row's edge.
            int& h = grid.rowHeights[size_t(r)];
            h = std::max(h, lineHeight(g.font) + RowLeading);
        }
    }
    return grid;
}

// The cells of rows firstRow to lastRow that carry a line under them, as grid positions.
std::vector<std::pair<int, int>> borderedCells(const std::vector<SheetCell>& cells, int firstRow, int lastRow,
                                               int columns) {
    // Uses the same range test and the same offsets as sheetGrid, so a pair found here names the
    // cell that sheetGrid filled. Both must be called with the same rows and columns.
    std::vector<std::pair<int, int>> out;
    for (const SheetCell& c : cells)
        if (c.bottomBorder && c.row >= firstRow && c.row <= lastRow && c.column >= 1 && c.column <= columns)
            out.emplace_back(c.row - firstRow, c.column - 1);
    return out;
}

// Draws a thin line under each bordered cell where the grid printer placed that cell: the same grid is
// laid out once more with only those cells shaded, and each shaded rectangle gives its cell's place on
// its page, wherever the rows broke.
void addBottomBorders(Document& doc, const Grid& grid, const std::vector<std::pair<int, int>>& bordered,
                      const GridPrintOptions& options) {
    // Without bordered cells the second layout would add nothing, so it is skipped.
    if (bordered.empty()) return;
    // The probe has to match the real grid in everything that decides where cells land: counts,
    // widths, heights, font and padding. A size setting left out here would move the lines away
    // from their cells. Text is not copied, because only the positions are read back.
    Grid probe(grid.rowCount(), grid.columnCount());
    probe.columnWidths = grid.columnWidths;
    probe.rowHeights = grid.rowHeights;
    probe.font = grid.font;
    probe.gridLines = false;
    probe.cellPadding = grid.cellPadding;
    // The colour never reaches the printed document; it only gives the rectangle a valid fill to
    // be recognised by.
    for (const auto& [r, c] : bordered)
        probe.cell(r, c).background = Qt::black;
    // Laid out with the very options of the real grid, so that page p of the probe stands for page
    // p of the document and any fitting to the page scales both alike.
    const Document shaded = layoutGrid(probe, options);
    for (size_t p = 0; p < shaded.pages.size() && p < doc.pages.size(); ++p)
        for (const print::Item& item : shaded.pages[p].items)
            if (const auto* rect = std::get_if<print::Rect>(&item); rect && rect->fill.isValid()) {
                // QRect::right() is left + width - 1, so the line's end adds one to reach the
                // cell's full width: a cell at 100 that is 50 wide has right() 149, and its line
                // runs to 150, where a neighbour's line begins.
                const QRect& cell = rect->rect;
                doc.pages[p].items.emplace_back(
                    print::Line{QPoint(cell.left(), cell.bottom()), QPoint(cell.right() + 1, cell.bottom())});
            }
}

int gridWidth(const Grid& grid) {
    int w = 0;
    for (int c : grid.columnWidths)
        w += c;
    return w;
}

// The plain print runs columns that do not fit onto further pages; a sheet of a few columns rather
// keeps them all on its page.
Grid narrowedToPage(Grid grid) {
    // Measured against the default page setup, not the one the sheet is later printed with, since
    // that one's margins are derived from the width this function returns.
    const int room = print::PageSetup().printable().width();
    const int width = gridWidth(grid);
    // All columns shrink by the same factor, and rounding down keeps their sum within the room:
    // with 10800 available, columns of 6000 and 9000 become 4320 and 6480. A grid that already
    // fits is not widened.
    if (width > room)
        for (int& c : grid.columnWidths)
            c = int(std::floor(double(c) * room / width));
    return grid;
}

// A portrait or landscape Letter page with the grid centred between equal side margins.
print::PageSetup centredPage(int width, QPageLayout::Orientation orientation) {
    // The orientation is set before the page size is read, so that the margins are worked out for
    // the page as it will be printed.
    print::PageSetup page;
    page.orientation = orientation;
    // On a portrait Letter page 12240 twips wide, a grid of 9000 gets margins of 1620. A grid of
    // 11000 would get 620 and is held at the minimum of 720, half an inch.
    const int side = std::max(720, (page.pageSize().width() - width) / 2);
    page.marginLeft = side;
    page.marginRight = side;
    return page;
}

// Options for the sheets centred on a portrait page. The margins come from the grid's width, so
// the grid must already be narrowed when it is passed in.
GridPrintOptions sheetOptions(const SheetText& text, const Grid& grid, const FontSpec& headerFont) {
    GridPrintOptions o;
    o.jobName = text.jobName;
    o.header = text.header;
    o.footer = text.footer;
    o.headerFont = headerFont;
    o.page = centredPage(gridWidth(grid), QPageLayout::Portrait);
    o.border = false;
    return o;
}

// The lines are appended to pages that already exist, so the layout has to come first; the same
// grid and options then go to both steps.
Document layoutSheetGrid(const Grid& grid, const std::vector<std::pair<int, int>>& bordered,
                         const GridPrintOptions& options) {
    Document doc = layoutGrid(grid, options);
    addBottomBorders(doc, grid, bordered, options);
    return doc;
}

// ---- banded reports ----

const QString Serif = QStringLiteral("Times New Roman");

FontSpec serif(double points, bool bold = false, bool italic = false, bool underline = false) {
    return FontSpec{Serif, points, bold, italic, underline};
}

// A text box as high as one line of its font.
int lineBox(double points) {
    // A twip is a twentieth of a point, and the factor 1.2 allows for line spacing: 12 points give
    // 12 * 20 * 1.2 = 288 twips, 18 points give 432.
    return int(std::lround(points * print::TwipsPerPoint * 1.2));
}

const QString StripNote =
    QStringLiteral("Strip numbers may be changed by the bout committee. Please listen for announcements.");

// Side margins that centre a report of the given width on the page.
void centreReport(print::ReportLayout& r, int width) {
    // There is no minimum margin here, unlike centredPage, so the width must be less than the
    // page's. The page's orientation has to be set before the call.
    const int side = (r.page.pageSize().width() - width) / 2;
    r.page.marginLeft = side;
    r.page.marginRight = side;
}

// Finds the controls by name and skips any the layout lacks. A null logo leaves the layout's
// built-in picture in place, and only the title's caption changes, not whether it is shown.
void setTitle(print::ReportLayout& r, const QString& title, const QImage& logo) {
    if (print::Control* t = r.control(QStringLiteral("lTournamentYear"))) t->caption = title;
    if (print::Control* img = r.control(QStringLiteral("imgLogo")); img && !logo.isNull())
        img->picture = logo;
}

// These serve as column names in the team data, as field names in the detail line and as the
// printed round headings. Their order must follow the strips of a fencer, which are added by
// index.
const QStringList RoundFields{QStringLiteral("Round #1"), QStringLiteral("Round #2"),
                              QStringLiteral("Round #3"), QStringLiteral("Round #4"),
                              QStringLiteral("Round #5"), QStringLiteral("Round #6"),
                              QStringLiteral("Round #7")};

} // namespace

// ---- grid sheets ----

print::Grid AssignmentGrid(const AssignmentSheet& sheet) {
    // Widths are narrowed after the cells are placed; row heights and fonts keep their size.
    return narrowedToPage(sheetGrid(sheet.layout.cells(), 1, sheet.layout.rowCount, groupingsTemplate()));
}

print::Grid AnnouncerGrid(const AnnouncerSheet& sheet, int firstRow, int lastRow) {
    return narrowedToPage(sheetGrid(sheet.cells, firstRow, lastRow, announcerTemplate()));
}

// The grid is not narrowed here; LayoutDayGrid passes on the day's own choice of fitting it to the
// page. Heading rows are 1-based, so row 5 merges the first two columns of grid row 4, and rows
// outside the grid are passed over.
print::Grid DayGridGrid(const DayGrid& day) {
    Grid grid = sheetGrid(day.cells, 1, day.rowCount, dayGridTemplate());
    // The round heading is wider than the abbreviation column; the name column beside it is empty.
    for (int row : day.roundHeadingRows)
        if (row >= 1 && row <= grid.rowCount()) grid.merge(row - 1, 0, 1, 2);
    grid.gridLines = true;
    return grid;
}

Document LayoutAssignmentSheet(const AssignmentSheet& sheet) {
    Grid grid = AssignmentGrid(sheet);
    // Without grid lines a long strip name may run past its column instead of being cut: the
    // columns beside the texts are a margin and an empty spacer.
    grid.overflow = true;
    // The options are built from the narrowed grid, and overflow is set before the layout that has
    // to honour it.
    const GridPrintOptions o = sheetOptions(sheet.text, grid, SheetFont);
    return layoutSheetGrid(
        grid, borderedCells(sheet.layout.cells(), 1, sheet.layout.rowCount, grid.columnCount()), o);
}

// Cuts the sheet into blocks at its page breaks and lays out each block as a grid of its own, so a
// new block starts on a new page. A block too tall for one page can still run on.
Document LayoutAnnouncerSheet(const AnnouncerSheet& sheet) {
    // A cell below the stated row count extends the sheet, so its text is not dropped.
    int rows = sheet.rowCount;
    for (const SheetCell& c : sheet.cells)
        rows = std::max(rows, c.row);
    // First rows of the blocks, closed by one row past the end. With 40 rows and breaks at 15 and
    // 30 the list is 1, 15, 30, 41, which gives rows 1 to 14, 15 to 29 and 30 to 40.
    std::vector<int> starts{1};
    // Keeps the starts strictly rising: a break at row 1, a repeated one, one out of order or one
    // past the last row is ignored, so no break adds an empty block.
    for (int r : sheet.pageBreakRows)
        if (r > starts.back() && r <= rows) starts.push_back(r);
    starts.push_back(rows + 1);

    Document doc;
    doc.jobName = sheet.text.jobName;
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        const int first = starts[i];
        // Rows without text are trimmed from the block's end, even if they carry a bottom border;
        // the first row always stays. The grid and its borders are both taken from the shortened
        // range.
        int last = starts[i + 1] - 1;
        // The empty row before the next round's heading would only push a full round over its page.
        while (last > first &&
               std::none_of(sheet.cells.begin(), sheet.cells.end(),
                            [last](const SheetCell& c) { return c.row == last && !c.text.isEmpty(); }))
            --last;
        const Grid grid = AnnouncerGrid(sheet, first, last);
        const GridPrintOptions o = sheetOptions(sheet.text, grid, SheetFont);
        Document part = layoutSheetGrid(grid, borderedCells(sheet.cells, first, last, grid.columnCount()), o);
        // Each block overwrites the setup, which does no harm: column widths depend on the
        // template and not on the rows, so the blocks share the same margins.
        doc.setup = part.setup;
        for (print::Page& p : part.pages)
            doc.pages.push_back(std::move(p));
    }
    if (doc.pages.empty()) { // nothing in the grid: header and footer only
        const Grid grid = AnnouncerGrid(sheet, 1, 0);
        doc = layoutGrid(grid, sheetOptions(sheet.text, grid, SheetFont));
    }
    return doc;
}

// Leaves the margins at their defaults instead of centring the sheet as sheetOptions does, and
// takes orientation and fitting from the day itself.
Document LayoutDayGrid(const DayGrid& day) {
    const Grid grid = DayGridGrid(day);
    GridPrintOptions o;
    o.jobName = day.text.jobName;
    o.header = day.text.header;
    o.footer = day.text.footer;
    o.headerFont = DayGridFont;
    o.page.orientation = day.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    o.fitToPage = day.fitToPage;
    return layoutSheetGrid(grid, borderedCells(day.cells, 1, day.rowCount, grid.columnCount()), o);
}

// ---- competitor and team schedules ----

print::ReportLayout CompetitorSchedulesLayout() {
    print::ReportLayout r;
    r.name = QStringLiteral("CompetitorSchedules");
    const int width = 10232;
    // On portrait Letter this gives side margins of (12240 - 10232) / 2 = 1004 twips.
    centreReport(r, width);

    print::GroupLevel fencer;
    // All three fields make up the key, so a fencer number that occurs again under another team or
    // weapon still starts a new group, and with it a new page.
    fencer.keyFields = {QStringLiteral("Team"), QStringLiteral("Weapon"), QStringLiteral("FencerNumber")};
    fencer.keepTogether = print::GroupLevel::KeepTogether::None;
    print::Section& h = fencer.header;
    h.name = QStringLiteral("CompetitorSchedules_Header");
    h.height = 3030;
    h.newPageBefore = true;
    h.image("imgLogo", QRect(2956, 0, 4320, 1005), print::builtInLogo());
    // Lies over the same strip of the header as the logo and starts hidden.
    h.label("lTournamentYear", QRect(0, 0, width, 570), QString(), serif(21.75, true), Align::Center)
        .visible = false;
    h.field("FencerName", QRect(1516, 1008, 7200, lineBox(18)), "FencerName", serif(18, true), Align::Center);
    h.field("TeamWeapon", QRect(0, 1398, width, lineBox(14.25)), "TeamWeapon", serif(14.25, true),
            Align::Center);
    h.label("lTravelingWith", QRect(0, 1930, width, lineBox(11.25)),
            "You will be traveling with:", serif(11.25, true), Align::Center);
    h.field("GroupMate1Team", QRect(3888, 2220, 855, lineBox(12)), "GroupMate1Team", serif(12));
    h.field("GroupMate1Name", QRect(4896, 2220, 3165, lineBox(12)), "GroupMate1Name", serif(12));
    h.field("GroupMate2Team", QRect(3888, 2500, 855, lineBox(12)), "GroupMate2Team", serif(12));
    h.field("GroupMate2Name", QRect(4896, 2500, 3165, lineBox(12)), "GroupMate2Name", serif(12));
    // Groups are added from the outermost inwards: the fencer first, then the rounds within that
    // fencer's page.
    r.groups.push_back(fencer);

    print::GroupLevel round;
    round.keyFields = {QStringLiteral("Round")};
    round.header.name = QStringLiteral("CS_Strips_Header");
    round.header.height = 300;
    round.header.field("RoundStrip", QRect(2448, 0, 5910, 300), "RoundStrip", serif(12, true, false, true));
    round.footer.name = QStringLiteral("CS_Strips_Footer");
    round.footer.height = 165;
    r.groups.push_back(round);

    r.detail.name = QStringLiteral("CS_Opponents_Detail");
    r.detail.height = 285;
    r.detail.field("Abbreviation", QRect(2736, 0, 870, 285), "Abbreviation", serif(12));
    r.detail.field("OpponentName", QRect(3744, 0, 5325, 285), "OpponentName", serif(12));

    r.pageFooter.name = QStringLiteral("PageFooter");
    r.pageFooter.height = 573;
    r.pageFooter.label("lBoutOrderNote", QRect(0, 0, width, 285),
                       "Note: The bout order within each round may not be exactly as shown above.",
                       serif(11.25, true), Align::Center);
    // Starts at 288, below the first note, and ends at 288 + 285 = 573, exactly the footer's
    // height.
    r.pageFooter.label("lStripNote", QRect(0, 288, width, 285), StripNote, serif(11.25, true), Align::Center);
    return r;
}

print::ReportLayout TeamSchedulesLayout() {
    print::ReportLayout r;
    r.name = QStringLiteral("TeamSchedules");
    // Must come before centreReport: the report is 13827 twips wide, more than the 12240 of a
    // portrait Letter page. On the landscape width of 15840 the margins come to 1006.
    r.page.orientation = QPageLayout::Landscape;
    const int width = 13827;
    centreReport(r, width);

    print::GroupLevel school;
    school.keyFields = {QStringLiteral("Team")};
    school.keepTogether = print::GroupLevel::KeepTogether::None;
    print::Section& h = school.header;
    h.name = QStringLiteral("TeamSchedules_Header");
    h.height = 2579;
    h.newPageBefore = true;
    h.image("imgLogo", QRect(4752, 0, 4320, 1005), print::builtInLogo());
    h.label("lTournamentYear", QRect(0, 0, width, 570), QString(), serif(26.25, true), Align::Center)
        .visible = false;
    h.field("FullTeamName", QRect(0, 1008, width, lineBox(20.25)), "FullTeamName", serif(20.25, true),
            Align::Center);
    h.label("lLocations", QRect(0, 1440, width, 570), "Fencer locations by round", serif(15.75, true),
            Align::Center);
    // Seven columns, one every 1296 twips and 1155 wide, leave gaps of 141; the last ends at 4896
    // + 6 * 1296 + 1155 = 13827, the report's right edge.
    for (int i = 0; i < 7; ++i)
        h.label(QStringLiteral("lRound%1").arg(i + 1), QRect(4896 + 1296 * i, 2294, 1155, 285),
                RoundFields[i], serif(12, true, false, true), Align::Center);
    r.groups.push_back(school);

    print::GroupLevel weapon;
    // The team is part of the key, so two schools in a row with the same weapon do not share a
    // weapon heading.
    weapon.keyFields = {QStringLiteral("Team"), QStringLiteral("Weapon")};
    weapon.header.name = QStringLiteral("TS_Weapon_Header");
    weapon.header.height = 535;
    weapon.header.field("WeaponName", QRect(0, 144, 4185, lineBox(12)), "WeaponName",
                        serif(12, true, true, true));
    r.groups.push_back(weapon);

    r.detail.name = QStringLiteral("TS_Where_Detail");
    r.detail.height = 345;
    r.detail.field("FencerName", QRect(432, 0, 4176, 345), "FencerName", serif(12));
    // Uses the same positions as the heading labels, so that each strip stands under its round;
    // change both loops together.
    for (int i = 0; i < 7; ++i)
        r.detail.field(RoundFields[i], QRect(4896 + 1296 * i, 0, 1155, 345), RoundFields[i], serif(12),
                       Align::Center);

    r.pageFooter.name = QStringLiteral("PageFooter");
    r.pageFooter.height = 285;
    r.pageFooter.label("lStripNote", QRect(0, 0, width, 285), StripNote, serif(11.25, true), Align::Center);
    return r;
}

// Makes one row per opponent and repeats the fencer's and round's values on each. Values are
// matched to columns by position, so the nine fencer values and the four added ones must keep the
// order of the names.
print::ReportData CompetitorSchedulesData(const CompetitorSchedules& s) {
    print::ReportData data(QStringList{"TeamWeapon", "Team", "FencerName", "Weapon", "FencerNumber",
                                       "GroupMate1Team", "GroupMate1Name", "GroupMate2Team", "GroupMate2Name",
                                       "Round", "RoundStrip", "Abbreviation", "OpponentName"});
    for (const CompetitorPage& p : s.pages) {
        const std::vector<QVariant> fencer{p.teamWeapon,         p.team,
                                           p.fencerName,         p.weapon,
                                           p.fencerNumber,       p.groupMates[0].abbreviation,
                                           p.groupMates[0].name, p.groupMates[1].abbreviation,
                                           p.groupMates[1].name};
        auto add = [&](const QVariant& round, const QVariant& strip, const QVariant& abbreviation,
                       const QVariant& name) {
            std::vector<QVariant> row = fencer;
            row.insert(row.end(), {round, strip, abbreviation, name});
            data.addRow(std::move(row));
        };
        // A fencer without rounds still gets one row, since a page appears only for data that has
        // a row. Likewise a round without opponents keeps its strip heading: rounds with 3 and 0
        // opponents make 4 rows.
        if (p.rounds.empty()) add(QVariant(), QVariant(), QVariant(), QVariant());
        for (const CompetitorRound& r : p.rounds) {
            if (r.opponents.empty()) add(r.round, r.roundStrip, QVariant(), QVariant());
            for (const Opponent& o : r.opponents)
                add(r.round, r.roundStrip, o.abbreviation, o.name);
        }
    }
    return data;
}

// One row per fencer, with the school and weapon repeated. The six leading values and seven strips
// follow the order of the column names.
print::ReportData TeamSchedulesData(const TeamSchedules& s) {
    print::ReportData data(
        QStringList{"FullTeamName", "Team", "Weapon", "WeaponName", "FencerNumber", "FencerName"} +
        RoundFields);
    for (const TeamPage& p : s.pages) {
        // A null fencer leaves the number, name and strips as null values but still adds the row,
        // so a school without weapons keeps its page and a weapon without fencers its heading.
        auto add = [&](const QVariant& weapon, const QVariant& weaponName, const TeamFencer* f) {
            std::vector<QVariant> row{p.fullTeamName, p.team, weapon, weaponName};
            row.push_back(f ? QVariant(f->fencerNumber) : QVariant());
            row.push_back(f ? QVariant(f->fencerName) : QVariant());
            for (size_t i = 0; i < 7; ++i)
                row.push_back(f ? QVariant(f->strips[i]) : QVariant());
            data.addRow(std::move(row));
        };
        if (p.weapons.empty()) add(QVariant(), QVariant(), nullptr);
        for (const TeamWeapon& w : p.weapons) {
            if (w.fencers.empty()) add(w.weapon, w.weaponName, nullptr);
            for (const TeamFencer& f : w.fencers)
                add(w.weapon, w.weaponName, &f);
        }
    }
    return data;
}

Document LayoutCompetitorSchedules(const CompetitorSchedules& s, const QImage& logo) {
    print::ReportLayout layout = CompetitorSchedulesLayout();
    // The layout is built afresh for each call, so the title and logo set here do not carry over
    // to another job; they must be in place before the report runs.
    setTitle(layout, s.title, logo);
    return print::runBandedReport(layout, CompetitorSchedulesData(s), print::RunOptions{s.jobName});
}

Document LayoutTeamSchedules(const TeamSchedules& s, const QImage& logo) {
    print::ReportLayout layout = TeamSchedulesLayout();
    setTitle(layout, s.title, logo);
    return print::runBandedReport(layout, TeamSchedulesData(s), print::RunOptions{s.jobName});
}

// std::visit selects the overload for the type the job holds, so a type added to ScheduleJob needs
// its own overload here. The logo is held by reference, which is enough because the visitor is
// used only within this call.
Document LayoutScheduleJob(const ScheduleJob& job, const QImage& logo) {
    struct Lay {
        const QImage& logo;
        Document operator()(const AssignmentSheet& s) const { return LayoutAssignmentSheet(s); }
        Document operator()(const AnnouncerSheet& s) const { return LayoutAnnouncerSheet(s); }
        Document operator()(const DayGrid& s) const { return LayoutDayGrid(s); }
        Document operator()(const CompetitorSchedules& s) const { return LayoutCompetitorSchedules(s, logo); }
        Document operator()(const TeamSchedules& s) const { return LayoutTeamSchedules(s, logo); }
    };
    return std::visit(Lay{logo}, job);
}

} // namespace schedules
