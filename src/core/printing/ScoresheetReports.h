// The dual-round and final-four scoresheets as banded reports: their layouts, the rows they run
// over, and the laid-out documents with the reference number's barcode drawn as bars.
#pragma once

#include "core/printing/BandedReport.h"
#include "core/printing/DualScoresheets.h"
#include "core/printing/FinalFourScoresheets.h"
#include "core/printing/ScoresheetJobs.h"

#include <optional>

namespace print {

// ---- dual scoresheets: one page per matchup ----

ReportLayout DualScoresheetsLayout();
// One row per bout, carrying its matchup's and subround's fields.
ReportData DualScoresheetsRows(const DualScoresheetsData& data);
// The date in the date field: the long form when it fits the field, else a shorter one.
QString DualScoresheetsDate(const SheetDate& date);
// "ZEVA Dual Scoresheets - " with the weapon, then the rounds as shown to the operator ("Round 4",
// "Rounds 2, 5") and the pool when one strip set is printed.
QString DualScoresheetsJobName(const QString& weaponName, const std::vector<int>& storedRounds,
                               std::optional<int> stripset);
// The report over the matchups: the title and date labels, "Ref #year-" before the number, the logo
// (a null image keeps the built-in banner) and the barcode as bars.
Document LayoutDualScoresheets(const DualScoresheetsData& data, const QImage& logo, const QString& jobName);

// ---- final-four scoresheets: one sheet per bout, two to a page ----

ReportLayout FinalFourScoresheetsLayout();
ReportData FinalFourScoresheetsRows(const std::vector<FinalFourSheet>& sheets);
QString FinalFourScoresheetsJobName(const QString& weaponName);
Document LayoutFinalFourScoresheets(const std::vector<FinalFourSheet>& sheets, const QImage& logo,
                                    const QString& jobName);

// ---- one print command's job ----

// The documents of one job, each one print job: a page per pool, the dual report, the final-four
// report. A job whose sheets have no rows gives no document.
std::vector<Document> LayoutScoresheetJob(db::Connection& conn, const ScoresheetJob& job, const QString& year,
                                          const QString& legalNotice, const QImage& logo);

} // namespace print
