// The grid printer: a grid of cells (texts, merged cells, borders, shading, column widths and row
// heights) laid out into pages under a print header and footer written in the header code language.
#pragma once

#include "core/printing/PageModel.h"

#include <QString>
#include <vector>

namespace print {

struct GridCell {
    QString text;
    Align align = Align::Left;
    QColor background;    // invalid: none
    bool hasFont = false; // false: the grid's font
    FontSpec font;
    int rowSpan = 1; // a merged cell covers rowSpan x colSpan cells from its top left cell
    int colSpan = 1;
    bool ruled = true; // with the grid's lines: false leaves this cell without its lines
};

class Grid {
public:
    Grid(int rows, int cols);

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_cols; }

    // 0-based. Every layout indexes within the grid it made: a cell outside it is a fault of the code,
    // thrown as std::out_of_range, never a condition an operator is told about.
    GridCell& cell(int row, int col);
    const GridCell& cell(int row, int col) const;
    void setText(int row, int col, const QString& text) { cell(row, col).text = text; }
    // Merges the block; its text, alignment and shading are those of the top left cell.
    void merge(int row, int col, int rowSpan, int colSpan);

    // Widths and heights in twips; 0 hides the column or row.
    std::vector<int> columnWidths;
    std::vector<int> rowHeights;
    FontSpec font{QStringLiteral("Arial"), 8.25};
    bool gridLines = true; // thin lines around every cell
    int cellPadding = 40;  // twips between a cell's edge and its text
    // A text wider than its cell runs on past it (the cells beside it are margin or spacer); otherwise
    // it prints smaller, down to 70 % of its size, and what still does not fit is cut at the cell's
    // right edge.
    bool overflow = false;

private:
    int m_rows;
    int m_cols;
    std::vector<GridCell> m_cells;
};

struct GridPrintOptions {
    QString jobName;
    QString header;                                   // header code, printed at the top of every page
    QString footer;                                   // header code, printed at the bottom of every page
    FontSpec headerFont{QStringLiteral("Arial"), 10}; // the font before any code changes it
    PageSetup page;                                   // paper, orientation and margins
    bool fitToPage = false;                           // scale the grid down so it fits one page
    bool border = true;                               // a frame around the printed grid
    int headerGap = 120; // twips between the header and the grid, and the grid and the footer
};

// Lays the grid out. The fit-to-page print scales the grid (never up) to one page; the plain print
// runs it over as many pages as its rows and columns need, rows first.
Document layoutGrid(const Grid& grid, const GridPrintOptions& options);

// The lines of header code laid out from the top (footer: from the bottom) of `area`, returned as
// page items; `height` receives the height they take.
std::vector<Item> layoutHeaderCode(const QString& code, const FontSpec& start, const QRect& area,
                                   bool fromBottom, int* height = nullptr);

// ---- the grid printouts' shared header and footer ----

// Footer of every grid printout: an empty line, the system's name centred in bold italic 18 pt Times
// New Roman, and the legal notice centred in 14 pt.
QString systemFooterCode(const QString& legalNotice);

// Header of a weapon's bout table: the championship title, the weapon name, and the round title with
// "Standings" read as "Table and Standings". Values are escaped.
QString boutTableHeaderCode(const QString& year, const QString& weaponName, const QString& reportTitle);

} // namespace print
