// The list of competitors of the whole championship, all weapons together, grouped by school.
#pragma once

#include "core/printing/BandedReport.h"

namespace db {
class Connection;
}

namespace print {

// The layout as designed: page header with the hidden title, "List of Competitors" and the built-in
// logo; a school header with the name, the number of entries and a rule; the fencers indented; space
// after each school; "Page %p of %P" at the foot of each page.
ReportLayout CompleteRostersLayout();

// Reads the rosters and lays the report out. A null logo keeps the built-in picture.
Document CompleteRosters(db::Connection& conn, const QString& championshipYear, const QImage& logo,
                         const QDate& today = QDate::currentDate());

} // namespace print
