/*
 * Builds the sheets of a weapon's dual rounds from two queries that share one filter. The first
 * query makes a sheet for each matchup, with its strip, groups, reference number and empty
 * subrounds. The second query reads the bouts, which find their sheet through a map keyed by
 * stored round and stored strip set. Sheets that received no bout are left out at the end, so the
 * first query has to be read to its end before the second one starts filling.
 */
#include "core/printing/DualScoresheets.h"

#include "core/app/ZEVAMain.h"
#include "core/database/Db.h"
#include "core/database/Schema.h"
#include "core/entry/RefNum.h"
#include "core/printing/Code128.h"

#include <QStringList>
#include <map>

QString DualStripName(int storedRound, const QString& stripName, const QString& stripName2) {
    return storedRound < 4 ? stripName : stripName2;
}

QString RoundsText(const std::vector<int>& rounds) {
    QStringList l;
    for (int r : rounds)
        l << QString::number(r);
    return l.join(QLatin1Char(','));
}

DualScoresheetsData ReadDualScoresheets(db::Connection& conn, int weapon, const std::vector<int>& rounds,
                                        std::optional<int> stripset, const QString& year,
                                        const SheetDate& date) {
    DualScoresheetsData data;
    data.title = year + QStringLiteral(" ZEVA Championships");
    data.date = date;
    data.refLabel = QStringLiteral("Ref #") + year + QLatin1Char('-');

    // The title, date and label are already set here, so a call without a dual round still returns
    // a usable heading. The early return also keeps an empty IN () out of the SQL.
    std::vector<int> duals;
    for (int r : rounds)
        if (r >= 1 && r <= 6) duals.push_back(r); // round 0 holds the pools, not matchups
    if (duals.empty()) return data;
    // Both queries append these same two conditions, so the bouts are read for the same rounds and
    // strip sets as the sheets. A change to one query's filter belongs in the other too.
    const QString rc = QStringLiteral(" AND Schedule.Round IN (%1)").arg(RoundsText(duals));
    const QString sc = stripset ? QStringLiteral(" AND Schedule.Stripset=%1").arg(*stripset) : QString();

    db::Statement m = conn.query(
        QStringLiteral("SELECT StripNumbers.Weapon AS Weapon, "
                       "Schedule.Round AS StoredRound, Schedule.Stripset AS StoredStripset, "
                       "StripNumbers.StripName AS StripName, StripNumbers.StripName2 AS StripName2, "
                       "Schedule.Group1 AS LeftGroupNum, Schedule.Group2 AS RightGroupNum, "
                       "Groups.GroupName AS LeftGroup, G1.GroupName AS RightGroup "
                       "FROM StripNumbers INNER JOIN Schedule ON StripNumbers.StripSet = Schedule.Stripset "
                       "INNER JOIN Groups ON Groups.\"Group\" = Schedule.Group1 "
                       "INNER JOIN Groups AS G1 ON G1.\"Group\" = Schedule.Group2 "
                       "WHERE StripNumbers.Weapon=%1")
            .arg(weapon) +
        rc + sc + QStringLiteral(" ORDER BY Schedule.Round, Schedule.Stripset"));
    std::vector<int> subrounds;
    {
        db::Statement s = conn.query("SELECT Subround FROM Suborder WHERE Bout=0 ORDER BY Subround");
        while (s.next())
            subrounds.push_back(s.integer(0));
    }
    const ChampionshipWeapons weapons = WeaponsOf(conn);
    std::map<std::pair<int, int>, size_t> index; // (stored round, stored strip set) -> sheet
    std::vector<DualMatchupSheet> sheets;
    while (m.next()) {
        DualMatchupSheet s;
        const int round = m.integer("StoredRound");
        const int set = m.integer("StoredStripset");
        s.weapon = m.integer("Weapon");
        // A weapon outside 0 to 6 gets an empty name instead of reading past the names.
        s.weaponName = s.weapon >= 0 && s.weapon < 7 ? weapons.names[size_t(s.weapon)] : QString();
        s.round = round + 1;
        s.stripset = set + 1;
        s.stripName = DualStripName(round, m.text("StripName"), m.text("StripName2"));
        s.leftGroupNum = m.integer("LeftGroupNum");
        s.rightGroupNum = m.integer("RightGroupNum");
        s.leftGroup = m.text("LeftGroup");
        s.rightGroup = m.text("RightGroup");
        // The reference number and both barcode forms take the stored, zero-based round and set,
        // not the values raised by one for display above.
        s.refNum = QString::number(ScoresheetRef(round, weapon, set));
        s.refNumBC = RefNumBarcodeText(round, weapon, set);
        s.barcode = RefNumSymbols(round, weapon, set);
        for (int sr : subrounds)
            s.subrounds.push_back({sr, {}});
        // The map holds a position, not a pointer, because the vector moves its sheets as it
        // grows. If two rows share a round and strip set, the later one takes over the key and the
        // earlier sheet stays without bouts.
        index[{round, set}] = sheets.size();
        sheets.push_back(std::move(s));
    }

    // An excluded fencer loses only the name; order number, school and scoresheet text are still
    // read.
    const auto name = [](const char* t) {
        return QStringLiteral("CASE WHEN %1.Excluded <> 0 THEN 'EXCLUDED' ELSE %2 END")
            .arg(QLatin1String(t), FirstLastNameSql(QLatin1String(t)));
    };
    // Suborder pairs the fencers by subgroup, with the right side counted three higher. Left
    // subgroup 0 and right subgroup 2 meet in the row with Subgroup1 = 0 and Subgroup2 = 5, and
    // print as 3 and 4. The inner joins give a row only when both fencers exist.
    db::Statement b = conn.query(
        QStringLiteral(
            "SELECT Schedule.Round AS StoredRound, Schedule.Stripset AS StoredStripset, "
            "Suborder.Subround AS Subround, 3-Roster.Subgroup AS LeftOrder, 6-RO1.Subgroup AS RightOrder, ") +
        name("Roster") + QStringLiteral(" AS LeftName, ") + name("RO1") +
        QStringLiteral(
            " AS RightName, Teams.MediumTeamName AS LeftAddl, T1.MediumTeamName AS RightAddl, "
            "Roster.ScoresheetText AS LeftST, RO1.ScoresheetText AS RightST "
            "FROM Suborder, Schedule "
            "INNER JOIN Roster ON Roster.\"Group\" = Schedule.Group1 "
            "INNER JOIN Teams ON Teams.Team = Roster.Team "
            "INNER JOIN Roster AS RO1 ON RO1.Weapon = Roster.Weapon AND RO1.\"Group\" = Schedule.Group2 "
            "INNER JOIN Teams AS T1 ON T1.Team = RO1.Team "
            "WHERE Roster.Weapon=%1")
            .arg(weapon) +
        rc + sc +
        QStringLiteral(" AND Roster.Subgroup=Suborder.Subgroup1 AND (RO1.Subgroup+3)=Suborder.Subgroup2 "
                       "ORDER BY Schedule.Round, Schedule.Stripset, Suborder.Subround, Suborder.Bout"));
    std::vector<bool> hasBouts(sheets.size(), false);
    while (b.next()) {
        const auto it = index.find({b.integer("StoredRound"), b.integer("StoredStripset")});
        if (it == index.end()) continue;
        DualScoresheetRow row;
        row.subround = b.integer("Subround");
        row.leftOrder = b.integer("LeftOrder");
        row.rightOrder = b.integer("RightOrder");
        row.leftName = b.text("LeftName");
        row.rightName = b.text("RightName");
        row.leftAddl = b.text("LeftAddl");
        row.rightAddl = b.text("RightAddl");
        row.leftST = b.text("LeftST");
        row.rightST = b.text("RightST");
        // A row whose subround is not in the list is dropped and does not count as a bout. The
        // query's order by Bout keeps the bouts of a subround in sequence.
        for (DualSubround& sr : sheets[it->second].subrounds)
            if (sr.subround == row.subround) {
                sr.scoresheetData.push_back(row);
                hasBouts[it->second] = true;
            }
    }
    for (size_t i = 0; i < sheets.size(); ++i)
        if (hasBouts[i]) data.matchups.push_back(std::move(sheets[i]));
    return data;
}
