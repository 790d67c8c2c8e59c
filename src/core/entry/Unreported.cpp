/*
 * Works out for one weapon and round how far each of the four strip sets is reported. One query
 * lists the scheduled pairs of fencers; SkippedBouts counts those with an excluded fencer and
 * ReportedBouts those decided between two others, so no pair falls in both counts.
 * CheckRoundReported adds the two and compares the sum with the bouts a full pool or dual has.
 */
#include "core/entry/Unreported.h"

namespace unreported {

int BoutsInRound(int round) {
    // A pool of six gives 6 * 5 / 2 = 15 bouts.
    return round == 0 ? 15 : 9;
}

namespace {
// Each unordered pair of different fencers of the weapon whose groups are those of a schedule row of the
// round, once, with the strip set of that row. In round 0 the rows with Group1 = Group2 bring the bouts
// within each group of a pool.
const char* const ScheduledPairs =
    "SELECT DISTINCT Schedule.Stripset AS Stripset, A.FencerNumber AS FA, B.FencerNumber AS FB, "
    "A.Excluded AS XA, B.Excluded AS XB "
    "FROM Schedule INNER JOIN Roster AS A INNER JOIN Roster AS B ON A.Weapon = B.Weapon "
    "AND A.FencerNumber < B.FencerNumber "
    "WHERE A.Weapon = ? AND Schedule.Round = ? AND Schedule.Stripset BETWEEN 0 AND 3 "
    "AND ((A.\"Group\" = Schedule.Group1 AND B.\"Group\" = Schedule.Group2) "
    "OR (A.\"Group\" = Schedule.Group2 AND B.\"Group\" = Schedule.Group1))";
} // namespace

std::array<int, 4> SkippedBouts(db::Connection& conn, int weapon, int round) {
    std::array<int, 4> skip{};
    db::Statement q = conn.query(QStringLiteral("SELECT Stripset, COUNT(*) AS Skip FROM (%1) "
                                                "WHERE XA <> 0 OR XB <> 0 GROUP BY Stripset")
                                     .arg(QLatin1String(ScheduledPairs)),
                                 {weapon, round});
    // The pair query admits strip sets 0 to 3 only, which keeps the index inside the array; a
    // strip set without a row stays 0.
    while (q.next())
        skip[size_t(q.integer("Stripset"))] = q.integer("Skip");
    return skip;
}

std::array<int, 4> ReportedBouts(db::Connection& conn, int weapon, int round) {
    std::array<int, 4> v{};
    // The parameters bind in text order: the pair query's weapon and round come first, then the
    // weapon for Results. R is the row of the lower fencer number and RE1 the opposite side, so a
    // bout with one side stored, or with two winners or none, is not counted.
    db::Statement q = conn.query(
        QStringLiteral(
            "SELECT P.Stripset AS Stripset, COUNT(*) AS V FROM (%1) AS P "
            "INNER JOIN Results AS R ON R.Weapon = ? AND R.FencerNumber = P.FA AND R.Opponent = P.FB "
            "INNER JOIN Results AS RE1 ON RE1.Weapon = R.Weapon AND RE1.FencerNumber = P.FB "
            "AND RE1.Opponent = P.FA "
            "WHERE P.XA = 0 AND P.XB = 0 AND (R.Victory <> 0) <> (RE1.Victory <> 0) "
            "GROUP BY P.Stripset")
            .arg(QLatin1String(ScheduledPairs)),
        {weapon, round, weapon});
    while (q.next())
        v[size_t(q.integer("Stripset"))] = q.integer("V");
    return v;
}

std::array<State, 4> CheckRoundReported(db::Connection& conn, int weapon, int round) {
    const std::array<int, 4> skip = SkippedBouts(conn, weapon, round);
    const std::array<int, 4> v = ReportedBouts(conn, weapon, round);
    const int target = BoutsInRound(round);
    std::array<State, 4> states{};
    for (size_t s = 0; s < 4; ++s) {
        // Skipped bouts alone do not make a box complete. With one of six pool fencers excluded, 5
        // bouts are skipped: 10 reported give 15 and Complete, 9 give Partial.
        if (v[s] == 0)
            states[s] = Nothing;
        else
            states[s] = skip[s] + v[s] >= target ? Complete : Partial;
    }
    return states;
}

} // namespace unreported
