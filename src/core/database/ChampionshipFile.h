// Opening and creating a championship database file.
#pragma once

#include <QString>

// The caption prefix of the main window while a database is open; the export reads the path after it.
inline const QString CaptionPrefix = QStringLiteral("ZEVA Championships - ");

// The championship year from the file name: characters 5 to 8, else the current year.
QString ChampionshipYearFromPath(const QString& path, int currentYear);

// Connects DbConn, checks the version, remembers the path and loads the options.
// Returns false (DbConn closed, any message already given) when the file cannot be the championship.
bool OpenChampionshipFile(const QString& path);

// Builds a complete new championship file at path, replacing any file there only once it is complete.
// Throws db::Error when the file cannot be built; the old file is then unchanged.
void CreateChampionshipFile(const QString& path);
