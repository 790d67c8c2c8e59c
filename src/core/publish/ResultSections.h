// What a result file holds: the values of its sections and rows, as the export run gathers them.
// The text and HTML writers turn these into lines and read nothing else.
#pragma once

#include "core/results/BoutTable.h"
#include "core/results/Standings.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace publish {

// One individual row: place, names and school as written; PCT a share 0 to 1; IND = TS - TR.
struct IndividualRowValues {
    QString place;
    QString name;
    QString htmlName; // already through ToHtmlName; may hold character references
    QString school;
    QString v;
    double pct = 0;
    int ts = 0;
    int tr = 0;
    bool operator==(const IndividualRowValues&) const = default;
};

struct TeamRowValues {
    QString place;
    QString school;
    QString total;
    std::array<QString, 6> weapon{}; // MS, MF, ME, WS, WF, WE
    QString xtr;
    bool operator==(const TeamRowValues&) const = default;
};

// A weapon's pool grid as the override workbook's sheet "Grid<w>" gives it.
struct WorkbookGridRow {
    std::optional<QString> name; // empty optional: the sheet's cell has no value
    QString school;
    QString fnum;
    std::array<std::optional<QString>, 25> c{}; // C01 to C25; no value for an empty cell
    QString v, ts, tr;
    bool operator==(const WorkbookGridRow&) const = default;
};

struct WorkbookGrid {
    int count = 0; // the sheet's non-empty FNUM cells
    std::vector<WorkbookGridRow> rows;
    bool operator==(const WorkbookGrid&) const = default;
};

struct Section {
    bool team = false;
    int weapon = 0;       // 0 in the team section
    QString abbreviation; // the heading's anchor; "TM" in the team section
    QString reportName;
    QString lastRound;
    QString finalFourSummary; // lines joined by CR LF; empty without a final four
    standings::FinalFourState finalFour;
    std::vector<IndividualRowValues> rows;
    std::vector<TeamRowValues> teamRows;
    // The injury note's entries, "First Last (ABBR)" each, in the note's order.
    QStringList injured;
    // The pool grid: a bout table or a workbook sheet; neither when the page has no grids or the
    // workbook could not be read.
    std::optional<bouttable::BoutTable> boutTable;
    std::optional<WorkbookGrid> workbookGrid;

    int rowCount() const { return int(team ? teamRows.size() : rows.size()); }
    bool operator==(const Section&) const = default;
};

struct PageValues {
    QString year;
    int genderDownload = 0;
    int wdRule = 0;
    bool bronzeBout = false;
    bool gridFlag = false;
    bool operator==(const PageValues&) const = default;
};

struct ResultPage {
    PageValues page;
    std::vector<Section> sections;
};

// "0.000" of a share.
QString FormatPct(double pct);
// "+0;-0;+0": always signed, "+0" for zero.
QString FormatInd(int ind);
// The leading number of a text, 0 when it has none ("12T" -> 12, "" -> 0).
int LeadingNumber(const QString& text);

} // namespace publish
