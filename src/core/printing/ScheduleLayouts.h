// The page layouts of the schedule window's printouts. The assignment, schedule and announcer sheets and
// the day strip grids go through the grid printer; the competitor and team schedules are banded reports
// with the logo in their headers. Each layout only reads its sheet; the printing is the caller's.
#pragma once

#include "core/printing/BandedReport.h"
#include "core/printing/GridPrint.h"
#include "core/printing/ScheduleRuns.h"

#include <QImage>
#include <vector>

namespace schedules {

// A width in the grid's character units as twips: that many digits of the grid's font, and the cell's
// padding on both sides.
int GridColumnTwips(double units, const print::FontSpec& font, int cellPadding);

// The grid of a sheet before it is printed: the template's font, widths and alignments, the cells
// filled in. `firstRow` and `lastRow` (from 1) choose the rows; the grid's row 0 is `firstRow`.
// A row is as high as the template says, or higher when a font in it needs more. The columns of the
// portrait sheets are narrowed alike when the fonts at hand would make them wider than the page.
print::Grid AssignmentGrid(const AssignmentSheet& sheet);
print::Grid AnnouncerGrid(const AnnouncerSheet& sheet, int firstRow, int lastRow);
print::Grid DayGridGrid(const DayGrid& grid);

// The plain grid print over as many portrait pages as the blocks need.
print::Document LayoutAssignmentSheet(const AssignmentSheet& sheet);
// The plain grid print; each round begins a new page.
print::Document LayoutAnnouncerSheet(const AnnouncerSheet& sheet);
// One landscape page, the grid scaled to fit it. The orientation is the job's own: the printer's
// setting is not changed by it.
print::Document LayoutDayGrid(const DayGrid& grid);

// ---- competitor and team schedules ----

// One fencer a page: the logo, the fencer, school and weapon, the two group mates; per round the
// strip line and the opponents in bout order; the two notes at the foot of every page. Portrait.
print::ReportLayout CompetitorSchedulesLayout();
// One school a page: the logo, the school, the round headings; per weapon its name and per fencer the
// strip of each round; the strip note at the foot of every page. Landscape.
print::ReportLayout TeamSchedulesLayout();

// The report rows: one per opponent of each round of each page (a round without opponents keeps one
// row with empty opponent fields), and one per fencer of each weapon of each school.
print::ReportData CompetitorSchedulesData(const CompetitorSchedules& schedules);
print::ReportData TeamSchedulesData(const TeamSchedules& schedules);

// The reports laid out with the title and the logo (a null logo keeps the built-in picture).
print::Document LayoutCompetitorSchedules(const CompetitorSchedules& schedules, const QImage& logo);
print::Document LayoutTeamSchedules(const TeamSchedules& schedules, const QImage& logo);

// Any printout of the schedule window, laid out under its job name.
print::Document LayoutScheduleJob(const ScheduleJob& job, const QImage& logo);

} // namespace schedules
