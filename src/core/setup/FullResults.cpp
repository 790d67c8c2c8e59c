/*
 * Builds the printout's data from the bottom up: bouts are collected per fencer, fencers take
 * their bouts and are collected per school and weapon, and blocks take their fencers. Three flat
 * queries feed two maps that serve for lookup alone; rows are appended as they arrive, so the
 * order inside the vectors comes from each statement's ORDER BY.
 */
#include "core/setup/FullResults.h"

#include <map>
#include <tuple>

namespace fullresults {

namespace {
// DISTINCT folds the one row per fencer into one per school and weapon. Sorting by Team after the
// name keeps two schools of the same name from mixing their weapons.
const char* const BlocksSql =
    "SELECT DISTINCT Teams.FullTeamName, Teams.Team, Roster.Weapon, Weapons.WeaponName "
    "FROM (Teams INNER JOIN Roster ON Teams.Team = Roster.Team) "
    "INNER JOIN Weapons ON Roster.Weapon = Weapons.Weapon "
    "ORDER BY Teams.FullTeamName COLLATE NOCASE, Teams.Team, Roster.Weapon";

// Without ifnull a missing first or last name would turn the whole joined name into NULL. The
// outer trim removes the blank after the comma when there is no first name: "Smith" alone gives
// "Smith,".
const char* const CompetitorsSql =
    "SELECT Roster.Team, Roster.Weapon, "
    "trim(trim(ifnull(Roster.LName,'')) || ', ' || trim(ifnull(Roster.FName,''))) AS FullName, "
    "Roster.FencerNumber "
    "FROM Roster INNER JOIN Weapons ON Roster.Weapon = Weapons.Weapon "
    "ORDER BY Roster.Team, FullName COLLATE NOCASE, Roster.FencerNumber";

// The opponent's own row must exist too; the round is the Schedule row where the two groups meet.
const char* const ResultsSql =
    "SELECT Results.Weapon, Roster.Team, Results.FencerNumber, Schedule.Round + 1 AS Round, "
    "trim(trim(ifnull(OppRos.LName,'')) || ', ' || trim(ifnull(OppRos.FName,''))) || ' (' || "
    "ifnull(Teams.Abbreviation,'') || ')' AS Opponent, "
    "CASE WHEN Results.Victory <> 0 THEN 'V' WHEN OppRes.Victory <> 0 THEN 'D' ELSE ' ' END AS VorD, "
    "Results.Touches AS TS, OppRes.Touches AS TR "
    "FROM Results "
    "INNER JOIN Roster ON Roster.Weapon = Results.Weapon AND Roster.FencerNumber = Results.FencerNumber "
    "INNER JOIN Results AS OppRes ON OppRes.Weapon = Results.Weapon "
    "AND OppRes.FencerNumber = Results.Opponent AND OppRes.Opponent = Results.FencerNumber "
    "INNER JOIN Roster AS OppRos ON OppRos.Weapon = OppRes.Weapon AND OppRos.FencerNumber = "
    "OppRes.FencerNumber "
    "INNER JOIN Teams ON Teams.Team = OppRos.Team "
    "INNER JOIN Schedule ON (Roster.\"Group\" = Schedule.Group1 AND OppRos.\"Group\" = Schedule.Group2) "
    "OR (Roster.\"Group\" = Schedule.Group2 AND OppRos.\"Group\" = Schedule.Group1) "
    "ORDER BY 1, 2, 3, 4, Opponent COLLATE NOCASE";
} // namespace

std::vector<Block> Read(db::Connection& c) {
    db::Transaction t(c);
    using FencerKey = std::tuple<int, int, int>; // weapon, team, fencer number
    // The key follows the first three columns of ResultsSql, so a fencer number used in two
    // weapons stays apart.
    std::map<FencerKey, std::vector<Bout>> bouts;
    {
        auto q = c.query(ResultsSql);
        while (q.next())
            bouts[{q.integer(0), q.integer(1), q.integer(2)}].push_back(
                {q.integer(3), q.text(4), q.text(5), q.integer(6), q.integer(7)});
    }
    std::map<std::pair<int, int>, std::vector<Fencer>> fencers; // (team, weapon)
    {
        auto q = c.query(CompetitorsSql);
        while (q.next()) {
            const int team = q.integer(0), weapon = q.integer(1), number = q.integer(3);
            Fencer f{number, q.text(2), {}};
            // A fencer without listed bouts is still kept, with an empty bout list.
            if (auto it = bouts.find({weapon, team, number}); it != bouts.end())
                f.bouts = std::move(it->second);
            // The key turns to school and weapon here, the pair that identifies a block.
            fencers[{team, weapon}].push_back(std::move(f));
        }
    }
    std::vector<Block> blocks;
    {
        auto q = c.query(BlocksSql);
        while (q.next()) {
            Block b{q.integer(1), q.text(0), q.integer(2), q.text(3), {}};
            if (auto it = fencers.find({b.team, b.weapon}); it != fencers.end())
                b.fencers = std::move(it->second);
            blocks.push_back(std::move(b));
        }
    }
    t.commit();
    return blocks;
}

} // namespace fullresults
