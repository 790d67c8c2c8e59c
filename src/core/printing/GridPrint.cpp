/*
 * Turns a grid of cells into pages of positioned text boxes and rectangles. The header and footer
 * code is laid out first, and the height it takes decides the room left for the grid. Visible rows
 * and columns are then either scaled to one page or cut into bands, and each pair of a column band
 * and a row band becomes a page. Sizes are in twips, and positions stay fractional until an item
 * is placed, so rounding does not add up.
 */
#include "core/printing/GridPrint.h"

#include "core/printing/HeaderCode.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace print {

// Columns start 1000 twips wide and rows 285 high. The cells lie row after row in one vector, so
// with 5 columns the cell at row 2, column 3 is element 13.
Grid::Grid(int rows, int cols)
    : columnWidths(size_t(cols), 1000), rowHeights(size_t(rows), 285), m_rows(rows), m_cols(cols),
      m_cells(size_t(rows) * size_t(cols)) {}

GridCell& Grid::cell(int row, int col) {
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        throw std::out_of_range("grid cell outside the grid");
    return m_cells[size_t(row) * size_t(m_cols) + size_t(col)];
}

const GridCell& Grid::cell(int row, int col) const {
    // Shares the bounds check of the other overload; the cast only serves to read.
    return const_cast<Grid*>(this)->cell(row, col);
}

void Grid::merge(int row, int col, int rowSpan, int colSpan) {
    GridCell& c = cell(row, col);
    // cell() has already checked the corner, so at least one row and column remain and the limits
    // of the clamp are valid. In a grid of 10 rows, a span of 5 from row 8 becomes 2.
    c.rowSpan = std::clamp(rowSpan, 1, m_rows - row);
    c.colSpan = std::clamp(colSpan, 1, m_cols - col);
}

// ---- header and footer ----

std::vector<Item> layoutHeaderCode(const QString& code, const FontSpec& start, const QRect& area,
                                   bool fromBottom, int* height) {
    std::vector<Item> items;
    // A height of 0 also tells layoutGrid to leave out the gap beside the grid.
    if (code.isEmpty()) {
        if (height) *height = 0;
        return items;
    }
    const std::vector<HeaderLine> lines = parseHeaderCode(code, start);
    struct Measured {
        double ascent = 0;
        double height = 0;
    };
    // All lines are measured before any is placed, because a footer's first line can only be found
    // from the total height.
    std::vector<Measured> measured;
    double total = 0;
    for (const HeaderLine& line : lines) {
        Measured m;
        bool any = false;
        for (const auto& part : line.parts)
            for (const HeaderRun& run : part) {
                const QFontMetricsF fm(run.font.toQFont());
                m.ascent = std::max(m.ascent, fm.ascent());
                m.height = std::max(m.height, fm.height());
                any = true;
            }
        // A line without runs still takes the height of the font in force at its end, which is how
        // repeated line breaks make blank space.
        if (!any) {
            const QFontMetricsF fm(line.endFont.toQFont());
            m.ascent = fm.ascent();
            m.height = fm.height();
        }
        measured.push_back(m);
        total += m.height;
    }
    // QRect's bottom() is the last row inside the rectangle, so the edge is one further; right()
    // below is treated the same way.
    double y = fromBottom ? area.bottom() + 1 - total : area.top();
    for (size_t i = 0; i < lines.size(); ++i) {
        for (int p = 0; p < 3; ++p) {
            const auto& runs = lines[i].parts[size_t(p)];
            std::vector<double> widths;
            double width = 0;
            for (const HeaderRun& run : runs) {
                widths.push_back(QFontMetricsF(run.font.toQFont()).horizontalAdvance(run.text));
                width += widths.back();
            }
            // The three parts of a line are set left, centred and right, each from its own width.
            // Long parts may overlap, as nothing here wraps or moves them.
            double x = p == 0   ? area.left()
                       : p == 1 ? area.left() + (area.width() - width) / 2
                                : area.right() + 1 - width;
            for (size_t r = 0; r < runs.size(); ++r) {
                const QFontMetricsF fm(runs[r].font.toQFont());
                TextBox t;
                t.text = runs[r].text;
                t.font = runs[r].font;
                t.clip = false;
                // Runs of different sizes share the line's baseline.
                const double top = y + measured[i].ascent - fm.ascent();
                t.rect = QRect(int(std::floor(x)), int(std::floor(top)), int(std::ceil(widths[r])) + 2,
                               int(std::ceil(fm.height())));
                items.emplace_back(t);
                // Advances by the measured width, not by the rounded box, so that the runs stay
                // joined.
                x += widths[r];
            }
        }
        y += measured[i].height;
    }
    if (height) *height = int(std::ceil(total));
    return items;
}

// ---- the grid ----

