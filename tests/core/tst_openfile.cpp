// Opening and creating championship files: the year rule, the version check, atomic creation.
#include "TestSupport.h"
#include "core/app/OpenChampionship.h"
#include "core/app/ZEVAMain.h"
#include "core/database/ChampionshipFile.h"
#include "core/entry/DualMatchup.h"
#include "core/results/Standings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTest>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
const QString NotOpened = QStringLiteral("The database could not be opened.");

// A save that crashed inside its transaction: a child process writes more pages than its cache holds
// (so the journal is synced and the file half-written) and is killed before it commits.
void crashInsideATransaction(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) ::_exit(1);
        sqlite3_exec(db,
                     "PRAGMA cache_size = 5; BEGIN; UPDATE Filler SET b = randomblob(1000) WHERE a <= 100;",
                     nullptr, nullptr, nullptr);
        ::kill(::getpid(), SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(WIFSIGNALED(status));
}

// An old file whose pages hold other data than a new file's at the same page numbers.
void fillerFile(const QString& path) {
    db::Connection c;
    c.open(path, db::Connection::OpenMode::CreateNew);
    c.execScript("CREATE TABLE Filler (a INTEGER PRIMARY KEY, b BLOB); "
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                 "INSERT INTO Filler SELECT i, randomblob(1000) FROM n;");
}

QString fillerContents(db::Connection& c) {
    return c.scalar("SELECT group_concat(hex(b), '') FROM (SELECT b FROM Filler ORDER BY a)").toString();
}

// The table as another tool rebuilds it: the same rows and primary key, without the column `dropped` and
// with the column definition `added` (each may be empty); the other indexes go with the old table.
void rebuildTable(const QString& path, const QString& table, const QString& dropped, const QString& added) {
    db::Connection c;
    c.open(path);
    QStringList columns, keys;
    for (auto q = c.query("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid", {table});
         q.next();) {
        if (q.text(0) == dropped) continue;
        columns << "\"" + q.text(0) + "\"";
        if (q.integer(2) > 0) keys << "\"" + q.text(0) + "\"";
    }
    QStringList definitions = columns;
    if (!added.isEmpty()) definitions << added;
    if (!keys.isEmpty()) definitions << "PRIMARY KEY (" + keys.join(", ") + ")";
    c.execScript("PRAGMA foreign_keys = OFF; PRAGMA legacy_alter_table = ON; BEGIN;");
    c.execScript(QStringLiteral("CREATE TABLE Rebuilt (%1); INSERT INTO Rebuilt (%2) SELECT %2 FROM %3; "
                                "DROP TABLE %3; ALTER TABLE Rebuilt RENAME TO %3; COMMIT;")
                     .arg(definitions.join(", "), columns.join(", "), table));
    QCOMPARE(IntegrityCheckFailure(c), QString());
}

const char* g_killAtStep = nullptr;
void killAtStep(const char* step) {
    if (std::strcmp(step, g_killAtStep) == 0) ::kill(::getpid(), SIGKILL);
}

// File > New in a child process killed right after the named step.
void newKilledAfter(const QString& path, const char* step) {
    const pid_t child = ::fork();
    if (child == 0) {
        g_killAtStep = step;
        SetNewFileStepHook(&killAtStep);
        try {
            CreateChampionshipFile(path);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY2(WIFSIGNALED(status), qPrintable(QStringLiteral("the child ended with %1").arg(status)));
}

void corruptPages(const QString& path, qint64 from, qint64 length) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(from));
    f.write(QByteArray(length, char(0x5A)));
}
} // namespace

