// The championship context: one set of values that every window reads and writes.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// Every value of the context but the connection, so the values can be reset together.
struct ContextValues {
    QString overrideConnection; // path of the open override workbook, empty when none

    qint16 curWeapon = 0;
    qint16 curRound = 0;
    qint16 curStripset = 0;
    qint32 maxRound = 0;
    qint32 maxStripset = 0;

    bool bronzeBout = false;
    quint8 wdRule = 0;
    // The championship's weapons as last read (ReloadChampionshipWeapons): when it opened, after the
    // override marks were saved, and when a window read them again at its opening (RereadWeapons).
    std::array<bool, 7> weaponOverride{}; // standings taken from the override workbook
    std::array<QString, 7> weaponNames{};
    std::array<QString, 7> weaponAbbreviations{};
    std::array<qint32, 7> defaultWeaponColor{};
    std::array<qint32, 7> weaponColor{};

    QString championshipYear;
    QString databasePath; // the file last opened, as the workstation setting keeps it

    bool autoDownload = false;
    qint16 genderDownload = 0;
    bool showAllReferees = false;
};

struct ChampionshipContext : ContextValues {
    db::Connection dbConn; // the open championship database
};

// The one context of the run.
ChampionshipContext& Ctx();

// Start-up: fills the entity table, sets the current weapon, round and strip set, the built-in colours.
// Showing the main window is left to the caller (main.cpp), so tests can run Main without windows.
void Main();

// Copies the per-championship options of the open database into the context, its weapons included.
void LoadChampionshipOptions();

// The path of the open championship database; empty while none is open.
QString openDatabasePath();

// The weapons 0 to 6 as the Weapons table holds them; the row "Team" (101) is none of them.
struct ChampionshipWeapons {
    std::array<QString, 7> names{};
    std::array<QString, 7> abbreviations{};
    std::array<bool, 7> override{};
};
// The one reader of the weapons' rows: the context takes them from here, and the standings, pages and
// windows take the names, abbreviations and override marks from the context (only the stored queries and
// the statements of two listings join the Weapons table themselves). Throws db::Error.
ChampionshipWeapons ReadChampionshipWeapons(db::Connection& conn);
// Reads the open championship's weapons into the context: when it opens and after every write of the
// table, so every reader sees the names, abbreviations and override marks as stored. Throws db::Error.
void ReloadChampionshipWeapons();
// The weapons of the championship open on conn: the context's for its own connection, a read of its
// own for any other.
ChampionshipWeapons WeaponsOf(db::Connection& conn);
// The weapons of conn read from the table again, for a window that must find out at its opening that the
// database no longer answers; for the context's connection the context takes what was read, so the window
// and every other reader name the weapons alike. Throws db::Error (the context is then unchanged).
ChampionshipWeapons RereadWeapons(db::Connection& conn);

qint16 MinInteger(qint16 a, qint16 b);
qint16 MaxInteger(qint16 a, qint16 b);

// The built-in background colour of each weapon, 0xBBGGRR.
constexpr std::array<qint32, 6> BuiltInWeaponColors{0xC8C8FF, 0xFFFFC0, 0xC0FFC0,
                                                    0xDDA0DD, 0xA0FFFF, 0x7AA0FF};

// The program's version: the schema version of the databases it writes is "Major.Minor".
constexpr int AppMajor = 5;
constexpr int AppMinor = 0;
constexpr int AppBuild = 1;
QString LegalNotice();
