/*
 * Builds one fencer's bout list in two steps: SQL finds the opponents and their order, then the
 * standings engine's stored rows supply victories and touches, which are also added up into the
 * totals. Because the figures come from those rows and not from a query here, the sheet agrees
 * with the standings. The texts of FencerBouts are derived from the totals on demand. The fencer
 * menu composes its item text in SQL, and FormatFencerName takes such a text apart again.
 */
#include "core/results/ConfirmSheet.h"

#include "core/database/Schema.h"
#include "core/results/Standings.h"
#include "core/results/StandingsEngine.h"

namespace confirm {

namespace {
// Each part goes through ifnull because joining a NULL with || makes the whole text NULL. The same
// expression is selected and sorted by, so the menu order follows the text shown.
const char* const ComposedName = "trim(ifnull(LName, '')) || ', ' || trim(ifnull(FName, '')) || ' (' || "
                                 "ifnull(Teams.Abbreviation, '') || ')'";
} // namespace

std::vector<FencerItem> ListFencers(db::Connection& conn, int weapon) {
    std::vector<FencerItem> items;
    db::Statement q =
        conn.query(QStringLiteral("SELECT %1 AS Name, FencerNumber FROM Teams INNER JOIN Roster "
                                  "ON Teams.Team = Roster.Team WHERE Weapon = ? "
                                  "ORDER BY %1 COLLATE NOCASE, FencerNumber")
                       .arg(QLatin1String(ComposedName)),
                   {weapon});
    while (q.next())
        items.push_back({q.text("Name"), q.integer("FencerNumber")});
    return items;
}

QString FormatFencerName(const QString& name) {
    QString rest = name, tail;
    // The parenthesis is split off first, so that a comma inside it is not taken for the one
    // between the names. "Doe, Ann (ABC)" gives the tail "(ABC)" and the rest "Doe, Ann ", which
    // becomes "Ann Doe" and then "Ann Doe (ABC)".
    const qsizetype paren = rest.lastIndexOf(QLatin1Char('('));
    if (paren >= 0) {
        tail = rest.mid(paren);
        rest = rest.left(paren);
    }
    const qsizetype comma = rest.lastIndexOf(QLatin1Char(','));
    if (comma >= 0) rest = rest.mid(comma + 1).trimmed() + QLatin1Char(' ') + rest.left(comma).trimmed();
    return rest + QLatin1Char(' ') + tail;
}

QString FencerBouts::totalVictory() const {
    return QStringLiteral("%1-%2").arg(victories).arg(defeats);
}
QString FencerBouts::totalScore() const {
    return QStringLiteral("%1-%2").arg(touchesScored).arg(touchesReceived);
}
QString FencerBouts::indicator() const {
    // Touches 40 to 38 read "+2", 38 to 40 read "-2" and equal touches "+0".
    return standings::IndText(touchesScored - touchesReceived);
}

FencerBouts ShowFencerBouts(db::Connection& conn, int w, int f) {
    FencerBouts out;
    const int entries =
        conn.scalar("SELECT COUNT(BoutOrder.BtOrder) FROM Roster INNER JOIN BoutOrder "
                    "ON Roster.Subgroup = BoutOrder.Subgroup AND Roster.\"Group\" = BoutOrder.\"Group\" "
                    "AND Roster.Weapon = BoutOrder.Weapon "
                    "WHERE Roster.Weapon = ? AND Roster.FencerNumber = ?",
                    {w, f})
            .toInt();
    // The bout-order query uses an inner join, which would drop opponents that have no entry; with
    // another count than 23 the schedule alone therefore lists them.
    out.boutOrderForm = entries == 23;
    // RO1 is the opponent's roster row. A scheduled pair of groups may name the fencer's group in
    // either column, so both directions are matched.
    const QString select =
        "SELECT Schedule.Round AS Round, Teams.MediumTeamName AS MediumTeamName, " + FirstLastNameSql("RO1") +
        " AS Name, RO1.FencerNumber AS Opponent "
        "FROM Roster INNER JOIN Roster AS RO1 ON RO1.Weapon = Roster.Weapon "
        "INNER JOIN Teams ON Teams.Team = RO1.Team "
        "INNER JOIN Schedule ON (Schedule.Group1 = Roster.\"Group\" AND Schedule.Group2 = RO1.\"Group\") "
        "OR (Schedule.Group2 = Roster.\"Group\" AND Schedule.Group1 = RO1.\"Group\") ";
    const QString where = "WHERE Roster.Weapon = ? AND Roster.FencerNumber = ? "
                          "AND RO1.FencerNumber <> Roster.FencerNumber ";
    // Without a bout order, opponents of the fencer's own group come first within a round: the
    // comparison yields 1 for them and is sorted descending.
    const QString sql =
        out.boutOrderForm
            ? select +
                  "INNER JOIN BoutOrder ON BoutOrder.Weapon = Roster.Weapon AND BoutOrder.\"Group\" = "
                  "Roster.\"Group\" "
                  "AND BoutOrder.Subgroup = Roster.Subgroup AND BoutOrder.OpponentGroup = RO1.\"Group\" "
                  "AND BoutOrder.OpponentSubgroup = RO1.Subgroup " +
                  where + "ORDER BY BoutOrder.BtOrder"
            : select + where +
                  "ORDER BY Schedule.Round, RO1.\"Group\" = Roster.\"Group\" DESC, RO1.Subgroup, "
                  "RO1.FencerNumber";
    db::Statement q = conn.query(sql, {w, f});
    while (q.next()) {
        BoutLine l;
        l.round = q.integer("Round");
        l.name = q.text("Name");
        l.school = q.text("MediumTeamName");
        l.opponent = q.integer("Opponent");
        out.lines.push_back(l);
    }
    // The bouts' figures from the standings' own rows: a bout counts when both its sides are stored.
    const std::shared_ptr<const standings::WeaponData> kept = standings::TheEngine().weapon(conn, w);
    // The shared pointer above stays in scope because this reference and the result pointers below
    // depend on the data it holds.
    const standings::WeaponData& rows = *kept;
    for (BoutLine& l : out.lines) {
        const standings::ResultData* mine = rows.result(f, l.opponent);
        const standings::ResultData* theirs = rows.result(l.opponent, f);
        // Such a bout stays in the list with its default figures and adds nothing to the totals.
        if (!mine || !theirs) continue;
        l.hasResult = true;
        l.victory = mine->victory != 0;
        // The fencer's own victory takes precedence, so a bout never counts as both. With no
        // victory in either row it counts as neither, yet its touches still enter the totals.
        l.defeat = !l.victory && theirs->victory != 0;
        l.ts = mine->touches.value_or(0);
        l.tr = theirs->touches.value_or(0);
        out.victories += l.victory;
        out.defeats += l.defeat;
        out.touchesScored += l.ts;
        out.touchesReceived += l.tr;
    }
    return out;
}

} // namespace confirm
