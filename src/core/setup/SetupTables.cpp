/*
 * Reads and writes the schools, regions and referees one record at a time by key, and supplies the
 * lists to choose from. Each Save refuses control characters first, then counts the rows with the
 * key inside a transaction to decide between update and insert. HasFencers and IsAssigned tell
 * whether a record is still in use; Remove does not ask them, so that question belongs before the
 * call.
 */
#include "core/setup/SetupTables.h"

#include "core/app/ZEVAMain.h"
#include "core/setup/PlainText.h"

#include <algorithm>

namespace {
// MAX over an empty table returns one row holding NULL, so the null test is what detects it. An
// absent result must stay distinct from 0, which is a usable key for schools and referees.
std::optional<int> maxOf(db::Connection& c, const QString& sql) {
    const QVariant v = c.scalar(sql);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toInt();
}
// COUNT gives a row even when nothing matches, so the result is then 0. The statement must have
// exactly one placeholder, for the key.
int countOf(db::Connection& c, const QString& sql, int key) {
    return c.scalar(sql, {key}).toInt();
}
} // namespace

namespace schools {

std::optional<int> MaxTeam(db::Connection& c) {
    return maxOf(c, "SELECT MAX(Team) FROM Teams");
}

std::optional<School> Read(db::Connection& c, int team) {
    auto q = c.query("SELECT FullTeamName, MediumTeamName, Abbreviation, Region FROM Teams WHERE Team = ?",
                     {team});
    if (!q.next()) return std::nullopt;
    // The query puts the full name first while the medium name leads here, hence column 1 before
    // column 0.
    return School{q.text(1), q.text(0), q.text(2), q.integer(3)};
}

bool HasFencers(db::Connection& c, int team) {
    return countOf(c, "SELECT COUNT(FencerNumber) FROM Roster WHERE Team = ?", team) > 0;
}

void Save(db::Connection& c, int team, const School& s) {
    // The texts are checked before they are trimmed, so a tab or line break at the end of a name
    // is refused and not silently cut off.
    RefuseControlCharacters(QStringLiteral("Medium Team Name"), s.medium);
    RefuseControlCharacters(QStringLiteral("Full Team Name"), s.full);
    RefuseControlCharacters(QStringLiteral("Abbreviation"), s.abbreviation);
    db::Transaction t(c);
    // One list serves both statements. The key stands last to match the WHERE of the update, and
    // the insert names Team fifth for the same reason.
    const db::Params values{s.medium.trimmed(), s.full.trimmed(), s.abbreviation.trimmed(), s.region, team};
    if (c.scalar("SELECT COUNT(*) FROM Teams WHERE Team = ?", {team}).toInt() > 0) {
        c.exec("UPDATE Teams SET MediumTeamName = ?, FullTeamName = ?, Abbreviation = ?, Region = ? WHERE "
               "Team = ?",
               values);
    } else {
        // The team tables add the extra victories of every school: a new one starts with none.
        c.exec(
            "INSERT INTO Teams (MediumTeamName, FullTeamName, Abbreviation, Region, Team, Extras, MExtras, "
            "WExtras) VALUES (?, ?, ?, ?, ?, 0, 0, 0)",
            values);
    }
    t.commit();
}

void Remove(db::Connection& c, int team) {
    c.exec("DELETE FROM Teams WHERE Team = ?", {team});
}

std::vector<ListEntry> RegionList(db::Connection& c) {
    std::vector<ListEntry> list;
    auto q = c.query("SELECT RegionName, Region FROM Regions ORDER BY RegionName COLLATE NOCASE");
    while (q.next())
        list.emplace_back(q.text(0), q.integer(1));
    return list;
}

} // namespace schools

