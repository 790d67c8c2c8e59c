/*
 * Brings an older championship file to the current schema by a chain of steps, each of which
 * changes the structure and then writes the next version into VersionInfo. The driver reads that
 * version, uses its position in the list of upgradable versions to pick the step, and repeats
 * until the current version appears, all within one transaction. The list of versions and the
 * table of steps must therefore stay in the same order. The offer function puts a question to the
 * user first and turns a database error into a result with a message.
 */
#include "core/database/Upgrade.h"

#include "core/database/Db.h"
#include "core/database/Schema.h"
#include "core/database/SeedSchools.h"

#include <QRegularExpression>

namespace {

// Columns added by a step keep the types and checks of a new file; Yes/No columns get NOT NULL DEFAULT 0
// so that existing rows read as No rather than empty.
QString addYesNo(const char* table, const char* column) {
    // SQLite accepts a NOT NULL column on an existing table just with a default that is not null,
    // so the default is required here as well as useful.
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 YESNO NOT NULL DEFAULT 0 CHECK (%2 IN (0,-1))")
        .arg(QLatin1String(table), QLatin1String(column));
}
// Without a default, existing rows hold null in the new column, which the CHECK lets pass. A step
// that wants a value there has to update the rows itself.
QString addByte(const char* table, const char* column) {
    return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 BYTE CHECK (%2 BETWEEN 0 AND 255)")
        .arg(QLatin1String(table), QLatin1String(column));
}

void execAll(db::Connection& c, const QStringList& statements) {
    for (const QString& s : statements)
        c.exec(s);
}

// An upgraded file gets BronzeBout -1, Yes, where the column default alone would leave No.
void from44(db::Connection& c) {
    execAll(c, {addYesNo("VersionInfo", "BronzeBout"),
                QStringLiteral("UPDATE VersionInfo SET DatabaseVersion='4.5', BronzeBout=-1")});
}

void from45(db::Connection& c) {
    // One column per ADD COLUMN in this dialect.
    execAll(c, {addByte("Teams", "Extras"), addByte("Teams", "MExtras"), addByte("Teams", "WExtras"),
                "UPDATE Teams SET Extras=0, MExtras=0, WExtras=0", addByte("TeamScratchpad", "Extras"),
                addByte("VersionInfo", "WDRule"), "DROP VIEW vTeamPointsCT", "DROP VIEW vTeamPoints"});
    // Files of this version have no vTeamPoints2 or vTeamPointsCT2: created without dropping.
    execAll(c, FirstFormTeamPointsViews());
    // Upgraded files get rule 1, whereas insertSeedRows gives a new file 2.
    c.exec("UPDATE VersionInfo SET DatabaseVersion='4.6', WDRule=1");
}

// Replaces the four views from45 made, which lack the team number, with the present ones. All four
// exist at this version, so all are dropped before being created again.
void from46(db::Connection& c) {
    execAll(c, {addYesNo("Weapons", "Override"), addByte("TeamScratchpad", "Team"), "DROP VIEW vTeamPointsCT",
                "DROP VIEW vTeamPoints", "DROP VIEW vTeamPointsCT2", "DROP VIEW vTeamPoints2"});
    execAll(c, TeamPointsViews());
    c.exec("UPDATE VersionInfo SET DatabaseVersion='4.7'");
}

// The primary key constraint has another name here than in a new file. MissingFromSchema compares
// table and column names, so it reports no gap for that.
void from47(db::Connection& c) {
    c.exec("CREATE TABLE BoutOrder (Weapon BYTE NOT NULL CHECK (Weapon BETWEEN 0 AND 255), "
           "\"Group\" BYTE NOT NULL CHECK (\"Group\" BETWEEN 0 AND 255), "
           "Subgroup BYTE NOT NULL CHECK (Subgroup BETWEEN 0 AND 255), "
           "BtOrder BYTE NOT NULL CHECK (BtOrder BETWEEN 0 AND 255), "
           "OpponentGroup BYTE CHECK (OpponentGroup BETWEEN 0 AND 255), "
           "OpponentSubgroup BYTE CHECK (OpponentSubgroup BETWEEN 0 AND 255), "
           "CONSTRAINT BoutOrderPrimary PRIMARY KEY (Weapon, \"Group\", Subgroup, BtOrder))");
    c.exec("UPDATE VersionInfo SET DatabaseVersion='4.8'");
}

void from48(db::Connection& c) {
    c.exec("ALTER TABLE Roster ADD COLUMN ScoresheetText VARCHAR(30) CHECK (length(ScoresheetText) <= 30)");
    c.exec("UPDATE VersionInfo SET DatabaseVersion='4.9'");
}

void from49(db::Connection& c) {
    c.exec("CREATE TABLE Regions (Region BYTE NOT NULL CHECK (Region BETWEEN 0 AND 255), "
           "RegionName VARCHAR(30) CHECK (length(RegionName) <= 30 AND RegionName <> ''), "
           "CONSTRAINT RegionsPrimary PRIMARY KEY (Region))");
    c.exec("INSERT INTO Regions (Region, RegionName) VALUES (0, '*NO REGION*')");
    c.exec("INSERT INTO Regions (Region, RegionName) VALUES (1, 'Coast/South')");
    c.exec("INSERT INTO Regions (Region, RegionName) VALUES (2, 'Central')");
    c.exec("INSERT INTO Regions (Region, RegionName) VALUES (3, 'Northern')");
    c.exec("INSERT INTO Regions (Region, RegionName) VALUES (4, 'Western')");
    // The column and its reference in one statement: this dialect adds no constraint to a table later.
    c.exec("ALTER TABLE Teams ADD COLUMN Region BYTE CONSTRAINT RegionTeams REFERENCES Regions (Region) "
           "CHECK (Region BETWEEN 0 AND 255)");
    c.exec("UPDATE Teams SET Region=0");
    // The regions of the installation's schools, by abbreviation.
    for (int region = 1; region <= 4; ++region) {
        QStringList marks;
        db::Params abbreviations;
        for (const SeedSchool& s : SeedSchools())
            if (s.region == region) {
                // One marker is added per value, so the two lists stay equal in length: two
                // schools give IN (?, ?).
                marks << QStringLiteral("?");
                abbreviations.push_back(QString::fromUtf8(s.abbreviation));
            }
        if (abbreviations.empty()) continue;
        c.exec(QStringLiteral("UPDATE Teams SET Region=%1 WHERE Abbreviation COLLATE NOCASE IN (%2)")
                   .arg(region)
                   .arg(marks.join(", ")),
               abbreviations);
    }
    // Versions are compared as text. Read as a number, 4.10 would equal 4.1 and come before 4.9.
    c.exec("UPDATE VersionInfo SET DatabaseVersion='4.10'");
}

void from410(db::Connection& c) {
    c.exec("CREATE TABLE Referees (RefNum BYTE NOT NULL CHECK (RefNum BETWEEN 0 AND 255), "
           "LName VARCHAR(50) CHECK (length(LName) <= 50 AND LName <> ''), "
           "FName VARCHAR(50) CHECK (length(FName) <= 50 AND FName <> ''), "
           "Weapon BYTE CHECK (Weapon BETWEEN 0 AND 255), CONSTRAINT RefPrimary PRIMARY KEY (RefNum))");
    c.exec("CREATE TABLE RefAssign (Weapon BYTE NOT NULL CHECK (Weapon BETWEEN 0 AND 255), "
           "Group1 BYTE NOT NULL CHECK (Group1 BETWEEN 0 AND 255), "
           "Group2 BYTE NOT NULL CHECK (Group2 BETWEEN 0 AND 255), Ref1 BYTE CHECK (Ref1 BETWEEN 0 AND 255), "
           "Ref2 BYTE CHECK (Ref2 BETWEEN 0 AND 255), Ref3 BYTE CHECK (Ref3 BETWEEN 0 AND 255), "
           "CONSTRAINT RefAssignPrimary PRIMARY KEY (Weapon, Group1, Group2))");
    c.exec("UPDATE VersionInfo SET DatabaseVersion='5.0'");
}

using Step = void (*)(db::Connection&);
// Indexed by the position of the file's version in UpgradableVersions: "4.7" is at 3 and runs
// from47. A new step has to be added to both lists at the same place.
constexpr Step Steps[] = {from44, from45, from46, from47, from48, from49, from410};

// DISTINCT folds several rows that hold the same version. An empty table or a null version is an
// error, since no step could be chosen.
QString readVersion(db::Connection& c) {
    const QVariant v = c.scalar("SELECT DISTINCT DatabaseVersion FROM VersionInfo");
    if (!v.isValid() || v.isNull()) throw db::Error("VersionInfo holds no version");
    return v.toString();
}

} // namespace

