/*
 * Turns schedule, roster and result rows into what the dual entry window shows. The position table
 * has to be read first, because ReadDualMatchup uses it to turn a fencer's place in the group into
 * a slot for each subround. That method fills the slots and then looks up a stored result for each
 * box that has both its fencers. The group, strip and weapon lookups depend on neither.
 */
#include "core/entry/DualMatchup.h"

#include "core/app/ZEVAMain.h"
#include "core/database/Db.h"

#include <QStringList>

BoutPositionTable ReadBoutPositions(db::Connection& conn) {
    BoutPositionTable t;
    auto q = conn.query("SELECT Subround, Bout, Subgroup FROM vSchedule ORDER BY Subround, Bout");
    while (q.next()) {
        const int j = q.integer("Subround");
        const int p = q.integer("Subgroup");
        const int slot = q.integer("Bout");
        if (j < 0 || j > 2 || p < 0 || p > 5 || slot < 0 || slot > 5) continue;
        // Of two rows for one position the higher Bout stays, since the rows come in that order; a
        // position without a row keeps slot 0.
        t.slot[j][p] = slot;
    }
    return t;
}

namespace {
// The stored result of the bout a (left) against b (right); nullopt when it shows as empty.
// A failed read raises db::Error: a box shown empty for a stored result would be saved as deleted.
std::optional<DualBox> readStoredBout(db::Connection& conn, int weapon, int a, int b) {
    // The join pairs the row of a with the mirrored row of b, so a bout stored from one side only
    // gives no row and shows as empty.
    auto q = conn.query("SELECT Results.Victory AS VLeft, Results.Touches AS TLeft, RE1.Victory AS VRight, "
                        "RE1.Touches AS TRight FROM Results INNER JOIN Results AS RE1 "
                        "ON (Results.Opponent = RE1.FencerNumber) AND (Results.FencerNumber = RE1.Opponent) "
                        "AND (Results.Weapon = RE1.Weapon) "
                        "WHERE Results.Weapon=? AND Results.FencerNumber=? AND Results.Opponent=?",
                        {weapon, a, b});
    if (!q.next()) return std::nullopt;
    const bool vl = q.yesNo("VLeft");
    const bool vr = q.yesNo("VRight");
    // Equal victories are no result.
    if (vl == vr) return std::nullopt;
    DualBox box;
    box.enabled = true;
    box.markLeft = vl;
    box.markRight = vr;
    box.text = q.text("TLeft").trimmed() + QLatin1Char('-') + q.text("TRight").trimmed();
    return box;
}
} // namespace

DualMatchupView ReadDualMatchup(db::Connection& conn, int weapon, int round, int stripset,
                                const BoutPositionTable& positions) {
    DualMatchupView v;
    // With Subgroup 0 to 2, fencers of Group1 get places 0 to 2 and those of Group2 places 3 to 5.
    auto q = conn.query(
        "SELECT Subgroup + CASE WHEN Roster.\"Group\" = Schedule.Group1 THEN 0 ELSE 3 END AS Suborder, "
        "trim(ifnull(FName,'') || ' ' || ifnull(LName,'')) AS Name, Roster.FencerNumber AS FencerNumber, "
        "Teams.Abbreviation AS Abbreviation, Roster.Excluded AS Excluded "
        "FROM Schedule, Teams INNER JOIN Roster ON Teams.Team = Roster.Team "
        "WHERE Roster.\"Group\" < 99 AND Schedule.Round=? AND Schedule.Stripset=? AND Roster.Weapon=? "
        "AND (Roster.\"Group\" = Schedule.Group1 OR Roster.\"Group\" = Schedule.Group2) "
        "ORDER BY 1",
        {round, stripset, weapon});
    bool anyFencer = false;
    std::array<bool, 9> excludedBox{};
    while (q.next()) {
        anyFencer = true;
        const int p = q.integer("Suborder");
        // A place outside the three of a group belongs to no bout of the matchup.
        if (p < 0 || p > 5) continue;
        DualSlot s;
        if (q.yesNo("Excluded")) {
            s.caption = QStringLiteral("EXCLUDED");
            s.excluded = true;
            // Slots k and k + 3 are the two sides of bout k, so the remainder by 3 finds the bout
            // from either side: slot 4 in subround 2 blocks box 3 * 2 + 1 = 7.
            for (int j = 0; j < 3; ++j)
                excludedBox[3 * j + positions.slot[j][p] % 3] = true;
        } else {
            s.caption = q.text("Name") + QStringLiteral(" (") + q.text("Abbreviation") + QLatin1Char(')');
            s.fencer = q.integer("FencerNumber");
        }
        for (int j = 0; j < 3; ++j)
            v.places[j][positions.slot[j][p]] = s;
    }
    for (int i = 0; i < 9; ++i) {
        const int j = i / 3;
        const int k = i % 3;
        DualBox& box = v.boxes[i];
        box.enabled = anyFencer && !excludedBox[i];
        const int a = v.places[j][k].fencer;
        const int b = v.places[j][k + 3].fencer;
        if (a == -1 || b == -1) box.enabled = false;
        if (!box.enabled) continue;
        // Without a stored result the box stays enabled and empty, ready for entry. A disabled box
        // never gets here, so a result stored for an excluded fencer is not shown.
        if (auto stored = readStoredBout(conn, weapon, a, b)) box = *stored;
    }
    return v;
}

std::optional<MatchupGroups> ReadMatchupGroups(db::Connection& conn, int round, int stripset) {
    auto q = conn.query(
        "SELECT Groups.GroupName AS Group1, GR1.GroupName AS Group2, Groups.\"Group\" AS GroupNum1, "
        "GR1.\"Group\" AS GroupNum2 FROM (Groups INNER JOIN Schedule ON Groups.\"Group\" = "
        "Schedule.Group1) INNER JOIN Groups AS GR1 ON Schedule.Group2 = GR1.\"Group\" "
        "WHERE Schedule.Round=? AND Schedule.Stripset=?",
        {round, stripset});
    if (!q.next()) return std::nullopt;
    MatchupGroups g;
    g.name1 = q.text("Group1");
    g.name2 = q.text("Group2");
    const int n1 = q.integer("GroupNum1");
    const int n2 = q.integer("GroupNum2");
    // Only the numbers are sorted, not the names: with groups 7 and 3 in the schedule, group1 is 3
    // while name1 still names group 7.
    g.group1 = std::min(n1, n2);
    g.group2 = std::max(n1, n2);
    return g;
}

std::map<int, QString> ReadStripNames(db::Connection& conn, int weapon, int round) {
    std::map<int, QString> names;
    // A column name cannot be bound as a parameter, so one of two fixed names goes into the text;
    // the alias lets the loop read either.
    const QString col = round >= 4 ? QStringLiteral("StripName2") : QStringLiteral("StripName");
    auto q = conn.query(
        QStringLiteral("SELECT StripSet, %1 AS StripName FROM StripNumbers WHERE Weapon = ?").arg(col),
        {weapon});
    while (q.next())
        names[q.integer("StripSet")] = q.text("StripName");
    return names;
}

std::map<int, QString> ReadWeaponNames(db::Connection& conn) {
    const ChampionshipWeapons weapons = RereadWeapons(conn);
    std::map<int, QString> names;
    // The key is the index in the weapon list, so a skipped empty name does not renumber the
    // weapons after it.
    for (int w = 0; w < int(weapons.names.size()); ++w)
        if (!weapons.names[size_t(w)].isEmpty()) names[w] = weapons.names[size_t(w)];
    return names;
}
