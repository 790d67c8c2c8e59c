// Opening and creating a championship database file.
#pragma once

#include "core/database/Db.h"

#include <QString>
#include <functional>

// The caption prefix of the main window while a database is open; the export reads the path after it.
inline const QString CaptionPrefix = QStringLiteral("ZEVA Championships - ");

// The championship year from the file name: characters 5 to 8, else the current year.
QString ChampionshipYearFromPath(const QString& path, int currentYear);

// What an opening came to. A file that is not opened closes dbConn; `error` then says why for the
// operator (shown as a "Database Error"), or is empty where nothing is said (a missing file, No to
// the upgrade question).
struct OpenResult {
    bool opened = false;
    QString error;
    QString notice; // told once after an open that succeeded (OpenedNotice)
    explicit operator bool() const { return opened; }
};

// Asked once before an older file is upgraded (the text is UpgradeQuestion's); true upgrades.
using ConfirmUpgrade = std::function<bool(const QString& question)>;

// Connects dbConn, checks the version, remembers the path and loads the options. An older file is
// upgraded only when confirmUpgrade answers true; without it the file is not upgraded.
OpenResult OpenChampionshipFile(const QString& path, const ConfirmUpgrade& confirmUpgrade = {});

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
