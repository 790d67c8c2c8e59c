// The export run: the standings of the chosen scope written beside the database as a text file or
// an HTML page (with or without pool grids). The standings and the workbook grids come from
// providers, so the run computes nothing of its own and needs no window.
#pragma once

#include "core/app/Outcome.h"
#include "core/database/Db.h"
#include "core/publish/ResultSections.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace publish {

// The download dialog's answer. type: "TXT", "HTML" or "HTMLG" (the page with pool grids).
struct DownloadRequest {
    QString type;
    qint16 genderDownload = 0; // 0 all weapons, 1 men's 0-2, 2 women's 3-5
    bool magic = false;        // keep the magic-number suffix of team names
};

// What the run needs of the championship besides the database.
struct ExportContext {
    QString databasePath;
    QString year;
    int wdRule = 0;
    bool bronzeBout = false;
    std::array<bool, 7> weaponOverride{};
};

// The context of the open championship.
ExportContext ExportContextFromCtx();

struct ExportProviders {
    std::function<standings::IndividualStandings(int weapon)> individual;
    std::function<standings::TeamTable()> teams; // the combined table of all six weapons
    // The sheet "Grid<w>" of the override workbook; nothing when it cannot be read (or no function).
    std::function<std::optional<WorkbookGrid>(int weapon)> workbookGrid;
};

// A result file written: where it is, and what the operator is told of it besides.
struct ExportWritten {
    QString path;
    std::vector<int> gridsLeftOut; // override weapons whose workbook grid could not be read
    QStringList gridsLeftOutNames; // their names
};

// The weapons of a scope, ascending.
std::vector<int> WeaponsOfScope(int genderDownload);

// The values a file writes of one row.
IndividualRowValues IndividualValues(const standings::IndividualRow& row, int weapon);
TeamRowValues TeamValues(const standings::TeamRow& row, bool magic);

// The injury note's entries of a weapon: "First Last (ABBR)", ordered by last and first name.
QStringList InjuredFencers(db::Connection& conn, int weapon);

// Every section of the file, in order: the weapons of the scope, then the combined team table.
ResultPage BuildResultPage(db::Connection& conn, const DownloadRequest& request, const ExportContext& context,
                           const ExportProviders& providers, ExportWritten* notes = nullptr);

// The whole run: sections, lines, bytes, the file beside the database. Never throws: a run that wrote
// nothing fails with what the operator is told, "The results could not be written.", the file's path
// and why.
Outcome<ExportWritten> RunExport(db::Connection& conn, const DownloadRequest& request,
                                 const ExportContext& context, const ExportProviders& providers);

// After a saved pool, dual or final-four result: the page with grids for the stored scope, no magic
// numbers. Never throws; the caller tells the operator (a failure never stops the save).
Outcome<ExportWritten> RunAutomaticExport(db::Connection& conn, qint16 genderDownload,
                                          const ExportContext& context, const ExportProviders& providers);

// What the operator is told when override weapons' grids were left out of a written page.
QString GridsLeftOutText(const ExportWritten& written);

} // namespace publish
