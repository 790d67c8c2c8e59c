/*
 * Turns Roster rows into grid rows and writes the changed ones back. A grid row holds choice
 * indexes where the table holds three flags and a scoresheet text, so loading and saving pass
 * through pairs of conversion functions. Loading also supplies a blank row for each free fencer
 * number; once filled in, such a row is inserted under that number, while a row already stored is
 * updated.
 */
#include "core/setup/Roster.h"

#include "core/app/HtmlNames.h"
#include "core/app/ZEVAMain.h"
#include "core/setup/PlainText.h"

// The order must match ExclusionChoice, whose values are the indexes into this list.
const QStringList& ExclusionTexts() {
    static const QStringList t{"No", "In Pool", "Final 4", "Drug", "Injury"};
    return t;
}

// Indexes 1 and 2 are the cases that ScoresheetTextOfWarning turns into stored texts.
const QStringList& WarningTexts() {
    static const QStringList t{"None", "Spectator Yellow", "Group III Red Card"};
    return t;
}

namespace {
// Both texts must stay in capitals, because WarningOfScoresheetText compares them with the
// upper-cased stored text.
const QString SpectatorYellow = QStringLiteral("SPECTATOR YELLOW");
const QString RedCard = QStringLiteral("GROUP III RED CARD");

// The school, the exclusion and the warning are not looked at; callers combine this with a test
// for a missing school.
bool isBlankRow(const RosterRow& r) {
    return r.fName.isEmpty() && r.lName.isEmpty() && r.htmlName.isEmpty() && r.addlText.isEmpty();
}

void checkWidth(int rowNumber, const QString& text, int width, const char* what) {
    // A text of exactly the width passes. The size counts UTF-16 units, so a character outside the
    // basic plane counts as two.
    if (text.size() > width)
        throw RosterError(QStringLiteral("Row %1: the %2 is longer than %3 characters.")
                              .arg(rowNumber)
                              .arg(QLatin1String(what))
                              .arg(width));
}
void checkPlain(int rowNumber, const QString& text, const char* what) {
    if (HasControlCharacter(text))
        throw RosterError(QStringLiteral("Row %1: the %2 must not contain a tab, a line break or another "
                                         "control character.")
                              .arg(rowNumber)
                              .arg(QLatin1String(what)));
}
} // namespace

RosterFlags FlagsOfExclusion(int choice) {
    switch (choice) {
    case ExclInPool:
        return {true, false, false};
    // Final 4 and Drug share one flag, so the table does not tell them apart and ExclusionOfFlags
    // reads both back as Final 4.
    case ExclFinal4:
    case ExclDrug:
        return {false, true, false};
    case ExclInjury:
        return {false, false, true};
    default:
        return {};
    }
}

// The order decides when more than one flag is set: the pool exclusion wins over the final-four
// one, and that over the injury.
int ExclusionOfFlags(const RosterFlags& f) {
    if (f.excluded) return ExclInPool;
    if (f.excludedButCount) return ExclFinal4;
    if (f.injury) return ExclInjury;
    return ExclNo;
}

QString ScoresheetTextOfWarning(int choice) {
    switch (choice) {
    case 1:
        return SpectatorYellow;
    case 2:
        return RedCard;
    default:
        return QString();
    }
}

// Upper and lower case do not matter, but the text must otherwise match in full; anything else, an
// empty text included, counts as no warning.
int WarningOfScoresheetText(const QString& text) {
    const QString t = text.toUpper();
    if (t == SpectatorYellow) return 1;
    if (t == RedCard) return 2;
    return 0;
}

std::vector<RosterRow> LoadRoster(int weapon) {
    auto& conn = Ctx().dbConn;
    std::vector<RosterRow> rows;
    // The inner join leaves out a fencer whose school is not in Teams. His number is not offered
    // as free below either, because that query looks at Roster alone.
    auto q = conn.query(
        "SELECT Roster.FName, Roster.LName, Roster.HTMLName, Roster.FencerNumber, Roster.Excluded, "
        "Roster.ExcludedButCount, Roster.Injury, Teams.Abbreviation, Roster.Team, Roster.AddlText, "
        "Roster.ScoresheetText FROM Teams INNER JOIN Roster ON Teams.Team = Roster.Team "
        "WHERE Roster.Weapon = ? ORDER BY Roster.LName COLLATE NOCASE, Roster.FName COLLATE NOCASE",
        {weapon});
    while (q.next()) {
        RosterRow r;
        r.fName = q.text("FName");
        r.lName = q.text("LName");
        r.htmlName = q.text("HTMLName");
        r.addlText = q.text("AddlText");
        r.team = q.integer("Team");
        r.fencerNumber = q.integer("FencerNumber");
        r.exclusion = ExclusionOfFlags({q.yesNo("Excluded"), q.yesNo("ExcludedButCount"), q.yesNo("Injury")});
        r.warning = WarningOfScoresheetText(q.text("ScoresheetText"));
        rows.push_back(r);
    }
    // Numbers are free per weapon, so one taken in another weapon is still offered here.
    auto free = conn.query("SELECT FencerNumber FROM FencerNumbers WHERE FencerNumber NOT IN "
                           "(SELECT FencerNumber FROM Roster WHERE Weapon = ?) ORDER BY FencerNumber",
                           {weapon});
    while (free.next()) {
        // The row keeps team -1 and empty cells, which the save skips until a school or a text is
        // entered.
        RosterRow r;
        r.fencerNumber = free.integer("FencerNumber");
        rows.push_back(r);
    }
    return rows;
}

