/*
 * Holds the one championship context and fills it from the open database. Main sets the start-up
 * values; LoadChampionshipOptions needs an open connection and derives the limits, rules and
 * weapons from it. The weapon functions then answer from the context for its own connection and
 * from the table for another.
 */
#include "core/app/ZEVAMain.h"

#include "core/app/HtmlNames.h"

ChampionshipContext& Ctx() {
    static ChampionshipContext ctx;
    return ctx;
}

void Main() {
    BuildHtmlEntityTable();
    auto& c = Ctx();
    c.genderDownload = 0;
    c.curRound = 0;
    c.curStripset = 0;
    c.curWeapon = 0;
    // Six colours for seven slots: slot 6 keeps its initial 0.
    for (int w = 0; w < 6; ++w)
        c.defaultWeaponColor[w] = BuiltInWeaponColors[w];
}

void LoadChampionshipOptions() {
    auto& c = Ctx();
    const int n = c.dbConn.scalar("SELECT COUNT([Group]) FROM Groups").toInt();
    // Integer division truncating towards zero (C++ division): with no groups (n - 1) / 2 is 0, not -1.
    c.maxStripset = ((n - 1) / 2) - 1;
    // With 7 groups maxStripset is 2 and maxRound is 4; with none they are -1 and -3.
    c.maxRound = n - 3;

    {
        db::Statement rs = c.dbConn.query("SELECT BronzeBout, WDRule FROM VersionInfo");
        if (rs.next()) {
            c.bronzeBout = rs.integer(0) == db::YesValue;
            c.wdRule = quint8(rs.integer(1));
        }
    }
    ReloadChampionshipWeapons();
}

QString openDatabasePath() {
    const auto& c = Ctx();
    return c.dbConn.isOpen() ? c.dbConn.path() : QString();
}

ChampionshipWeapons ReadChampionshipWeapons(db::Connection& conn) {
    ChampionshipWeapons weapons;
    db::Statement q = conn.query("SELECT Weapon, WeaponName, Abbreviation, Override FROM Weapons");
    while (q.next()) {
        const int w = q.integer(0);
        // A row such as 101 would index past the seven slots.
        if (w < 0 || w > 6) continue;
        weapons.names[size_t(w)] = q.text(1);
        weapons.abbreviations[size_t(w)] = q.text(2);
        weapons.override[size_t(w)] = q.yesNo(3);
    }
    return weapons;
}

void ReloadChampionshipWeapons() {
    auto& c = Ctx();
    // Read into a local first: if the query throws, the context keeps its old weapons whole.
    const ChampionshipWeapons weapons = ReadChampionshipWeapons(c.dbConn);
    c.weaponNames = weapons.names;
    c.weaponAbbreviations = weapons.abbreviations;
    c.weaponOverride = weapons.override;
}

ChampionshipWeapons WeaponsOf(db::Connection& conn) {
    const auto& c = Ctx();
    // Compares the connection objects, not their paths: a second connection to the same file reads
    // the table.
    if (&conn != &c.dbConn) return ReadChampionshipWeapons(conn);
    return {c.weaponNames, c.weaponAbbreviations, c.weaponOverride};
}

ChampionshipWeapons RereadWeapons(db::Connection& conn) {
    if (&conn != &Ctx().dbConn) return ReadChampionshipWeapons(conn);
    ReloadChampionshipWeapons();
    return WeaponsOf(conn);
}

qint16 MinInteger(qint16 a, qint16 b) {
    return a < b ? a : b;
}
qint16 MaxInteger(qint16 a, qint16 b) {
    return a > b ? a : b;
}

QString LegalNotice() {
    return QStringLiteral("Copyright \u00A9 Corvellia. All rights reserved.");
}