namespace {

// A text wider than its cell (a long name or school) prints smaller, but never so small that it cannot
// be read on paper: below 70 % of its size it is cut at the cell's right edge instead, its start kept.
constexpr double SmallestShrink = 0.7;

// Changes only the text box, so the cell keeps its own font. A text 1200 wide in a room of 960 has
// a fit of 0.8, and 8.25 pt becomes 6.6 pt. At a width of 2000 the fit is 0.48, so the size stops
// at 70 %, 5.775 pt, and the text is clipped.
void shrinkToFit(TextBox& t, FontMeasure& measure) {
    if (t.rect.width() <= 0) return;
    measure.use(t.font);
    if (measure.surelyFits(t.text, t.rect.width())) return;
    const double width = measure.width(t.text);
    if (width <= t.rect.width()) return;
    const double fit = double(t.rect.width()) / width;
    t.font.pointSize *= std::max(SmallestShrink, fit);
    if (fit < SmallestShrink) {
        t.clip = true;
        // Left alignment keeps the start readable; a centred text would lose both ends to the
        // clipping.
        t.align = Align::Left;
    }
}

struct Band {
    int first; // index into the visible rows or columns
    int last;  // inclusive
};

// Fills each band until the next size would pass the room: sizes 400, 400, 400 in a room of 1000
// give the bands 0 to 1 and 2 to 2. A size larger than the room gets a band of its own, so the
// loop always moves on. An empty list gives no band.
std::vector<Band> split(const std::vector<int>& sizes, double room) {
    std::vector<Band> bands;
    int start = 0;
    double used = 0;
    for (int i = 0; i < int(sizes.size()); ++i) {
        if (i > start && used + sizes[size_t(i)] > room) {
            bands.push_back({start, i - 1});
            start = i;
            used = 0;
        }
        used += sizes[size_t(i)];
    }
    if (start < int(sizes.size())) bands.push_back({start, int(sizes.size()) - 1});
    return bands;
}

} // namespace

