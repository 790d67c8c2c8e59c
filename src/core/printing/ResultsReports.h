// The printed results of the results window: the team tables (TeamResults), each weapon's individual
// results (IndividualResults), its bout table (DoGrid), and the run that prints them in order.
#pragma once

#include "core/app/Outcome.h"
#include "core/printing/BandedReport.h"
#include "core/printing/GridPrint.h"
#include "core/results/BoutTable.h"
#include "core/results/ResultsRequests.h"
#include "core/results/Standings.h"

#include <QDateTime>
#include <QImage>
#include <array>
#include <functional>
#include <vector>

namespace print {

// What every report of one run shares.
struct ResultsReportSettings {
    QString year;                // championshipYear
    QImage logo;                 // null: the layout's built-in picture
    bool letterhead = false;     // no page footer, a deeper top margin
    QString legalNotice;         // lCopyright
    QString footerFileName;      // lblFilename
    bool finalStandings = false; // "&Final Team Results"
    QDateTime now = QDateTime::currentDateTime();
};

// The database's file name without its folder and without a final ".mdb" (any case).
QString FooterFileName(const QString& databasePath);

// ---- team tables (kind 0 all schools, 1 men's weapons, 2 women's weapons) ----

// Refills TeamScratchpad for the table in one transaction: the schools' victories per weapon from the
// standings service (the per-fencer injury rules, as the screen counts them), the workbook weapons'
// victories, the extra victories and the points. Returns whether the extra victories are printed.
// Throws db::Error; a failed refill leaves the table as it was.
bool TeamScratchpadRefill(db::Connection& conn, int kind, const standings::Options& options);

ReportLayout TeamResultsLayout();
// "Teams", "Men's Teams", "Women's Teams" as the report heads them.
QString TeamResultsCaption(int kind);
// Refills the scratch table and lays out the table's report.
Document TeamResults(db::Connection& conn, int kind, const standings::Options& options,
                     const ResultsReportSettings& settings);

// ---- individual results ----

// Refills ResultsScratchpad for all weapons in one transaction: one row per fencer with counted bouts,
// the workbook's rows for the workbook weapons. Throws db::Error.
void ResultsScratchpadRefill(db::Connection& conn, const standings::Options& options);

ReportLayout IndividualResultsLayout();
// Strips the page header down to its column headings.
void HideReportLabels(ReportLayout& layout);

struct IndividualStep {
    QString reportTitle; // the round-status line, also the bout table's title
    bool hasFinalFour = false;
    Document doc;
};
// The weapon's step: its title, its finalists taken out of the scratch table (database weapons with a
// final four), and its report laid out.
IndividualStep IndividualResults(db::Connection& conn, int weapon, const standings::Options& options,
                                 const ResultsReportSettings& settings);

// ---- the bout table ----

// The grid template (headings, widths, shading) with the table's cells.
Grid BoutTableGrid(const bouttable::BoutTable& table);
// The bout table of the weapon laid out landscape and fitted to the page; the places of fencers outside
// the final four come from ResultsRanked as the run last refilled it.
Document DoGrid(db::Connection& conn, int weapon, const QString& reportTitle,
                const standings::Options& options, const ResultsReportSettings& settings);

// ---- the run ----

// What the operator is told when chosen weapons marked for override print their individual results
// from the database, their workbook (or its sheet) not read; empty when every one comes from it.
QString WorkbookNotPrintedText(const standings::PrintChoice& choice, const standings::Options& options);

// Prints what the choice asks for, in order: the team tables, then each chosen weapon's results and its
// bout table (none for a weapon marked for override; "&Grid Only" prints the bout tables alone). Every
// job is laid out and the scratch tables committed before the first job is handed to `print`, which
// tells the operator when a job fails; a job that fails ends the run. Returns the last weapon's
// ReportTitle (empty when no weapon was chosen), or the job that was not printed. Throws db::Error.
Outcome<QString> RunResultsPrint(db::Connection& conn, const standings::PrintChoice& choice,
                                 const standings::Options& options, const ResultsReportSettings& settings,
                                 const std::function<bool(const Document&)>& print);

} // namespace print
