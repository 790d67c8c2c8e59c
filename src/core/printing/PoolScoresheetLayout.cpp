#include "core/printing/PoolScoresheetLayout.h"

#include "core/printing/Code128.h"

#include <cmath>
#include <numeric>

namespace print {

namespace {

const QColor LightGrey(0xD8, 0xD8, 0xD8);
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor DarkGrey(0x80, 0x80, 0x80);

// Column widths in the template's units; column 2 has the grid's default width. Column 17 is hidden
// when the sheet is printed.
const std::vector<double>& columnUnits() {
    static const std::vector<double> units{11.5, 8.0, 4,   6.25, 4, 4, 4,    4, 4,
                                           4,    4,   0.4, 4,    5, 5, 5.25, 0, 7.5};
    return units;
}

// Rows and columns are numbered from 1 here, as on the sheet.
GridCell& at(Grid& g, int col, int row) {
    return g.cell(row - 1, col - 1);
}

void put(Grid& g, int col, int row, const QString& text, Align align, const FontSpec& font) {
    GridCell& c = at(g, col, row);
    c.text = text;
    c.align = align;
    c.hasFont = true;
    c.font = font;
}

void merge(Grid& g, int row, int firstCol, int lastCol) {
    g.merge(row - 1, firstCol - 1, 1, lastCol - firstCol + 1);
}

} // namespace

const std::vector<double>& PoolScoresheetRowUnits() {
    static const std::vector<double> units = [] {
        std::vector<double> u{19.68, 24, 24, 24, 24, 24, 24, 2.36, 22.5, 16};
        u.resize(PoolSheetRows, 11.81);
        return u;
    }();
    return units;
}

Grid PoolScoresheetTemplate() {
    Grid g(PoolSheetRows, PoolSheetColumns);
    g.font = times(12);

    // The widths fill the paper between the side margins, in the template's proportions.
    const PageSetup page;
    const double width = page.paper.width() - 2 * PoolSheetSideMargin;
    const std::vector<double>& cu = columnUnits();
    const double sum = std::accumulate(cu.begin(), cu.end(), 0.0);
    for (int c = 0; c < PoolSheetColumns; ++c)
        g.columnWidths[size_t(c)] = int(std::floor(cu[size_t(c)] * width / sum));
    const std::vector<double>& ru = PoolScoresheetRowUnits();
    for (int r = 0; r < PoolSheetRows; ++r)
        g.rowHeights[size_t(r)] = int(std::lround(ru[size_t(r)] * 20));

    // The heading row.
    for (int c = 1; c <= PoolSheetColumns; ++c)
        at(g, c, 1).background = LightGrey;
    merge(g, 1, 1, 3);
    put(g, 1, 1, QStringLiteral("Name"), Align::Left, times(12, true));
    put(g, 4, 1, QStringLiteral("School"), Align::Center, times(12, true));
    put(g, 5, 1, QStringLiteral("No."), Align::Center, times(12, true));
    for (int n = 1; n <= 6; ++n)
        put(g, n + 5, 1, QString::number(n), Align::Center, times(12, true));
    put(g, 13, 1, QStringLiteral("V"), Align::Center, times(12, true));

    // The fencer block: name, school, sheet number, the result matrix with its dark diagonal, the
    // spacer, the victories and the signature.
    for (int row = 2; row <= 7; ++row) {
        merge(g, row, 1, 3);
        put(g, 5, row, QString::number(row - 1), Align::Center, times(12, true));
        at(g, 5, row).background = LightGrey;
        at(g, row + 4, row).background = DarkGrey;
    }
    for (int row = 1; row <= 7; ++row)
        at(g, 12, row).background = Silver;

    // Rows 8 and 9 carry no rules; row 9 is the order caption.
    for (int row = 8; row <= 9; ++row)
        for (int c = 1; c <= PoolSheetColumns; ++c)
            at(g, c, row).ruled = false;
    merge(g, 9, 4, 7);
    merge(g, 9, 8, 14);
    at(g, 4, 9).align = Align::Right;
    put(g, 8, 9, QStringLiteral("Bout Order"), Align::Left, times(15.75, true));

    // The bout list, ruled as a box over columns 2 to 16.
    const FontSpec heading = times(12, true);
    for (int row = 10; row <= PoolSheetRows; ++row) {
        for (int c : {1, 17, 18})
            at(g, c, row).ruled = false;
        merge(g, row, 3, 5);
        merge(g, row, 6, 7);
        merge(g, row, 8, 9);
        merge(g, row, 10, 13);
        merge(g, row, 14, 16);
    }
    for (int c = 2; c <= 16; ++c)
        at(g, c, 10).background = Silver;
    put(g, 2, 10, QStringLiteral("Bout"), Align::Center, heading);
    put(g, 3, 10, QStringLiteral("Competitor"), Align::Center, heading);
    put(g, 6, 10, QStringLiteral("Touches"), Align::Center, heading);
    put(g, 8, 10, QStringLiteral("Touches"), Align::Center, heading);
    put(g, 10, 10, QStringLiteral("Competitor"), Align::Center, heading);
    put(g, 14, 10, QStringLiteral("Warnings"), Align::Center, heading);
    return g;
}

void FillPoolScoresheet(Grid& g, const PoolScoresheet& sheet) {
    for (int n = 1; n <= 6; ++n) {
        const PoolSheetFencer& f = sheet.fencers[size_t(n - 1)];
        put(g, 1, n + 1, f.name, Align::Left, times(12, true));
        put(g, 4, n + 1, f.school, Align::Center, times(12));
    }
    put(g, 4, 9, sheet.orderLabel, Align::Right, times(15.75, true));
    // The bout rows are the template's lowest: a narrow face for the bout, Arial for the names.
    const FontSpec narrow{QStringLiteral("Arial Narrow"), 8.25, true};
    const FontSpec small{QStringLiteral("Arial"), 8.25};
    for (const PoolSheetBout& b : sheet.bouts) {
        if (b.bout < 1 || b.bout > 15) continue;
        const int row = b.bout + 10;
        put(g, 2, row, b.label, Align::Center, narrow);
        put(g, 3, row, b.leftName, Align::Left, small);
        put(g, 10, row, b.rightName, Align::Left, small);
    }
    // The signature heading and boxes span columns 14 to 18, over the hidden column 17.
    put(g, 14, 1, QStringLiteral("Signature"), Align::Center, times(12, true));
    for (int row = 1; row <= 7; ++row)
        merge(g, row, 14, 18);
    g.columnWidths[16] = 0;
}

QString PoolScoresheetJobName(const QString& weaponName, int stripset) {
    return QStringLiteral("ZEVA Pool Scoresheet - %1 - Pool %2").arg(weaponName).arg(stripset + 1);
}

Document LayoutPoolScoresheet(const PoolScoresheet& sheet, const QString& weaponName) {
    Grid grid = PoolScoresheetTemplate();
    FillPoolScoresheet(grid, sheet);

    GridPrintOptions o;
    o.jobName = PoolScoresheetJobName(weaponName, sheet.stripset);
    o.header = sheet.header;
    o.footer = sheet.footer;
    o.headerFont = FontSpec{QStringLiteral("Times New Roman"), 12};
    o.page.marginLeft = o.page.marginRight = PoolSheetSideMargin;
    o.page.marginTop = o.page.marginBottom = PoolSheetSideMargin;
    o.border = false;

    // The rows share what the header and footer leave of the page, in the template's proportions.
    const QRect area = o.page.printable();
    int headerHeight = 0;
    int footerHeight = 0;
    layoutHeaderCode(o.header, o.headerFont, area, false, &headerHeight);
    layoutHeaderCode(o.footer, o.headerFont, area, true, &footerHeight);
    const int room = area.height() - headerHeight - footerHeight - 2 * o.headerGap;
    const std::vector<double>& ru = PoolScoresheetRowUnits();
    const double sum = std::accumulate(ru.begin(), ru.end(), 0.0);
    // Never taller than 30 twips a unit, so a short header leaves the rows as a scoresheet needs them.
    const double scale = std::min(30.0, room / sum);
    for (int r = 0; r < PoolSheetRows; ++r)
        grid.rowHeights[size_t(r)] = std::max(1, int(std::floor(ru[size_t(r)] * scale)));

    Document doc = layoutGrid(grid, o);
    // The footer's barcode text stands right-aligned on its line: its bars end at the right margin.
    for (Page& page : doc.pages) {
        for (Item& item : page.items)
            if (auto* t = std::get_if<TextBox>(&item); t && t->font.family == code128::FontFamily) {
                t->rect.setLeft(area.left());
                t->rect.setRight(area.right());
                t->align = Align::Right;
            }
        drawBarcodeTexts(page);
    }
    return doc;
}

} // namespace print
