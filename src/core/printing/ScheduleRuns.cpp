/*
 * Turns a print command and the ticked weapons into an ordered list of jobs by asking the sheet
 * builders for each weapon in turn. A builder that returns no sheet leaves a line in notPrinted
 * instead, so a weapon without rows does not stop the others. NotPrintedMessage later joins those
 * lines for the operator, and JobName reads the name back from whichever sheet type a job holds.
 */
#include "core/printing/ScheduleRuns.h"

#include <algorithm>

namespace schedules {

namespace {

void ascending(std::vector<WeaponRef>& weapons) {
    std::sort(weapons.begin(), weapons.end(),
              [](const WeaponRef& a, const WeaponRef& b) { return a.weapon < b.weapon; });
}

template <typename Sheet>
void add(ScheduleRun& run, std::optional<Sheet> sheet, const QString& what, const WeaponRef& weapon) {
    if (sheet)
        run.jobs.emplace_back(std::move(*sheet));
    else
        run.notPrinted << what + QStringLiteral(" - ") + weapon.name;
}

} // namespace

QString JobName(const ScheduleJob& job) {
    struct Name {
        QString operator()(const AssignmentSheet& s) const { return s.text.jobName; }
        QString operator()(const AnnouncerSheet& s) const { return s.text.jobName; }
        QString operator()(const DayGrid& s) const { return s.text.jobName; }
        QString operator()(const CompetitorSchedules& s) const { return s.jobName; }
        QString operator()(const TeamSchedules& s) const { return s.jobName; }
    };
    // The overload is picked by the type held, so a type added to ScheduleJob without an overload
    // here does not compile.
    return std::visit(Name{}, job);
}

ScheduleRun AssignmentRun(db::Connection& db, int index, std::vector<WeaponRef> weapons,
                          const SheetContext& context) {
    ScheduleRun run;
    ascending(weapons);
    for (const WeaponRef& w : weapons) {
        // Index 0 passes both inner tests and gives two jobs for a weapon before the next weapon
        // starts; 1 and 2 fail one test each.
        if (index < 3) {
            if (index != 2)
                add(run, GroupAssignments(db, w, context), QStringLiteral("Group Assignments"), w);
            if (index != 1) add(run, ScheduleSheet(db, w, context), QStringLiteral("Schedule"), w);
        } else {
            // Any index from 4 up counts as day 2.
            const int day = index == 3 ? 1 : 2;
            add(run, AnnouncerSheetFor(db, w, day, context), QStringLiteral("Announcer - Day %1").arg(day),
                w);
        }
    }
    return run;
}

ScheduleRun DayGridRun(db::Connection& db, int index, std::vector<WeaponRef> weapons,
                       const SheetContext& context) {
    ScheduleRun run;
    ascending(weapons);
    const int day = index == 0 ? 1 : 2;
    for (const WeaponRef& w : weapons)
        add(run, DayStripGrid(db, w, day, context), QStringLiteral("Complete - Day %1").arg(day), w);
    return run;
}

QString NotPrintedMessage(const QStringList& notPrinted) {
    if (notPrinted.isEmpty()) return QString();
    return QStringLiteral("These sheets were not printed because their weapon has no draw yet:\r\n\r\n") +
           notPrinted.join(QStringLiteral("\r\n"));
}

} // namespace schedules
