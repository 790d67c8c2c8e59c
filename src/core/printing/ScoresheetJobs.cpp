/*
 * Turns the ticks of a print command into self-contained jobs, and separately counts roster rows
 * to tell whether a weapon is drawn. Planning runs no query: it relies on the caller having set
 * choice.drawn.
 */
#include "core/printing/ScoresheetJobs.h"

#include "core/database/Db.h"

ScoresheetPlan PlanScoresheets(const ScoresheetChoice& choice, const QDate& today) {
    ScoresheetPlan plan;
    // Final-four jobs keep stripset and date at their defaults. printDay is today even when
    // tomorrow is ticked.
    const auto job = [&](ScoresheetKind kind, std::vector<int> list) {
        ScoresheetJob j;
        j.kind = kind;
        j.weapon = choice.weapon;
        j.weaponName = choice.weaponName;
        if (kind != ScoresheetKind::FinalFour) {
            j.stripset = choice.stripset;
            j.date = ScoresheetDate(today, choice.tomorrow);
        }
        j.list = std::move(list);
        j.printDay = today;
        return j;
    };
    std::vector<int> duals;
    for (int r = 1; r <= 6; ++r)
        if (choice.rounds[size_t(r)]) duals.push_back(r);
    if (choice.rounds[0] || !duals.empty()) {
        // Only pools and duals need the draw. A ticked final four is still planned below, so a
        // plan can carry both a notice and a job.
        if (!choice.drawn) {
            plan.notice = QStringLiteral("The fencers of %1 have not been drawn: no pool or dual scoresheets "
                                         "were printed.")
                              .arg(choice.weaponName);
        } else {
            if (choice.rounds[0]) plan.jobs.push_back(job(ScoresheetKind::Pool, {}));
            if (!duals.empty()) plan.jobs.push_back(job(ScoresheetKind::Dual, duals));
        }
    }
    std::vector<int> bouts;
    // Both ticks plus bronzeBout give {0, 1, 10, 11}; bronzeBout without the second tick adds
    // nothing.
    if (choice.finalFour[0]) bouts.insert(bouts.end(), {0, 1});
    if (choice.finalFour[1]) {
        bouts.push_back(10);
        if (choice.bronzeBout) bouts.push_back(11);
    }
    if (!bouts.empty()) plan.jobs.push_back(job(ScoresheetKind::FinalFour, bouts));
    return plan;
}

bool WeaponIsDrawn(db::Connection& conn, int weapon) {
    // A NULL Group or Subgroup fails BETWEEN, so such rows do not count; one matching row is
    // enough.
    return conn.scalar("SELECT count(*) FROM Roster WHERE Weapon=? AND \"Group\" BETWEEN 0 AND 7 AND "
                       "Subgroup BETWEEN 0 "
                       "AND 2",
                       {weapon})
               .toInt() > 0;
}
