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

// What the open file lacks of the schema, from one read of its tables, views and columns.
struct SchemaGaps {
    QStringList objects; // the tables and views, tables first
    // The columns the creation script gives the tables the file has, as "Table.Column", in the order made;
    // a column the file has beyond them is no concern.
    QStringList columns;
};
SchemaGaps MissingFromSchema(db::Connection& conn);

// The four team-points views (vTeamPoints, vTeamPoints2, vTeamPointsCT, vTeamPointsCT2) in the order they are
// created, each one "CREATE VIEW" statement without a closing semicolon.
QStringList TeamPointsViews();
