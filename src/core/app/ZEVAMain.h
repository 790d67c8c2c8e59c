// The championship context: one set of values that every window reads and writes.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>

// Every value of the context but the connection, so the values can be reset together.
struct ContextValues {
    QString ConnectString;      // what identifies the open database: its path
    QString OverrideConnection; // path of the open override workbook, empty when none

    qint16 CurWeapon = 0;
    qint16 CurRound = 0;
    qint16 CurStripset = 0;
    qint32 MaxRound = 0;
    qint32 MaxStripset = 0;

    bool BronzeBout = false;
    quint8 WDRule = 0;
    std::array<bool, 7> WeaponOverride{};
    std::array<qint32, 7> DefaultWeaponColor{};
    std::array<qint32, 7> WeaponColor{};

    QString ChampionshipYear;
    QString DatabasePath;

    bool AutoDownload = false;
    qint16 GenderDownload = 0;
    bool ShowAllReferees = false;
};

struct ChampionshipContext : ContextValues {
    db::Connection DbConn; // the open championship database
};

// The one context of the run.
ChampionshipContext& Ctx();

// Start-up: fills the entity table, sets the current weapon, round and strip set, the built-in colours.
// Showing the main window is left to the caller (main.cpp), so tests can run Main without windows.
void Main();

// Copies the per-championship options of the open database into the context.
void LoadChampionshipOptions();

qint16 MinInteger(qint16 a, qint16 b);
qint16 MaxInteger(qint16 a, qint16 b);

// The built-in background colour of each weapon, 0xBBGGRR.
constexpr std::array<qint32, 6> BuiltInWeaponColors{0xC8C8FF, 0xFFFFC0, 0xC0FFC0,
                                                    0xDDA0DD, 0xA0FFFF, 0x7AA0FF};

// The program's version: the schema version of the databases it writes is "Major.Minor".
constexpr int AppMajor = 5;
constexpr int AppMinor = 0;
constexpr int AppBuild = 1;
QString ProgramVersion();
QString LegalNotice();
