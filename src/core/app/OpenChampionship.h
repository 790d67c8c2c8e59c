// Opening a championship: the database layer's open and checks of the file, then the context's values
// and the workstation's setting.
#pragma once

#include "core/app/Outcome.h"
#include "core/database/ChampionshipFile.h"

#include <QString>

// What an open that succeeded tells the operator once: ReadOnlyOpenedText, or nothing.
struct OpenedChampionship {
    QString notice;
};

// Opens path as the championship of the context (Ctx().dbConn), reads its options and weapons into the
// context and remembers it as the workstation's database. An older file is upgraded only when
// confirmUpgrade answers true. The reason of a failure is what the operator is told (a "Database
// Error"); it is empty where nothing is said: no file at path, or No to the upgrade question. The
// championship open before is closed either way.
Outcome<OpenedChampionship> OpenChampionship(const QString& path, const ConfirmUpgrade& confirmUpgrade = {});
