/*
 * Reads competitor schedules, team schedules and the chooser's lists from the database into plain
 * structures. Where a weapon list is needed, it is built first, and an empty one ends the work
 * before a statement is made. The schedules are then filled in steps: one query creates the pages,
 * and later queries look up each page's details by the numbers stored in it. Team and fencer
 * numbers are bound as parameters, while the weapon numbers and fixed SQL fragments are put into
 * the statement text.
 */
#include "core/printing/MemberSchedules.h"

#include "core/database/Schema.h"

#include <QStringList>
#include <algorithm>

namespace schedules {

namespace {

// Only the six events go into a statement's weapon list.
std::vector<int> events(const std::vector<int>& weapons) {
    std::vector<int> out;
    for (int w : weapons)
        if (w >= 0 && w <= 5) out.push_back(w);
    // std::unique removes only neighbouring equals, so the sort has to come first: 5, 2, 9, 2
    // becomes 2, 5.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The argument is a table name or alias of the statement, so one expression serves the fencer as
// well as his joined group mates.
QString fullName(const char* table) {
    return "trim(" + FirstLastNameSql(QLatin1String(table)) + ")";
}

QString title(const QString& year) {
    return year + QStringLiteral(" ZEVA Championships");
}

} // namespace

// The result holds nothing but digits 0 to 5 and commas, which is why it can go straight into
// statement text. It is empty when no weapon is in that range, and the callers check for this.
QString WeaponList(const std::vector<int>& weapons) {
    QStringList parts;
    for (int w : events(weapons))
        parts << QString::number(w);
    return parts.join(QLatin1Char(','));
}

// ---- the chooser's lists ----

std::vector<ChoiceItem> SchoolChoices(db::Connection& db, const std::vector<int>& weapons) {
    // The entry for all schools is offered even when no weapon is chosen.
    std::vector<ChoiceItem> items{{QStringLiteral("ALL TEAMS..."), AllMembers}};
    const QString list = WeaponList(weapons);
    if (list.isEmpty()) return items;
    // DISTINCT reduces a school with many roster rows to one entry. The team number in the sort
    // gives schools with equal names a fixed order.
    auto q =
        db.query(QStringLiteral("SELECT DISTINCT ifnull(Teams.MediumTeamName, ''), Teams.Team FROM Teams "
                                "INNER JOIN Roster ON Teams.Team = Roster.Team WHERE Roster.Weapon IN (%1) "
                                "ORDER BY 1 COLLATE NOCASE, Teams.Team")
                     .arg(list));
    while (q.next())
        items.push_back({q.text(0), q.integer(1)});
    return items;
}

std::vector<ChoiceItem> FencerChoices(db::Connection& db, const std::vector<int>& weapons, int team) {
    std::vector<ChoiceItem> items{{QStringLiteral("ALL FENCERS..."), AllMembers}};
    const QString list = WeaponList(weapons);
    if (list.isEmpty()) return items;
    // The team is compared as a plain number here; AllMembers has no special meaning in this
    // query.
    auto q =
        db.query(QStringLiteral("SELECT Weapon, FencerNumber, ifnull(LName, '') || ', ' || ifnull(FName, '') "
                                "FROM Roster WHERE Roster.Weapon IN (%1) AND Roster.Team = ? "
                                "ORDER BY LName COLLATE NOCASE, FName COLLATE NOCASE, Weapon, FencerNumber")
                     .arg(list),
                 {team});
    // The key carries weapon and number together, so a fencer entered in two weapons appears as
    // two choices.
    while (q.next())
        items.push_back({q.text(2), FencerKey(q.integer(0), q.integer(1))});
    return items;
}

// ---- competitor schedules ----

namespace {

// Needs the page's weapon and fencer number to be set. The first query creates the rounds, and the
// second hangs the opponents on them by round number, so their order cannot be swapped.
void readRounds(db::Connection& db, CompetitorPage& page) {
    // Stored rounds count from 0, so the label adds 1. Rounds 0 to 3 use StripName and later ones
    // StripName2: stored round 4 prints as "Round #5" with the second name.
    auto strips =
        db.query("SELECT DISTINCT Schedule.Round, 'Round #' || (Schedule.Round + 1) || ', Strip #' || "
                 "ifnull(CASE WHEN Schedule.Round < 4 THEN StripNumbers.StripName ELSE "
                 "StripNumbers.StripName2 END, '') "
                 "FROM Roster INNER JOIN StripNumbers ON Roster.Weapon = StripNumbers.Weapon "
                 "INNER JOIN Schedule ON Schedule.Stripset = StripNumbers.StripSet "
                 "WHERE Roster.Weapon = ? AND Roster.FencerNumber = ? "
                 "AND (Roster.\"Group\" = Schedule.Group1 OR Roster.\"Group\" = Schedule.Group2) "
                 "ORDER BY 1, 2",
                 {page.weapon, page.fencerNumber});
    while (strips.next()) {
        CompetitorRound round;
        round.round = strips.integer(0);
        round.roundStrip = strips.text(1);
        page.rounds.push_back(round);
    }
    // The opponents of a round: the bout-order places of the fencer in the other group of that round's
    // matchup (his own group in the first round's rows of a group with itself), in bout order.
    auto opponents = db.query(
        QStringLiteral(
            "SELECT Schedule.Round, ifnull(T1.Abbreviation, ''), %1 "
            "FROM Schedule, Roster "
            "INNER JOIN BoutOrder ON BoutOrder.Weapon = Roster.Weapon AND BoutOrder.\"Group\" = "
            "Roster.\"Group\" "
            "AND BoutOrder.Subgroup = Roster.Subgroup "
            "INNER JOIN Roster AS RO1 ON RO1.Weapon = BoutOrder.Weapon "
            "AND RO1.\"Group\" = BoutOrder.OpponentGroup AND RO1.Subgroup = BoutOrder.OpponentSubgroup "
            "INNER JOIN Teams AS T1 ON RO1.Team = T1.Team "
            "WHERE Roster.Weapon = ? AND Roster.FencerNumber = ? "
            "AND ((Roster.\"Group\" = Schedule.Group1 AND RO1.\"Group\" = Schedule.Group2) "
            "OR (Roster.\"Group\" = Schedule.Group2 AND RO1.\"Group\" = Schedule.Group1)) "
            "ORDER BY Schedule.Round, BoutOrder.BtOrder")
            .arg(fullName("RO1")),
        {page.weapon, page.fencerNumber});
    while (opponents.next()) {
        const int round = opponents.integer(0);
        // Opponents go to the first entry with their round number; a row whose round has no entry
        // is dropped.
        for (CompetitorRound& r : page.rounds)
            if (r.round == round) {
                r.opponents.push_back({opponents.text(1), opponents.text(2)});
                break;
            }
    }
}

} // namespace

CompetitorSchedules CompetitorSchedulesFor(db::Connection& db, const std::vector<int>& weapons,
                                           const MemberChoice& choice, const QString& championshipYear) {
    // Job name and title are set before the early return, so a result without pages still carries
    // them.
    CompetitorSchedules out;
    out.jobName = QStringLiteral("ZEVA Competitor Schedules");
    out.title = title(championshipYear);

    QString selection;
    db::Params params;
    // A chosen fencer overrides both the team and the weapons. AllMembers cannot be mistaken for a
    // key from the chooser while fencer numbers stay below 100, because weapons 0 to 5 then give
    // keys up to 599.
    if (choice.fencer == AllMembers) {
        const QString list = WeaponList(weapons);
        if (list.isEmpty()) return out;
        selection = QStringLiteral("Roster.Weapon IN (%1)").arg(list);
        if (choice.team != AllMembers) {
            selection += QStringLiteral(" AND Roster.Team = ?");
            params.push_back(choice.team);
        }
    } else {
        selection = QStringLiteral("Roster.Weapon = ? AND Roster.FencerNumber = ?");
        // Undoes FencerKey: 207 splits into weapon 2 and fencer 7. This works only for fencer
        // numbers below 100.
        params.push_back(choice.fencer / 100);
        params.push_back(choice.fencer % 100);
    }
    // Roster is joined to itself twice to find the two group mates. Comparing the subgroups keeps
    // one of the two mirrored pairs: for mates in subgroups 1 and 2, the row (1, 2) stays and (2,
    // 1) goes. A fencer with fewer than two mates yields no row, and group 99 is left out. The
    // only placeholders for parameters are inside the selection, so params needs nothing else.
    auto q = db.query(
        QStringLiteral(
            "SELECT ifnull(Teams.FullTeamName, '') || ' - ' || ifnull(Weapons.WeaponName, ''), Teams.Team, "
            "%1, "
            "Roster.Weapon, Roster.FencerNumber, ifnull(T1.Abbreviation, ''), %2, ifnull(T2.Abbreviation, "
            "''), %3 "
            "FROM Roster INNER JOIN Teams ON Teams.Team = Roster.Team "
            "INNER JOIN Weapons ON Roster.Weapon = Weapons.Weapon "
            "INNER JOIN Roster AS RO1 ON Roster.\"Group\" = RO1.\"Group\" AND Roster.Weapon = RO1.Weapon "
            "INNER JOIN Roster AS RO2 ON Roster.\"Group\" = RO2.\"Group\" AND Roster.Weapon = RO2.Weapon "
            "INNER JOIN Teams AS T1 ON RO1.Team = T1.Team INNER JOIN Teams AS T2 ON RO2.Team = T2.Team "
            "WHERE %4 AND Roster.\"Group\" <> 99 "
            "AND Roster.FencerNumber <> RO1.FencerNumber AND Roster.FencerNumber <> RO2.FencerNumber "
            "AND RO1.Subgroup < RO2.Subgroup "
            "ORDER BY Teams.FullTeamName COLLATE NOCASE, Roster.LName COLLATE NOCASE, "
            "Roster.FName COLLATE NOCASE, Roster.Weapon, Roster.FencerNumber")
            .arg(fullName("Roster"), fullName("RO1"), fullName("RO2"), selection),
        params);
    while (q.next()) {
        CompetitorPage page;
        page.teamWeapon = q.text(0);
        page.team = q.integer(1);
        page.fencerName = q.text(2);
        page.weapon = q.integer(3);
        page.fencerNumber = q.integer(4);
        page.groupMates[0] = {q.text(5), q.text(6)};
        page.groupMates[1] = {q.text(7), q.text(8)};
        out.pages.push_back(page);
    }
    // The rounds are looked up by the weapon and fencer number just stored, so this runs after the
    // pages are filled.
    for (CompetitorPage& page : out.pages)
        readRounds(db, page);
    return out;
}

// ---- team schedules ----

TeamSchedules TeamSchedulesFor(db::Connection& db, const std::vector<int>& weapons, int team,
                               const QString& championshipYear) {
    TeamSchedules out;
    out.jobName = QStringLiteral("ZEVA Team Schedules");
    out.title = title(championshipYear);
    const QString list = WeaponList(weapons);
    if (list.isEmpty()) return out;

    db::Params params;
    QString oneSchool;
    // The condition and its parameter are added together, which keeps the number of placeholders
    // and values equal.
    if (team != AllMembers) {
        oneSchool = QStringLiteral(" AND Teams.Team = ?");
        params.push_back(team);
    }
    auto schools =
        db.query(QStringLiteral("SELECT DISTINCT ifnull(Teams.FullTeamName, ''), Teams.Team FROM Teams "
                                "INNER JOIN Roster ON Teams.Team = Roster.Team "
                                "WHERE Roster.Weapon IN (%1)%2 ORDER BY 1 COLLATE NOCASE, Teams.Team")
                     .arg(list, oneSchool),
                 params);
    // Schools are collected first; their weapons and fencers follow in the loops below, using the
    // stored team number.
    while (schools.next()) {
        TeamPage page;
        page.fullTeamName = schools.text(0);
        page.team = schools.integer(1);
        out.pages.push_back(page);
    }

    // Builds seven extra columns, one per round, each starting with its own comma so that the list
    // can directly follow the name column. A missing strip becomes an empty string.
    QString rounds;
    for (int r = 1; r <= 7; ++r)
        rounds += QStringLiteral(", ifnull(V.\"Round #%1\", '')").arg(r);
    for (TeamPage& page : out.pages) {
        // A weapon is listed as soon as the school has a roster entry in it, even if the fencer
        // query below then finds nobody.
        auto ws = db.query(
            QStringLiteral("SELECT DISTINCT Roster.Weapon, ifnull(Weapons.WeaponName, '') FROM Roster "
                           "INNER JOIN Weapons ON Roster.Weapon = Weapons.Weapon "
                           "WHERE Roster.Weapon IN (%1) AND Roster.Team = ? ORDER BY Roster.Weapon")
                .arg(list),
            {page.team});
        while (ws.next()) {
            TeamWeapon w;
            w.weapon = ws.integer(0);
            w.weaponName = ws.text(1);
            page.weapons.push_back(w);
        }
        for (TeamWeapon& w : page.weapons) {
            // Only a fencer with a place in the schedule has a row in the locator.
            auto fs =
                db.query(QStringLiteral("SELECT Roster.FencerNumber, %1%2 FROM Roster "
                                        "INNER JOIN vLocatorCT AS V ON V.Weapon = Roster.Weapon "
                                        "AND V.FencerNumber = Roster.FencerNumber "
                                        "WHERE Roster.Team = ? AND Roster.Weapon = ? "
                                        "ORDER BY Roster.LName COLLATE NOCASE, Roster.FName COLLATE NOCASE, "
                                        "Roster.FencerNumber")
                             .arg(fullName("Roster"), rounds),
                         {page.team, w.weapon});
            while (fs.next()) {
                TeamFencer f;
                f.fencerNumber = fs.integer(0);
                f.fencerName = fs.text(1);
                // Columns 0 and 1 hold number and name, so round 1 is in column 2 and round 7 in
                // column 8.
                for (int r = 0; r < 7; ++r)
                    f.strips[size_t(r)] = fs.text(2 + r);
                w.fencers.push_back(f);
            }
        }
    }
    return out;
}

// Each competitor page belongs to one fencer, so a single page is enough.
bool hasFencers(const CompetitorSchedules& s) {
    return !s.pages.empty();
}

// A school page can exist with weapons but no drawn fencers, so the search has to go down to the
// fencer lists.
bool hasFencers(const TeamSchedules& s) {
    for (const TeamPage& p : s.pages)
        for (const TeamWeapon& w : p.weapons)
            if (!w.fencers.empty()) return true;
    return false;
}

} // namespace schedules
