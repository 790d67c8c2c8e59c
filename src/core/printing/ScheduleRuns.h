// The print commands of the schedule window as data: which sheets each command prints for the ticked
// weapons, in order, and which sheets had nothing to print because their weapon has no draw yet.
#pragma once

#include "core/printing/MemberSchedules.h"
#include "core/printing/ScheduleSheets.h"

#include <QStringList>
#include <variant>
#include <vector>

namespace schedules {

using ScheduleJob =
    std::variant<AssignmentSheet, AnnouncerSheet, DayGrid, CompetitorSchedules, TeamSchedules>;

// The name of a job in the printer queue (and of its PDF file).
QString JobName(const ScheduleJob& job);

struct ScheduleRun {
    std::vector<ScheduleJob> jobs;
    QStringList notPrinted; // "Group Assignments - Men's Foil": sheets left out for want of a draw
};

// The sheets of print command `index`, weapon by weapon in ascending order:
// 0 group assignments then schedule, 1 group assignments, 2 schedule, 3 announcer day 1, 4 announcer day 2.
ScheduleRun AssignmentRun(db::Connection& db, int index, std::vector<WeaponRef> weapons,
                          const SheetContext& context);

// The day strip-assignment grids (index 0 day 1, 1 day 2), one per weapon in ascending order.
ScheduleRun DayGridRun(db::Connection& db, int index, std::vector<WeaponRef> weapons,
                       const SheetContext& context);

// What the operator is told about the sheets that were left out; empty when none was.
QString NotPrintedMessage(const QStringList& notPrinted);

} // namespace schedules
