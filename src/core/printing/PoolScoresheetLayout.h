// The pool scoresheet page: a grid template of 18 columns and 25 rows (the fencer block, the order
// caption and the fifteen bout rows) filled for one pool and printed under its header and footer.
#pragma once

#include "core/printing/GridPrint.h"
#include "core/printing/PoolScoresheet.h"

namespace print {

constexpr int PoolSheetColumns = 18;
constexpr int PoolSheetRows = 25;
constexpr int PoolSheetSideMargin = 480; // twips, left and right

// The template as the window keeps it: headings, sheet numbers, shading, merges and rules; column
// widths fill the page's width in the template's proportions, row heights are in template units
// (the layout scales them to the page).
Grid PoolScoresheetTemplate();
// The template's row heights in its own units, rows 1 to 25.
const std::vector<double>& PoolScoresheetRowUnits();

// Writes one pool into the template: fencer names and schools by sheet number, the fifteen bout
// rows and the order label.
void FillPoolScoresheet(Grid& grid, const PoolScoresheet& sheet);

// The print job of one pool: "ZEVA Pool Scoresheet - " with the weapon, then " - Pool " and the
// pool's number, so the pools of a weapon are four jobs with four names.
QString PoolScoresheetJobName(const QString& weaponName, int stripset);

// One pool laid out on one page: the filled template under the sheet's header, its footer at the
// bottom with the reference number's barcode drawn as bars.
Document LayoutPoolScoresheet(const PoolScoresheet& sheet, const QString& weaponName);

} // namespace print