QStringList FirstFormTeamPointsViews() {
    // The leading comma limits the match to the select and GROUP BY lists, so the join condition
    // Teams.Team = Roster.Team stays. The lookahead keeps longer names that begin with Team from
    // being cut.
    static const QRegularExpression teamColumn(QStringLiteral(", (Teams|VT)\\.Team( AS Team)?(?![A-Za-z])"));
    QStringList views = TeamPointsViews();
    for (QString& v : views)
        v.remove(teamColumn);
    return views;
}

const QStringList& UpgradableVersions() {
    static const QStringList versions{"4.4", "4.5", "4.6", "4.7", "4.8", "4.9", "4.10"};
    return versions;
}

// The match is exact, and the current version is not in the list, so it gives false for a file
// that is already up to date.
bool IsUpgradableVersion(const QString& version) {
    return UpgradableVersions().contains(version);
}

QString UpgradeQuestion(const QString& version) {
    return QStringLiteral("This database is version %1.\r\n\r\nThis version can upgraded to version %2 "
                          "automatically.\r\n\r\nWould you like to upgrade it?")
        .arg(version, SchemaVersion());
}

void UpgradeChampionshipFile(db::Connection& conn) {
    db::Transaction t(conn);
    // Each step writes the next version; reading it again chooses the next step.
    for (qsizetype guard = 0; guard <= UpgradableVersions().size(); ++guard) {
        const QString version = readVersion(conn);
        if (version == SchemaVersion()) {
            t.commit();
            return;
        }
        const qsizetype step = UpgradableVersions().indexOf(version);
        // This check also protects the array access below, since indexOf gives -1 for an unknown
        // version. Throwing leaves the function before the commit.
        if (step < 0) throw db::Error(QStringLiteral("no upgrade step starts from version %1").arg(version));
        Steps[step](conn);
    }
    throw db::Error("the upgrade steps did not reach the current version");
}

// The version argument serves the texts alone; the upgrade reads the version from the file again.
// An empty confirm counts as a refusal, and the file is then left untouched.
UpgradeOffer OfferUpgrade(db::Connection& conn, const QString& version,
                          const std::function<bool(const QString& question)>& confirm) {
    if (!confirm || !confirm(UpgradeQuestion(version))) return {UpgradeOffer::Result::Declined, QString()};
    try {
        UpgradeChampionshipFile(conn);
        return {UpgradeOffer::Result::Upgraded, QString()};
    } catch (const db::Error& e) {
        return {UpgradeOffer::Result::Failed,
                QStringLiteral("The database is not the proper version.\r\n\r\nThe upgrade from version %1 "
                               "failed and was undone: the file is as it was.\r\n\r\n%2")
                    .arg(version, e.message())};
    }
}