namespace regions {

std::optional<int> MaxRegion(db::Connection& c) {
    return maxOf(c, "SELECT MAX(Region) FROM Regions");
}

std::optional<QString> ReadName(db::Connection& c, int region) {
    auto q = c.query("SELECT RegionName FROM Regions WHERE Region = ?", {region});
    if (!q.next()) return std::nullopt;
    return q.text(0);
}

// Fencers belong to a region through their school, so a region whose schools have no entrants
// counts as having none.
bool HasFencers(db::Connection& c, int region) {
    return countOf(c,
                   "SELECT COUNT(Roster.FencerNumber) FROM (Regions INNER JOIN Teams ON Regions.Region = "
                   "Teams.Region) INNER JOIN Roster ON Teams.Team = Roster.Team WHERE Regions.Region = ?",
                   region) > 0;
}

void Save(db::Connection& c, int region, const QString& name) {
    RefuseControlCharacters(QStringLiteral("Region Name"), name);
    db::Transaction t(c);
    // The count and the write share the transaction, so the choice between update and insert rests
    // on the state that is written.
    if (c.scalar("SELECT COUNT(*) FROM Regions WHERE Region = ?", {region}).toInt() > 0)
        c.exec("UPDATE Regions SET RegionName = ? WHERE Region = ?", {name.trimmed(), region});
    else
        c.exec("INSERT INTO Regions (Region, RegionName) VALUES (?, ?)", {region, name.trimmed()});
    t.commit();
}

void Remove(db::Connection& c, int region) {
    c.exec("DELETE FROM Regions WHERE Region = ?", {region});
}

} // namespace regions

namespace refereelist {

std::optional<int> MaxRefNum(db::Connection& c) {
    return maxOf(c, "SELECT MAX(RefNum) FROM Referees");
}

std::optional<Referee> Read(db::Connection& c, int refNum) {
    auto q = c.query("SELECT LName, FName, Weapon FROM Referees WHERE RefNum = ?", {refNum});
    if (!q.next()) return std::nullopt;
    Referee r{q.text(0), q.text(1), std::nullopt};
    // A NULL weapon stays absent and is not read as 0, which is a weapon index of its own in
    // WeaponList.
    if (!q.isNull(2)) r.weapon = q.integer(2);
    return r;
}

bool IsAssigned(db::Connection& c, int refNum) {
    // A referee may stand in one of three columns, and a single assignment is enough. A column
    // name cannot be bound as a parameter, so it is put into the text from this fixed list, and %1
    // is replaced in both places.
    for (const char* col : {"Ref1", "Ref2", "Ref3"})
        if (countOf(c, QStringLiteral("SELECT COUNT(%1) FROM RefAssign WHERE %1 = ?").arg(QLatin1String(col)),
                    refNum) > 0)
            return true;
    return false;
}

void Save(db::Connection& c, int refNum, const Referee& r) {
    RefuseControlCharacters(QStringLiteral("Last Name"), r.last);
    RefuseControlCharacters(QStringLiteral("First Name"), r.first);
    db::Transaction t(c);
    // An empty QVariant stands for a referee without a weapon, the counterpart of the NULL test in
    // Read.
    const QVariant weapon = r.weapon ? QVariant(*r.weapon) : QVariant();
    if (c.scalar("SELECT COUNT(*) FROM Referees WHERE RefNum = ?", {refNum}).toInt() > 0)
        c.exec("UPDATE Referees SET LName = ?, FName = ?, Weapon = ? WHERE RefNum = ?",
               {r.last.trimmed(), r.first.trimmed(), weapon, refNum});
    else
        c.exec("INSERT INTO Referees (RefNum, LName, FName, Weapon) VALUES (?, ?, ?, ?)",
               {refNum, r.last.trimmed(), r.first.trimmed(), weapon});
    t.commit();
}

void Remove(db::Connection& c, int refNum) {
    c.exec("DELETE FROM Referees WHERE RefNum = ?", {refNum});
}

std::vector<ListEntry> WeaponList(db::Connection& c) {
    std::vector<ListEntry> list;
    const ChampionshipWeapons weapons = WeaponsOf(c);
    for (int w = 0; w < int(weapons.names.size()); ++w) {
        QString name = weapons.names[size_t(w)];
        // The test is for the beginning of the name because "Women's" also contains "men's" once
        // case is ignored. Each weapon is thus offered once, by its men's entry.
        if (!name.startsWith(QStringLiteral("Men's"), Qt::CaseInsensitive)) continue;
        name.replace(QStringLiteral("Men's "), QString(), Qt::CaseSensitive);
        // The index goes along with the name, so the sorting below does not lose which weapon an
        // entry means; "Men's Foil" is listed as "Foil".
        list.emplace_back(name, w);
    }
    // Sorted by the shortened names in the order of the user's locale, which may differ from the
    // index order.
    std::sort(list.begin(), list.end(),
              [](const ListEntry& a, const ListEntry& b) { return a.first.localeAwareCompare(b.first) < 0; });
    return list;
}

} // namespace refereelist
