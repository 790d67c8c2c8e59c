/*
 * Turns the matchup held by the window into nine save rows and writes them as mirrored pairs, one
 * row from each fencer's point of view. DualSaveRows only converts and touches no database;
 * SaveDualResults replaces the stored rows in one transaction and then tells the standings engine
 * which rows went and which came.
 */
#include "core/entry/DualSave.h"

#include "core/database/Db.h"
#include "core/entry/DualScores.h"
#include "core/results/StandingsEngine.h"

DualMatchupSave DualSaveRows(const DualMatchupView& view) {
    DualMatchupSave rows;
    for (size_t i = 0; i < rows.size(); ++i) {
        const DualBox& box = view.boxes[i];
        DualBoutSave& b = rows[i];
        b.enabled = box.enabled;
        if (!b.enabled) continue;
        // Box 7 is bout 1 of subround 2, so its fencers stand in slots 1 and 4 of places[2].
        const std::array<DualSlot, 6>& places = view.places[i / 3];
        const BoutTouches t = TouchesFromBoxText(box.text);
        b.fencerA = places[i % 3].fencer;
        b.fencerB = places[i % 3 + 3].fencer;
        b.touchesA = t.left;
        b.touchesB = t.right;
        b.victoryA = box.markLeft;
        b.victoryB = box.markRight;
    }
    return rows;
}

void SaveDualResults(db::Connection& conn, int weapon, const DualMatchupSave& bouts) {
    // Only this weapon's results change: the standings keep the other weapons' rows.
    const quint64 scopeBefore = conn.scopeGeneration(weapon);
    std::vector<standings::ResultsStep> steps;
    db::WriteScope scope(conn, weapon);
    db::Transaction t(conn);
    // The numbered parameters are used twice, so one execution removes the bout in both
    // directions.
    auto del = conn.prepare("DELETE FROM Results WHERE Weapon=?1 AND ((FencerNumber=?2 AND Opponent=?3) OR "
                            "(FencerNumber=?3 AND Opponent=?2))");
    auto ins = conn.prepare(
        "INSERT INTO Results (Weapon,FencerNumber,Opponent,Victory,Touches) VALUES (?1,?2,?3,?4,?5)");
    for (const DualBoutSave& b : bouts) {
        if (!b.enabled) continue;
        del.reset();
        del.bindAll({weapon, b.fencerA, b.fencerB});
        del.exec();
        // The step is recorded even when nothing gets inserted, because a cleared bout changes the
        // standings too.
        standings::ResultsStep& step = steps.emplace_back();
        step.deleted = {{b.fencerA, b.fencerB}, {b.fencerB, b.fencerA}};
        if (!b.victoryA && !b.victoryB) continue;
        ins.reset();
        // readStoredBout finds a result only if both directions are present, hence the second
        // insert with the fencers exchanged.
        ins.bindAll({weapon, b.fencerA, b.fencerB, db::yesNo(b.victoryA), b.touchesA});
        ins.exec();
        ins.reset();
        ins.bindAll({weapon, b.fencerB, b.fencerA, db::yesNo(b.victoryB), b.touchesB});
        ins.exec();
        step.inserted = {{b.fencerA, b.fencerB, b.victoryA ? db::YesValue : db::NoValue, b.touchesA},
                         {b.fencerB, b.fencerA, b.victoryB ? db::YesValue : db::NoValue, b.touchesB}};
    }
    t.commit();
    // Reported only after the commit, so a save that throws and rolls back never reaches the
    // engine.
    standings::TheEngine().resultsSaved(conn, weapon, scopeBefore, steps);
}
