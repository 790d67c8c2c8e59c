// Opening and creating a championship database file.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <functional>

// The caption prefix of the main window while a database is open; the export reads the path after it.
inline const QString CaptionPrefix = QStringLiteral("ZEVA Championships - ");

// The championship year from the file name: characters 5 to 8, else the current year.
QString ChampionshipYearFromPath(const QString& path, int currentYear);

// Asked once before an older file is upgraded (the text is UpgradeQuestion's); true upgrades.
using ConfirmUpgrade = std::function<bool(const QString& question)>;

// What opening a championship file on a connection came to. Unless the file opened, the connection is closed.
struct FileOpening {
    enum class Result {
        Opened,   // of this program's version (upgraded when it was older) and complete
        Missing,  // no file at the path: nothing is said
        Declined, // an older file the operator chose not to upgrade, left untouched: nothing is said
        Refused,  // not opened: `reason` is what the operator is told (shown as a "Database Error")
    };
    Result result = Result::Missing;
    QString reason;
};

// Opens conn on path and checks the file: its version, SQLite's integrity check, and the tables, views and
// columns of the schema. An older file is upgraded only when confirmUpgrade answers true (without it, not
// at all); one that would still lack any of them once upgraded is refused before the question, untouched.
FileOpening OpenChampionshipFile(db::Connection& conn, const QString& path,
                                 const ConfirmUpgrade& confirmUpgrade = {});

// What the operator is told when the engine refuses a read of a file being opened: not a database, in use
// by another program, or damaged (the engine's message).
QString OpenRefusedText(const db::Error& e);

// What the operator is told once after a file opened read only (its owner or its medium allows no writes).
inline const QString ReadOnlyOpenedText =
    QStringLiteral("The database was opened read only: results cannot be "
                   "saved.");
// The notice to show after a successful open: ReadOnlyOpenedText or nothing.
QString OpenedNotice(const db::Connection& conn);

// SQLite's quick check of the open file: empty when it passes, else the problems it names.
QString QuickCheckFailure(db::Connection& conn);
// SQLite's full integrity check, which also compares every index with its table: empty when it passes.
QString IntegrityCheckFailure(db::Connection& conn);

// Builds a complete new championship file at path, replacing any file there only once it is complete.
// Throws db::Error when the file cannot be built, the file there is read-only or another program is
// saving into it; the old file is then unchanged. A journal left beside the old file by a crashed save
// is first rolled back into it, so that a crash at any moment leaves either the old file as last saved
// or the complete new one. Temporary files an interrupted New left beside the file are removed.
void CreateChampionshipFile(const QString& path);

// Tests stop a child process between the steps of CreateChampionshipFile: the hook is called with the
// name of each step just done ("built", "journal", "renamed", "synced", "done"); null in the program.
using NewFileStepHook = void (*)(const char* step);
void SetNewFileStepHook(NewFileStepHook hook);
