#include "core/results/BoutTable.h"

#include "core/database/Schema.h"

#include <map>

namespace bouttable {

const std::array<QString, Columns + 1>& Headings() {
    static const std::array<QString, Columns + 1> headings = [] {
        std::array<QString, Columns + 1> h;
        h[NameColumn] = "Name";
        h[FencerNumberColumn] = "FN";
        h[SchoolColumn] = "School";
        h[NumberColumn] = "#";
        for (int k = 1; k <= 24; ++k)
            h[FirstBoutColumn + k - 1] = QString::number(k);
        h[29] = " ";
        h[VColumn] = "V";
        h[TSColumn] = "TS";
        h[TRColumn] = "TR";
        h[IndColumn] = "Ind";
        h[PlaceColumn] = "Pl";
        return h;
    }();
    return headings;
}

namespace {

// Row of a drawn place, 0 for a fencer outside the 24 places (not drawn).
int rowOf(int group, int subgroup) {
    if (group < 0 || group > 7 || subgroup < 0 || subgroup > 2) return 0;
    return group * 3 + subgroup + 1;
}

struct MedalBout {
    int top = -1;
    int bottom = -1;
    int winner = 99;
    bool has(int f) const { return top == f || bottom == f; }
};

std::map<int, MedalBout> loadMedalBouts(db::Connection& conn, int weapon) {
    std::map<int, MedalBout> bouts;
    auto q = conn.query("SELECT Bout, TopFencer, BottomFencer, Winner FROM FinalFour WHERE Weapon = ? AND "
                        "Bout IN (10, 11)",
                        {weapon});
    while (q.next())
        bouts[q.integer(0)] = {q.integer(1, -1), q.integer(2, -1), q.integer(3, 99)};
    return bouts;
}

QString finalistPlace(const std::map<int, MedalBout>& bouts, int fencer, bool bronzeBout) {
    if (auto gold = bouts.find(10); gold != bouts.end() && gold->second.has(fencer)) {
        if (gold->second.winner == 99) return QString();
        return gold->second.winner == fencer ? "1" : "2";
    }
    if (auto bronze = bouts.find(11); bronze != bouts.end() && bronze->second.has(fencer)) {
        if (bronze->second.winner == 99) return bronzeBout ? QString() : QStringLiteral("3T");
        return bronze->second.winner == fencer ? "3" : "4";
    }
    return QString();
}

} // namespace

BoutTable FillGrid(db::Connection& conn, int weapon, bool useAbbreviation,
                   const standings::IndividualStandings& standings, bool bronzeBout) {
    BoutTable t;
    for (int r = 1; r <= 24; ++r)
        t.cells[r][NumberColumn] = QString::number(r);

    struct Tally {
        bool excluded = false;
        int victories = 0, scored = 0, received = 0;
    };
    std::array<Tally, Rows + 1> tally{};

    const auto medalBouts = loadMedalBouts(conn, weapon);

    // Standings places by fencer number, the tie mark dropped: tied fencers share the number.
    std::map<QString, QString> standingsPlace;
    for (const auto& row : standings.rows)
        if (!row.FencerNumber.isEmpty()) standingsPlace[row.FencerNumber] = QString(row.Place).remove('T');

    auto roster = conn.query(
        QStringLiteral("SELECT r.FencerNumber, trim(%2), %1, r.\"Group\", r.Subgroup, r.Excluded, r.Advanced "
                       "FROM Roster r INNER JOIN Teams t ON r.Team = t.Team WHERE r.Weapon = ? "
                       "ORDER BY r.\"Group\", r.Subgroup")
            .arg(QLatin1String(useAbbreviation ? "t.Abbreviation" : "t.MediumTeamName"),
                 FirstLastNameSql("r")),
        {weapon});
    while (roster.next()) {
        const int fencer = roster.integer(0);
        const int r = rowOf(roster.integer(3, 99), roster.integer(4, 99));
        if (r == 0) continue;
        t.cells[r][FencerNumberColumn] = QString::number(fencer);
        if (roster.yesNo(5)) {
            tally[r].excluded = true;
            t.cells[r][NameColumn] = "FENCER EXCLUDED";
            continue;
        }
        t.cells[r][NameColumn] = roster.text(1);
        t.cells[r][SchoolColumn] = roster.text(2);
        if (roster.yesNo(6)) {
            t.cells[r][PlaceColumn] = finalistPlace(medalBouts, fencer, bronzeBout);
        } else if (auto it = standingsPlace.find(QString::number(fencer)); it != standingsPlace.end()) {
            bool ok = false;
            const int place = it->second.toInt(&ok);
            // With a final four the standings places already count the four finalists above.
            t.cells[r][PlaceColumn] = ok ? QString::number(place) : it->second;
        }

        auto bouts =
            conn.query("SELECT o.\"Group\", o.Subgroup, o.Excluded, res.Victory, res.Touches "
                       "FROM Results res INNER JOIN Roster o ON o.Weapon = res.Weapon "
                       "AND o.FencerNumber = res.Opponent "
                       "WHERE res.Weapon = ? AND res.FencerNumber = ? ORDER BY o.\"Group\", o.Subgroup",
                       {weapon, fencer});
        while (bouts.next()) {
            if (bouts.yesNo(2)) continue;
            const int opponentRow = rowOf(bouts.integer(0, 99), bouts.integer(1, 99));
            if (opponentRow == 0) continue;
            const int touches = bouts.integer(4);
            const bool won = bouts.yesNo(3);
            t.cells[r][FirstBoutColumn + opponentRow - 1] =
                won ? QStringLiteral("V%1").arg(touches) : QString::number(touches);
            if (won) ++tally[r].victories;
            tally[r].scored += touches;
            tally[opponentRow].received += touches;
        }
        t.cells[r][VColumn] = QString::number(tally[r].victories);
        t.cells[r][TSColumn] = QString::number(tally[r].scored);
    }
    for (int r = 1; r <= 24; ++r) {
        t.cells[r][TRColumn] = QString::number(tally[r].received);
        const int ind = tally[r].scored - tally[r].received;
        t.cells[r][IndColumn] = (ind >= 0 ? "+" : "") + QString::number(ind);
    }
    return t;
}

} // namespace bouttable
