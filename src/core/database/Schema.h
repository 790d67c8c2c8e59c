// The structure and starting rows of a championship database.
#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// A roster row's name as SQL: its trimmed first and last names joined by a blank ("First Last"), from the
// Roster table or an alias of it.
QString FirstLastNameSql(const QString& roster);

// SQLite's trim() as the statements use it: blanks only, a tab or another space stays.
QString TrimBlanks(const QString& s);
// The name FirstLastNameSql gives, from a row's two stored names.
QString FirstLastName(const QString& first, const QString& last);

// The schema version this program writes and accepts: "5.0".
QString SchemaVersion();

// Creates the nineteen tables, their indexes and relations, the nine views and the seed rows.
void CreateChampionshipSchema(db::Connection& conn);

// The names of the tables and views CreateChampionshipSchema makes, tables first, in the order made.
QStringList SchemaTableNames();
QStringList SchemaViewNames();

// The tables and views of the schema that the open file lacks, tables first; empty when none is missing.
QStringList MissingSchemaObjects(db::Connection& conn);
// The columns the creation script gives the tables the open file has, as "Table.Column", that the file's
// tables lack, in the order made; a column the file has beyond them is no concern. Empty when none is
// missing.
QStringList MissingSchemaColumns(db::Connection& conn);

// The four team-points views (vTeamPoints, vTeamPoints2, vTeamPointsCT, vTeamPointsCT2) in the order they are
// created, each one "CREATE VIEW" statement without a closing semicolon.
QStringList TeamPointsViews();