class tst_openfile : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // A new file whose VersionInfo says `version` (or whose VersionInfo is gone).
    QString fileWithVersion(const QString& name, const QVariant& version) {
        const QString path = m_dir->filePath(name);
        CreateChampionshipFile(path);
        db::Connection c;
        c.open(path);
        if (version.toString() == "<no table>")
            c.execScript("DROP TABLE VersionInfo");
        else if (version.toString() == "<no row>")
            c.execScript("DELETE FROM VersionInfo");
        else
            c.exec("UPDATE VersionInfo SET DatabaseVersion = ?", {version});
        return path;
    }

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        testing_support::resetState();
        m_dir = testing_support::makeTempDir();
    }

    void championshipYear_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("year");
        QTest::newRow("year in the name") << "/data/champ/ZEVA2010.mdb"
                                          << "2010";
        QTest::newRow("windows path") << "C:\\Champ\\ZEVA2031.mdb"
                                      << "2031";
        QTest::newRow("plain ZEVA.mdb") << "/x/ZEVA.mdb"
                                        << "1900";
        QTest::newRow("case differs") << "/x/zeva.mdb"
                                      << "1900";
        QTest::newRow("below 1999") << "/x/ZEVA1998.mdb"
                                    << "1900";
        QTest::newRow("1999 itself") << "ZEVA1999.mdb"
                                     << "1999";
        QTest::newRow("no number") << "/x/Final.mdb"
                                   << "1900";
        QTest::newRow("no folder") << "ZEVA2012.mdb"
                                   << "2012";
        QTest::newRow("leading number only") << "ABCD2024x.mdb"
                                             << "2024";
        QTest::newRow("short name") << "Z.mdb"
                                    << "1900";
    }
    void championshipYear() {
        QFETCH(QString, path);
        QFETCH(QString, year);
        QCOMPARE(ChampionshipYearFromPath(path, 1900), year);
    }

    void versionCheck_data() {
        QTest::addColumn<QVariant>("version");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("message");
        const QString proper = "The database is not the proper version.";
        QTest::newRow("5.0") << QVariant("5.0") << true << QString();
        QTest::newRow("4.3") << QVariant("4.3") << false << proper;
        QTest::newRow("6.0") << QVariant("6.0") << false << proper;
        QTest::newRow("no VersionInfo row") << QVariant("<no row>") << false << proper;
        QTest::newRow("no VersionInfo table") << QVariant("<no table>") << false << proper;
    }
    void versionCheck() {
        QFETCH(QVariant, version);
        QFETCH(bool, opens);
        QFETCH(QString, message);
        const QString path = fileWithVersion("ZEVA2024.mdb", version);
        const Outcome<OpenedChampionship> r = OpenChampionship(path);
        QCOMPARE(r.ok(), opens);
        QCOMPARE(Ctx().dbConn.isOpen(), opens);
        QCOMPARE(r.reason(), message);
        QSettings s("Marovane", "ZEVA");
        QCOMPARE(s.value("Database").toString(), opens ? path : QString());
    }

    void foreignFiles() {
        // A text file named .mdb and a missing path: neither opens, only the first says so.
        const QString text = m_dir->filePath("ZEVA2020.mdb");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a database\n");
        f.close();
        QCOMPARE(OpenChampionship(text).reason(), QString("The database is not the proper version."));
        QCOMPARE(f.size(), qint64(23)); // untouched

        const QString missing = m_dir->filePath("gone/ZEVA2020.mdb");
        const Outcome<OpenedChampionship> gone = OpenChampionship(missing);
        QVERIFY(!gone);
        QCOMPARE(gone.reason(), QString());
        QVERIFY(!QFile::exists(missing));
        QVERIFY(openDatabasePath().isEmpty());
    }

    void pathsWithUriCharacters() {
        // The path is a file name, never a URI: "?" and "#" and "%" stay part of the name.
        const QString path = m_dir->filePath("a?mode=ro#x%20y ZEVA2019.mdb");
        CreateChampionshipFile(path);
        QVERIFY(QFile::exists(path));
        QVERIFY(OpenChampionship(path));
        Ctx().dbConn.exec("INSERT INTO Regions VALUES (9, 'Writable')");
    }

    void openLoadsOptions() {
        const QString path = m_dir->filePath("ZEVA2026.mdb");
        CreateChampionshipFile(path);
        {
            db::Connection c;
            c.open(path);
            c.exec("UPDATE VersionInfo SET BronzeBout = -1, WDRule = 6");
            c.exec("UPDATE Weapons SET Override = -1 WHERE Weapon IN (2, 101)");
        }
        QVERIFY(OpenChampionship(path));
        auto& c = Ctx();
        QCOMPARE(c.maxStripset, 3);
        QCOMPARE(c.maxRound, 6);
        QVERIFY(c.bronzeBout);
        QCOMPARE(int(c.wdRule), 6);
        QCOMPARE(c.weaponOverride[2], true);
        QCOMPARE(c.weaponOverride[1], false);
        QCOMPARE(c.championshipYear, QString("2026"));
        // Eight groups give two strip sets fewer rounds.
        c.dbConn.exec("DELETE FROM Groups WHERE \"Group\" = 7");
        LoadChampionshipOptions();
        QCOMPARE(c.maxStripset, 2);
        QCOMPARE(c.maxRound, 5);
    }

    // The weapons are read when the championship opens; every reader then sees those values until the
    // table is written through the program, or a window reads them again at its opening.
    void weaponsHeldFromTheOpening() {
        const QString path = m_dir->filePath("ZEVA2026.mdb");
        CreateChampionshipFile(path);
        {
            db::Connection c;
            c.open(path);
            c.exec("UPDATE Weapons SET WeaponName = 'Open Saber', Abbreviation = 'OS' WHERE Weapon = 0");
        }
        QVERIFY(OpenChampionship(path));
        auto& c = Ctx();
        QCOMPARE(openDatabasePath(), path);
        QCOMPARE(c.weaponNames[0], QString("Open Saber"));
        QCOMPARE(c.weaponAbbreviations[0], QString("OS"));
        QCOMPARE(c.weaponNames[5], QString("Women's Ep\u00E9e"));
        QCOMPARE(c.weaponAbbreviations[5], QString("WE"));
        QVERIFY(c.weaponNames[6].isEmpty()); // the row "Team" is no weapon
        QCOMPARE(ReadWeaponNames(c.dbConn).size(), size_t(6));

        // A second connection to the file reads its own; the context keeps what it read.
        db::Connection other;
        other.open(path);
        other.exec("UPDATE Weapons SET WeaponName = 'Saber', Override = -1 WHERE Weapon = 0");
        QCOMPARE(WeaponsOf(other).names[0], QString("Saber"));
        QVERIFY(WeaponsOf(other).override[0]);
        QCOMPARE(WeaponsOf(c.dbConn).names[0], QString("Open Saber"));
        QVERIFY(!c.weaponOverride[0]);
        ReloadChampionshipWeapons();
        QCOMPARE(c.weaponNames[0], QString("Saber"));
        QVERIFY(c.weaponOverride[0]);

        // No database open: nothing to name, and the readers that need one say so.
        c.dbConn.close();
        QVERIFY(openDatabasePath().isEmpty());
        QVERIFY_THROWS_EXCEPTION(db::Error, ReadWeaponNames(c.dbConn));
    }

    // The standings name the weapons as the context does, also after another program renamed one; a
    // window's opening reads them again for every reader, and a table that no longer answers keeps what was
    // read.
    void weaponNamesHaveOneSource() {
        const QString path = m_dir->filePath("ZEVA2026.mdb");
        testing_support::createAndOpen(path);
        auto& c = Ctx();
        const QString opened = c.weaponNames[0];
        {
            db::Connection other;
            other.open(path);
            other.exec("UPDATE Weapons SET WeaponName = 'Renamed Saber' WHERE Weapon = 0");
        }
        QCOMPARE(standings::optionsFromContext(c.dbConn).weaponNames[0], opened);
        QCOMPARE(ReadWeaponNames(c.dbConn).at(0), QString("Renamed Saber"));
        QCOMPARE(c.weaponNames[0], QString("Renamed Saber"));
        QCOMPARE(standings::optionsFromContext(c.dbConn).weaponNames[0], QString("Renamed Saber"));

        c.dbConn.execScript("CREATE TEMP TABLE Weapons (x)"); // hides the championship's table
        QVERIFY_THROWS_EXCEPTION(db::Error, ReadWeaponNames(c.dbConn));
        QCOMPARE(c.weaponNames[0], QString("Renamed Saber"));
        c.dbConn.execScript("DROP TABLE temp.Weapons");
    }

    void failedCreationLeavesTheOldFile() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        CreateChampionshipFile(path);
        {
            db::Connection c;
            c.open(path);
            c.exec("INSERT INTO Regions VALUES (9, 'Kept')");
        }
        // A folder that cannot be written: creation fails and the old file stays as it was.
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner);
        bool threw = false;
        try {
            CreateChampionshipFile(path);
        } catch (const db::Error&) {
            threw = true;
        }
        QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!threw) QSKIP("running as a user who can write anywhere");
        db::Connection c;
        c.open(path);
        QCOMPARE(c.scalar("SELECT RegionName FROM Regions WHERE Region = 9").toString(), QString("Kept"));
    }

    void creationInAMissingFolder() {
        const QString path = m_dir->filePath("gone/ZEVA2025.mdb");
        QVERIFY_THROWS_EXCEPTION(db::Error, CreateChampionshipFile(path));
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QDir(m_dir->filePath("gone")).exists());
    }

    void openWritesTheSettingOnlyWhenItChanges() {
        const QString first = m_dir->filePath("ZEVA2025.mdb");
        const QString second = m_dir->filePath("ZEVA2026.mdb");
        CreateChampionshipFile(first);
        CreateChampionshipFile(second);
        const auto settingsFile = testing_support::settingsFileIdentity;
        QVERIFY(OpenChampionship(first));
        const auto written = settingsFile();
        QVERIFY(written != 0);
        QVERIFY(OpenChampionship(first));
        QCOMPARE(settingsFile(), written);
        QVERIFY(OpenChampionship(second));
        QVERIFY(settingsFile() != written);
        QCOMPARE(QSettings("Marovane", "ZEVA").value("Database").toString(), second);
    }

    void newOverAFileWithAHotJournal() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        const QString journal = path + "-journal";
        {
            // The old file's pages hold other data than the new file's at the same page numbers.
            db::Connection c;
            c.open(path, db::Connection::OpenMode::CreateNew);
            c.execScript("CREATE TABLE Filler (a INTEGER PRIMARY KEY, b BLOB); "
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                         "INSERT INTO Filler SELECT i, randomblob(1000) FROM n;");
        }
        crashInsideATransaction(path);
        QVERIFY(QFile(journal).size() > 4096);
        const QString kept = m_dir->filePath("journal.kept");
        QVERIFY(QFile::copy(journal, kept));

        CreateChampionshipFile(path);
        QVERIFY(!QFile::exists(journal));
        const Outcome<OpenedChampionship> fresh = OpenChampionship(path);
        QVERIFY(fresh);
        QCOMPARE(fresh.reason(), QString());
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM Regions").toInt(), 5);
        QVERIFY(Ctx().dbConn.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Filler'").toInt() == 0);
        Ctx().dbConn.close();

        // Had the journal stayed, the next open would roll the old file's pages into the new one.
        QVERIFY(QFile::copy(kept, journal));
        const QString rolledIn = OpenChampionship(path).reason();
        QVERIFY2(rolledIn.startsWith(NotOpened + "\r\n\r\n"), qPrintable(rolledIn));
        QVERIFY(!Ctx().dbConn.isOpen());
    }

    // Killed after any step of a New over a file with a crashed save, a reopen finds either the old file
    // as it was before that save or the complete new file, never the old file with the save half in it.
    void newKilledAtEachStep_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("built") << "built" << false;
        QTest::newRow("journal") << "journal" << false;
        QTest::newRow("renamed") << "renamed" << true;
        QTest::newRow("synced") << "synced" << true;
        QTest::newRow("done") << "done" << true;
    }
    void newKilledAtEachStep() {
        QFETCH(QString, step);
        QFETCH(bool, replaced);
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        fillerFile(path);
        QString committed;
        {
            db::Connection c;
            c.open(path);
            committed = fillerContents(c);
        }
        crashInsideATransaction(path);
        QVERIFY(QFile(path + "-journal").size() > 4096);
        const QByteArray stepName = step.toLatin1();
        newKilledAfter(path, stepName.constData());
        {
            db::Connection c;
            c.open(path);
            QCOMPARE(c.scalar("PRAGMA integrity_check").toString(), QString("ok"));
            const bool old =
                c.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Filler'").toInt() == 1;
            QCOMPARE(!old, replaced);
            if (old)
                QVERIFY2(fillerContents(c) == committed, "the crashed save stayed in the old file");
            else
                QCOMPARE(c.scalar("SELECT COUNT(*) FROM Regions").toInt(), 5);
        }
        // The next New clears away what the interrupted one left beside the file.
        CreateChampionshipFile(path);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"ZEVA2025.mdb"}));
    }

    // A journal beside a file that is no database cannot be rolled back into it: it is moved aside and
    // removed once the new file stands, so it never meets the new file.
    void newOverAForeignFileWithAJournal() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'T'));
        }
        {
            // A hot journal from another database, a plausible leftover of a copied folder.
            const QString donor = m_dir->filePath("donor.db");
            fillerFile(donor);
            crashInsideATransaction(donor);
            QVERIFY(QFile::rename(donor + "-journal", path + "-journal"));
            QFile::remove(donor);
        }
        CreateChampionshipFile(path);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"ZEVA2025.mdb"}));
        QVERIFY(OpenChampionship(path));
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM Regions").toInt(), 5);
    }

    // A New over a file another program is saving into waits, then says the file is in use; the old
    // file and that program's journal stay as they were.
    void newOverAFileBeingSavedElsewhere() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        CreateChampionshipFile(path);
        const int busy = db::busyTimeoutMs();
        db::setBusyTimeoutMs(200);
        db::Connection other;
        other.open(path);
        other.execScript("PRAGMA cache_size = 1; BEGIN IMMEDIATE; "
                         "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                         "INSERT INTO Regions SELECT i, 'Region ' || i FROM n;");
        QVERIFY(QFile::exists(path + "-journal"));
        try {
            CreateChampionshipFile(path);
            QFAIL("a file in the middle of a save was replaced");
        } catch (const db::Error& e) {
            QCOMPARE(e.message(), db::InUseText);
        }
        db::setBusyTimeoutMs(busy);
        QVERIFY(QFile::exists(path + "-journal"));
        other.execScript("COMMIT");
        QCOMPARE(other.scalar("SELECT COUNT(*) FROM Regions").toInt(), 5 + 191);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"ZEVA2025.mdb"}));
    }

    // Leftovers of interrupted New commands of this file go; other files, alike as they may look, stay.
    void newRemovesOnlyItsOwnLeftovers() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        CreateChampionshipFile(path);
        const QStringList leftovers{".ZEVA2025.mdb.aB3xYz.new", ".ZEVA2025.mdb.aB3xYz.new-journal",
                                    ".ZEVA2025.mdb.Q1w2E3.new-stale"};
        const QStringList others{".ZEVA2025.mdb.aB3xY.new",  "ZEVA2025.mdb.aB3xYz.new",
                                 ".ZEVA2026.mdb.aB3xYz.new", ".ZEVA2025.mdb.aB3xYz.new.bak",
                                 ".ZEVA2025.mdb.aB3x-z.new", "ZEVA2025.mdb-journal.kept",
                                 ".ZEVA2025.mdbXaB3xYz.new"};
        for (const QString& name : leftovers + others) {
            QFile f(m_dir->filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        QVERIFY(QDir(m_dir->path()).mkdir(".ZEVA2025.mdb.Dir123.new"));
        CreateChampionshipFile(path);
        QStringList expected = others + QStringList{"ZEVA2025.mdb"};
        expected.sort();
        QStringList found = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
        found.sort();
        QCOMPARE(found, expected);
        QVERIFY(QDir(m_dir->filePath(".ZEVA2025.mdb.Dir123.new")).exists());
    }

    void newRefusesAReadOnlyFile() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        CreateChampionshipFile(path);
        {
            db::Connection c;
            c.open(path);
            c.exec("INSERT INTO Regions VALUES (9, 'Kept')");
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
        try {
            CreateChampionshipFile(path);
            QFAIL("a read-only file was replaced");
        } catch (const db::Error& e) {
            QVERIFY2(e.message().contains("read-only"), qPrintable(e.message()));
        }
        QCOMPARE(QFile::permissions(path) & QFile::WriteOwner, QFileDevice::Permissions());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db::Connection c;
        c.open(path);
        QCOMPARE(c.scalar("SELECT RegionName FROM Regions WHERE Region = 9").toString(), QString("Kept"));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"ZEVA2025.mdb"}));
    }

    void damagedFiles_data() {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("length");
        // The version stays readable in the first pages; the damage lies in the tables after them.
        QTest::newRow("pages overwritten") << qint64(8 * 4096) << qint64(6 * 4096);
        QTest::newRow("one page header") << qint64(12 * 4096) << qint64(16);
    }
    void damagedFiles() {
        QFETCH(qint64, from);
        QFETCH(qint64, length);
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        CreateChampionshipFile(path);
        QVERIFY(QFile(path).size() >= from + length);
        corruptPages(path, from, length);
        const Outcome<OpenedChampionship> r = OpenChampionship(path);
        QVERIFY(!r);
        QVERIFY(!Ctx().dbConn.isOpen());
        QVERIFY2(r.reason().startsWith(NotOpened + "\r\n\r\n") && r.reason().size() > NotOpened.size() + 4,
                 qPrintable(r.reason()));
        QCOMPARE(QSettings("Marovane", "ZEVA").value("Database").toString(), QString());
    }

    // Rows missing from an index pass the quick check; the opening's full check finds them.
    void rowsMissingFromAnIndex() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        testing_support::createAndOpen(path);
        testing_support::seedDrawnWeapon(0);
        testing_support::fenceRounds(0, 1);
        Ctx().dbConn.close();
        {
            // The index is hidden from the engine while rows are added back, so it lacks them.
            db::Connection c;
            c.open(path);
            const QString sql =
                c.scalar("SELECT sql FROM sqlite_master WHERE name = 'Results_ByPriFencer'").toString();
            QVERIFY(!sql.isEmpty());
            c.execScript(
                "CREATE TABLE Kept AS SELECT * FROM Results WHERE Weapon = 0 AND FencerNumber < 2; "
                "DELETE FROM Results WHERE Weapon = 0 AND FencerNumber < 2; "
                "PRAGMA writable_schema = ON; UPDATE sqlite_master SET name = 'Hidden_Index', "
                "tbl_name = 'FinalFour', sql = 'CREATE INDEX Hidden_Index ON FinalFour (Weapon, Bout)' "
                "WHERE name = 'Results_ByPriFencer'; PRAGMA writable_schema = OFF;");
            c.close();
            c.open(path);
            QVERIFY(c.exec("INSERT INTO Results SELECT * FROM Kept") > 0);
            c.close();
            c.open(path);
            c.execScript("PRAGMA writable_schema = ON;");
            c.exec("UPDATE sqlite_master SET name = 'Results_ByPriFencer', tbl_name = 'Results', sql = ? "
                   "WHERE name = 'Hidden_Index'",
                   {sql});
            c.execScript("PRAGMA writable_schema = OFF;");
            c.close();
            c.open(path);
            c.execScript("DROP TABLE Kept");
            QCOMPARE(QuickCheckFailure(c), QString());
        }
        const Outcome<OpenedChampionship> r = OpenChampionship(path);
        QVERIFY(!r);
        QVERIFY(!Ctx().dbConn.isOpen());
        QVERIFY2(r.reason().startsWith(NotOpened + "\r\n\r\n") && r.reason().contains("Results_ByPriFencer"),
                 qPrintable(r.reason()));
    }

    // A file that lacks tables or views of the schema is not opened, and the message names them.
    void missingTablesAndViews_data() {
        QTest::addColumn<QStringList>("dropped");
        QTest::newRow("Results") << QStringList{"Results"};
        QTest::newRow("Roster and Teams") << QStringList{"Roster", "Teams"};
        QTest::newRow("a view") << QStringList{"vLocatorCT"};
        QTest::newRow("a table and a view") << QStringList{"StripNumbers", "vTeamPoints2"};
    }
    void missingTablesAndViews() {
        QFETCH(QStringList, dropped);
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        CreateChampionshipFile(path);
        {
            db::Connection c;
            c.open(path);
            c.execScript("PRAGMA foreign_keys = OFF; PRAGMA writable_schema = ON;");
            for (const QString& name : dropped)
                c.exec("DELETE FROM sqlite_master WHERE name = ? OR tbl_name = ?", {name, name});
            c.execScript("PRAGMA writable_schema = OFF; VACUUM;");
        }
        const Outcome<OpenedChampionship> r = OpenChampionship(path);
        QVERIFY(!r);
        QVERIFY(!Ctx().dbConn.isOpen());
        QCOMPARE(r.reason(), NotOpened + "\r\n\r\nMissing tables or views: " + dropped.join(", ") + ".");
    }

    // A table rebuilt without a column of the schema is not opened, and the message names the column; a
    // column beyond the schema's is no reason to refuse.
    void missingColumns_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("lacking"); // empty: the file opens
        QTest::newRow("a data table") << "Results"
                                      << "Touches"
                                      << ""
                                      << "Missing columns: Results.Touches.";
        QTest::newRow("extra victories") << "Teams"
                                         << "WExtras"
                                         << ""
                                         << "Missing columns: Teams.WExtras.";
        QTest::newRow("a Yes/No column") << "Roster"
                                         << "Injury"
                                         << ""
                                         << "Missing columns: Roster.Injury.";
        QTest::newRow("a quoted name") << "Roster"
                                       << "Group"
                                       << ""
                                       << "Missing columns: Roster.Group.";
        QTest::newRow("one more column") << "Teams"
                                         << ""
                                         << "Notes VARCHAR(50)"
                                         << "";
        QTest::newRow("one lost, one more") << "Teams"
                                            << "Extras"
                                            << "Notes VARCHAR(50)"
                                            << "Missing columns: Teams.Extras.";
    }
    void missingColumns() {
        QFETCH(QString, table);
        QFETCH(QString, dropped);
        QFETCH(QString, added);
        QFETCH(QString, lacking);
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        testing_support::createAndOpen(path);
        testing_support::seedDrawnWeapon(0);
        testing_support::fenceRounds(0, 1);
        Ctx().dbConn.close();
        rebuildTable(path, table, dropped, added);
        const Outcome<OpenedChampionship> r = OpenChampionship(path);
        QCOMPARE(r.reason(), lacking.isEmpty() ? QString() : NotOpened + "\r\n\r\n" + lacking);
        QCOMPARE(r.ok(), lacking.isEmpty());
        QCOMPARE(Ctx().dbConn.isOpen(), lacking.isEmpty());
    }

    // A file that lacks both says both.
    void missingTablesAndColumns() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        CreateChampionshipFile(path);
        rebuildTable(path, "Weapons", "Override", "");
        rebuildTable(path, "Teams", "Region", "");
        {
            db::Connection c;
            c.open(path);
            c.execScript("PRAGMA foreign_keys = OFF; DROP TABLE Regions; DROP VIEW vLocatorCT;");
        }
        const Outcome<OpenedChampionship> r = OpenChampionship(path);
        QVERIFY(!r);
        QCOMPARE(r.reason(), NotOpened + "\r\n\r\nMissing tables or views: Regions, vLocatorCT.\r\n"
                                         "Missing columns: Teams.Region, Weapons.Override.");
    }

    void lockedByAnotherProgram() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        CreateChampionshipFile(path);
        const int busy = db::busyTimeoutMs();
        db::setBusyTimeoutMs(300);
        db::Connection other;
        other.open(path);
        other.execScript("BEGIN EXCLUSIVE; INSERT INTO Regions VALUES (9, 'Locked');");
        QElapsedTimer clock;
        clock.start();
        const Outcome<OpenedChampionship> opened = OpenChampionship(path);
        const qint64 waited = clock.elapsed();
        other.execScript("ROLLBACK");
        db::setBusyTimeoutMs(busy);
        QVERIFY(!opened);
        QVERIFY2(waited >= 250, qPrintable(QString::number(waited)));
        QVERIFY2(opened.reason().contains("in use by another program"), qPrintable(opened.reason()));
        // Once the other program lets go, the file opens as before.
        QVERIFY(OpenChampionship(path));
    }

    void creationReplacesAndLeavesNothingBehind() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        CreateChampionshipFile(path);
        {
            db::Connection c;
            c.open(path);
            c.exec("INSERT INTO Regions VALUES (9, 'Old')");
        }
        CreateChampionshipFile(path);
        db::Connection c;
        c.open(path);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Regions").toInt(), 5);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"ZEVA2025.mdb"}));
        // A new file is readable like any other file the user makes, not private to the creation.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        QCOMPARE(bool(QFile::permissions(path) & QFile::ReadGroup), !(mask & 040));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
        CreateChampionshipFile(path);
        QCOMPARE(QFile::permissions(path) & (QFile::ReadOther | QFile::ReadGroup), QFile::ReadOther);
    }
};

QTEST_GUILESS_MAIN(tst_openfile)
#include "tst_openfile.moc"