QString ResetHtmlName(const QString& lastName, const QString& firstName) {
    return ToHtmlName(lastName.trimmed() + QStringLiteral(", ") + firstName.trimmed(), false);
}

void SaveRosterRows(int weapon, const std::vector<RosterRow>& rows) {
    // Everything is checked before the first write, so a refused save changes nothing.
    for (size_t i = 0; i < rows.size(); ++i) {
        const RosterRow& r = rows[i];
        // The write loop below repeats this condition and the two must stay the same, or a row
        // could be written unchecked. A row with a school is checked and stored even when its
        // cells are empty.
        if (!r.changed || (r.team < 0 && isBlankRow(r))) continue;
        const int n = int(i) + 1;
        if (r.team < 0)
            throw RosterError(
                QStringLiteral("Row %1 has no school. Choose a school for every fencer you enter.").arg(n));
        checkWidth(n, r.fName, FNameWidth, "first name");
        checkWidth(n, r.lName, LNameWidth, "last name");
        checkWidth(n, r.htmlName, HTMLNameWidth, "HTML name");
        checkWidth(n, r.addlText, AddlTextWidth, "additional text");
        checkPlain(n, r.fName, "first name");
        checkPlain(n, r.lName, "last name");
        checkPlain(n, r.htmlName, "HTML name");
        checkPlain(n, r.addlText, "additional text");
    }
    auto& conn = Ctx().dbConn;
    db::Transaction t(conn);
    auto exists = conn.prepare("SELECT FencerNumber FROM Roster WHERE Weapon = ? AND FencerNumber = ?");
    // A new fencer starts without a place (99 and 99) and not advanced. The update below leaves
    // these three columns out, so editing a name does not disturb the draw.
    auto ins =
        conn.prepare("INSERT INTO Roster (Weapon, FencerNumber, Team, LName, FName, [Group], Subgroup, "
                     "Excluded, ExcludedButCount, Injury, Advanced, HTMLName, AddlText, ScoresheetText) "
                     "VALUES (?, ?, ?, ?, ?, 99, 99, ?, ?, ?, 0, ?, ?, ?)");
    // The values are bound by position: here the first name comes before the last, unlike in the
    // insert, and the two keys stand at the end.
    auto upd = conn.prepare(
        "UPDATE Roster SET FName = ?, LName = ?, Excluded = ?, ExcludedButCount = ?, Injury = ?, "
        "Team = ?, AddlText = ?, HTMLName = ?, ScoresheetText = ? "
        "WHERE Weapon = ? AND FencerNumber = ?");
    for (const RosterRow& r : rows) {
        if (!r.changed || (r.team < 0 && isBlankRow(r))) continue;
        // The fallback needs no width check of its own: two names of at most 50 characters and the
        // separator make 102, within the 150 of the HTML name.
        const QString html = r.htmlName.isEmpty() ? r.lName + QStringLiteral(", ") + r.fName : r.htmlName;
        const RosterFlags f = FlagsOfExclusion(r.exclusion);
        const QString warning = ScoresheetTextOfWarning(r.warning);
        // The prepared statements serve one row after another, so each is reset before new values
        // are bound.
        exists.reset();
        exists.bindAll({weapon, r.fencerNumber});
        const bool found = exists.next();
        // A number without a row in this weapon gets a new one; this is how a free row of
        // LoadRoster becomes a fencer.
        if (!found) {
            ins.reset();
            ins.bindAll({weapon, r.fencerNumber, r.team, r.lName, r.fName, db::yesNo(f.excluded),
                         db::yesNo(f.excludedButCount), db::yesNo(f.injury), html, r.addlText, warning});
            ins.exec();
        } else {
            upd.reset();
            upd.bindAll({r.fName, r.lName, db::yesNo(f.excluded), db::yesNo(f.excludedButCount),
                         db::yesNo(f.injury), r.team, r.addlText, html, warning, weapon, r.fencerNumber});
            upd.exec();
        }
    }
    t.commit();
}

RosterLookups ReadRosterLookups() {
    auto& conn = Ctx().dbConn;
    RosterLookups l;
    {
        auto q = conn.query("SELECT Team, Region FROM Teams ORDER BY Team");
        while (q.next())
            l.regionOfTeam[q.integer("Team")] = q.integer("Region");
    }
    {
        auto q = conn.query("SELECT [Group], GroupName FROM Groups WHERE [Group] < 10");
        while (q.next()) {
            const int g = q.integer("Group");
            // The query still lets numbers such as 8 and 9 through; the map takes the eight pool
            // groups alone.
            if (g >= 0 && g < 8) l.groupNames[g] = q.text("GroupName");
        }
    }
    {
        auto q = conn.query("SELECT Team, Abbreviation FROM Teams");
        while (q.next())
            l.schools.emplace_back(q.text("Abbreviation"), q.integer("Team"));
    }
    return l;
}