Document layoutGrid(const Grid& grid, const GridPrintOptions& o) {
    Document doc;
    doc.jobName = o.jobName;
    doc.setup = o.page;
    const QRect area = o.page.printable();

    // Header and footer take their room first; the grid has what is left between them.
    int headerHeight = 0;
    int footerHeight = 0;
    const std::vector<Item> header = layoutHeaderCode(o.header, o.headerFont, area, false, &headerHeight);
    const std::vector<Item> footer = layoutHeaderCode(o.footer, o.headerFont, area, true, &footerHeight);
    QRect room = area;
    if (headerHeight > 0) room.setTop(area.top() + headerHeight + o.headerGap);
    if (footerHeight > 0) room.setBottom(area.bottom() - footerHeight - o.headerGap);

    // rows and cols hold the grid indices of what is visible, rowH and colW the matching sizes;
    // each pair must stay in step. The size checks are needed because the width and height vectors
    // are public and may be shorter than the grid.
    std::vector<int> rows, cols, rowH, colW;
    for (int r = 0; r < grid.rowCount(); ++r)
        if (size_t(r) < grid.rowHeights.size() && grid.rowHeights[size_t(r)] > 0) {
            rows.push_back(r);
            rowH.push_back(grid.rowHeights[size_t(r)]);
        }
    for (int c = 0; c < grid.columnCount(); ++c)
        if (size_t(c) < grid.columnWidths.size() && grid.columnWidths[size_t(c)] > 0) {
            cols.push_back(c);
            colW.push_back(grid.columnWidths[size_t(c)]);
        }
    double totalW = 0, totalH = 0;
    for (int w : colW)
        totalW += w;
    for (int h : rowH)
        totalH += h;

    double scale = 1;
    std::vector<Band> rowBands{{0, int(rows.size()) - 1}};
    std::vector<Band> colBands{{0, int(cols.size()) - 1}};
    if (o.fitToPage) {
        // One factor serves both directions, so the grid keeps its proportions. A grid 14400 wide
        // in a room of 10800 gives 0.75, unless the height asks for less.
        if (totalW > 0 && totalH > 0) scale = std::min({1.0, room.width() / totalW, room.height() / totalH});
    } else {
        rowBands = split(rowH, room.height());
        colBands = split(colW, room.width());
    }

    // Where each visible row and column starts, in unscaled twips from the grid's corner.
    std::vector<double> rowTop(rows.size() + 1, 0), colLeft(cols.size() + 1, 0);
    for (size_t i = 0; i < rows.size(); ++i)
        rowTop[i + 1] = rowTop[i] + rowH[i];
    for (size_t i = 0; i < cols.size(); ++i)
        colLeft[i + 1] = colLeft[i] + colW[i];

    // The visible index of a grid row or column, or of the next visible one after it.
    auto visibleIndex = [](const std::vector<int>& list, int value) {
        return int(std::lower_bound(list.begin(), list.end(), value) - list.begin());
    };

    // At a scale of 0.75 the line of 10 twips becomes 8 and the frame of 30 below becomes 23;
    // neither drops below 1.
    const int thin = std::max(1, int(std::lround(10 * scale)));
    // With two column bands and three row bands, the first three pages run down the left columns
    // and the next three down the right ones.
    for (const Band& cb : colBands) {
        for (const Band& rb : rowBands) {
            Page page;
            page.items = header;
            const double bandW = (colLeft[size_t(cb.last) + 1] - colLeft[size_t(cb.first)]) * scale;
            const double x0 = o.fitToPage ? room.left() + (room.width() - bandW) / 2 : room.left();
            const double y0 = room.top();
            // Both helpers round the position of an edge, not the size of a cell, so neighbouring
            // cells meet at the same edge without a gap.
            auto px = [&](int vc) {
                return int(std::lround(x0 + (colLeft[size_t(vc)] - colLeft[size_t(cb.first)]) * scale));
            };
            auto py = [&](int vr) {
                return int(std::lround(y0 + (rowTop[size_t(vr)] - rowTop[size_t(rb.first)]) * scale));
            };

            // With fit to page and nothing visible, the single band runs from 0 to -1, and the
            // page carries only its header and footer.
            if (!rows.empty() && !cols.empty()) {
                // Cells hidden under a merged cell are not drawn on their own.
                std::vector<char> covered(size_t(grid.rowCount()) * size_t(grid.columnCount()), 0);
                // Marks by grid index, hidden rows and columns included. It relies on spans that
                // stay inside the grid, as merge() makes them.
                for (int r = 0; r < grid.rowCount(); ++r)
                    for (int c = 0; c < grid.columnCount(); ++c) {
                        const GridCell& cell = grid.cell(r, c);
                        if (cell.rowSpan > 1 || cell.colSpan > 1)
                            for (int rr = r; rr < r + cell.rowSpan; ++rr)
                                for (int cc = c; cc < c + cell.colSpan; ++cc)
                                    if (rr != r || cc != c)
                                        covered[size_t(rr) * size_t(grid.columnCount()) + size_t(cc)] = 1;
                    }
                FontMeasure measure;
                for (int vr = rb.first; vr <= rb.last; ++vr) {
                    for (int vc = cb.first; vc <= cb.last; ++vc) {
                        const int r = rows[size_t(vr)];
                        const int c = cols[size_t(vc)];
                        if (covered[size_t(r) * size_t(grid.columnCount()) + size_t(c)]) continue;
                        const GridCell& cell = grid.cell(r, c);
                        // A merged block ends at its last visible row and column, within this page.
                        const int lastVr = std::min(rb.last, visibleIndex(rows, r + cell.rowSpan) - 1);
                        const int lastVc = std::min(cb.last, visibleIndex(cols, c + cell.colSpan) - 1);
                        const QRect rect(QPoint(px(vc), py(vr)),
                                         QPoint(px(lastVc + 1) - 1, py(lastVr + 1) - 1));
                        if (cell.background.isValid())
                            page.items.emplace_back(Rect{rect, cell.background, QColor(), 0});
                        if (grid.gridLines && cell.ruled)
                            page.items.emplace_back(Rect{rect, QColor(), QColor(Qt::black), thin});
                        if (!cell.text.isEmpty()) {
                            TextBox t;
                            const int pad = int(std::lround(grid.cellPadding * scale));
                            t.rect = rect.adjusted(pad, 0, -pad, 0);
                            t.text = cell.text;
                            t.font = cell.hasFont ? cell.font : grid.font;
                            // The page scale comes first; shrinkToFit may then reduce the size
                            // further for this one text.
                            t.font.pointSize *= scale;
                            t.align = cell.align;
                            if (grid.overflow)
                                t.clip = false;
                            else
                                shrinkToFit(t, measure);
                            t.middle = true;
                            page.items.emplace_back(t);
                        }
                    }
                }
                // The frame goes around this page's band, so a grid spread over several pages is
                // framed on each of them.
                if (o.border)
                    page.items.emplace_back(Rect{QRect(QPoint(px(cb.first), py(rb.first)),
                                                       QPoint(px(cb.last + 1) - 1, py(rb.last + 1) - 1)),
                                                 QColor(), QColor(Qt::black),
                                                 std::max(1, int(std::lround(30 * scale)))});
            }
            page.items.insert(page.items.end(), footer.begin(), footer.end());
            doc.pages.push_back(std::move(page));
        }
    }
    return doc;
}

// The notice is escaped so that a slash in it prints as text and is not read as a code.
QString systemFooterCode(const QString& legalNotice) {
    return QStringLiteral(
               "/fn\"Times New Roman\"/fz\"18\"/n/c/fi1/fb1ZEVA Fencing Championship Scoring System"
               "/n/fz\"14\"/c") +
           escapeHeaderText(legalNotice);
}

QString boutTableHeaderCode(const QString& year, const QString& weaponName, const QString& reportTitle) {
    QString title = reportTitle;
    // The wording is changed before escaping, so the search sees the plain title: "Round 2
    // Standings" becomes "Round 2 Table and Standings". A title without that exact word stays as
    // it is.
    title.replace(QStringLiteral("Standings"), QStringLiteral("Table and Standings"), Qt::CaseSensitive);
    return QStringLiteral("/c/fb1/fz\"24\"") + escapeHeaderText(year) +
           QStringLiteral(" ZEVA Championships/n/c/fz\"48\"") + escapeHeaderText(weaponName) +
           QStringLiteral("/n/n/c/fz\"16\"") + escapeHeaderText(title) + QStringLiteral("/n/n");
}

} // namespace print
