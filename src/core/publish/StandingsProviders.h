// The export's rows from the standings service, on the same options (override workbook included)
// as the results window, so a result file always says what the screen says.
#pragma once

#include "core/database/Db.h"
#include "core/publish/ExportRun.h"
#include "core/results/OverrideWorkbook.h"
#include "core/results/Standings.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace publish {

// Fills options.OverrideList and the workbook rows from the workbook beside the database; the
// team rows are checked against the school numbers of Teams. Throws db::Error.
std::vector<WorkbookNotice> LoadOverrideWorkbookInto(db::Connection& conn, standings::Options& options,
                                                     const QString& databasePath);

// The sheet "Grid<w>" as the HTML pool grid takes it.
WorkbookGrid ToWorkbookGrid(const OverrideGrid& grid);

// The sheet "Grid<w>" of an opened workbook; nothing when there is none (nullptr) or the sheet (or one
// of its columns) cannot be read.
std::optional<WorkbookGrid> ReadWorkbookGridFrom(const xls::Workbook* workbook, int weapon);

// Rows of the standings service on the given options; conn must outlive the providers.
ExportProviders StandingsProviders(db::Connection& conn, const standings::Options& options,
                                   const QString& databasePath);

// As StandingsProviders, but the options (the context's and the workbook's) are loaded when the run
// first asks for rows, so a failure to read them ends the run as a failed export. The workbook's
// notices go to tell.
ExportProviders LoadingStandingsProviders(db::Connection& conn, const QString& databasePath,
                                          std::function<void(const std::vector<WorkbookNotice>&)> tell);

} // namespace publish
