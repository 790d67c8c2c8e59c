// Every fencer's bouts, school by school and weapon by weapon: the "Full Results" printout.
#pragma once

#include "core/printing/BandedReport.h"
#include "core/setup/FullResults.h"

#include <QImage>
#include <vector>

namespace print {

// The layout as designed: the logo alone in the page header (the full results carry no title line);
// a header per school and weapon with the school's full name and the weapon name; a header per fencer
// with the name and the captions "Round", "Opponent" and "Result" over three rules; one line per bout
// (round, opponent, V or D, touches scored, a hyphen, touches received); empty footers.
ReportLayout FullResultsLayout();

// The three levels as report rows: one row per bout, and one row without a bout for a fencer who has
// none, so his header is printed all the same.
ReportData FullResultsData(const std::vector<fullresults::Block>& blocks);

// Lays the report out. A null logo keeps the built-in picture.
Document FullResults(const std::vector<fullresults::Block>& blocks, const QImage& logo);

} // namespace print
