// The database layer's limits: a statement that never ends is stopped, a lock held elsewhere is
// waited for.
#include "TestSupport.h"
#include "core/app/OpenChampionship.h"
#include "core/app/ZEVAMain.h"
#include "core/database/ChampionshipFile.h"
#include "core/database/Db.h"
#include "core/setup/SetupTables.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <sqlite3.h>

// Each test works on a championship file newly created in init and checks the db::Error that a
// refused or stopped statement throws, by its code or its whole message. The statement limit and
// busy timeout are set through free functions in db, not on a connection, so tests shorten them
// freely and cleanup puts the defaults back. Where a call must throw, QFAIL stands straight after
// it to catch the case where it returns normally.
class tst_database : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Lies inside m_dir, so it is of use only while that directory object lives; init replaces
    // both together.
    QString m_path;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::makeTempDir();
        m_path = m_dir->filePath("ZEVA2025.mdb");
        CreateChampionshipFile(m_path);
    }
    // Runs after a failed test too, so a limit of 100 to 300 ms never reaches the next test.
    void cleanup() {
        db::setStatementLimitMs(db::DefaultStatementLimitMs);
        db::setBusyTimeoutMs(db::DefaultBusyTimeoutMs);
    }

    void aStoredQueryThatNeverEndsIsStopped_data() {
        QTest::addColumn<bool>("script");
        QTest::newRow("a statement's rows") << false;
        QTest::newRow("a script") << true;
    }
    void aStoredQueryThatNeverEndsIsStopped() {
        QFETCH(bool, script);
        db::Connection c;
        c.open(m_path);
        // The recursion has no LIMIT or WHERE, so i runs 1, 2, 3 and on without end, and count(*)
        // cannot give its single row before the last one. Creating the view only stores the query;
        // it first runs when something selects from it.
        c.execScript("CREATE VIEW Forever AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                     "SELECT count(*) FROM n");
        db::setStatementLimitMs(200);
        QElapsedTimer clock;
        clock.start();
        try {
            // Both ways of running a statement have to obey the limit: execScript, and scalar,
            // which fetches a value.
            if (script)
                c.execScript("SELECT * FROM Forever");
            else
                c.scalar("SELECT * FROM Forever");
            QFAIL("the statement was not stopped");
        } catch (const db::Error& e) {
            QCOMPARE(e.code(), SQLITE_INTERRUPT);
            QVERIFY2(e.message().contains("was stopped"), qPrintable(e.message()));
        }
        // The lower bound sits 50 ms under the 200 ms limit to allow for timer tolerance; the wide
        // upper one allows for a slow machine.
        QVERIFY(clock.elapsed() >= 150 && clock.elapsed() < 5000);
        // The connection goes on working; the limit is per statement, not per connection.
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Regions").toInt(), 5);
    }

    void aSaveWaitsForALockHeldElsewhere() {
        db::setBusyTimeoutMs(300);
        db::Connection mine;
        mine.open(m_path);
        db::Connection other;
        other.open(m_path);
        // BEGIN IMMEDIATE takes the write lock at once, and the open transaction holds it until
        // the COMMIT below.
        other.execScript("BEGIN IMMEDIATE; INSERT INTO Regions VALUES (9, 'Other');");
        QElapsedTimer clock;
        clock.start();
        try {
            // The constructor itself has to throw: a transaction asks for the write lock when it
            // begins, not at its first write.
            db::Transaction t(mine);
            QFAIL("the lock was not noticed");
        } catch (const db::Error& e) {
            QCOMPARE(e.code(), SQLITE_BUSY);
        }
        // With a timeout of 300 ms, a wait of at least 250 shows that the lock was waited for and
        // not refused at once.
        QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
        other.execScript("COMMIT");
        // The failed attempt must leave nothing open on this connection, or a second transaction
        // could not begin here.
        db::Transaction t(mine);
        mine.exec("INSERT INTO Regions VALUES (10, 'Mine')");
        t.commit();
        // Five regions of a new file plus 9 and 10; counting through the other connection shows
        // that the commit reached the file.
        QCOMPARE(other.scalar("SELECT COUNT(*) FROM Regions").toInt(), 7);
    }

    // Refusals an official can act on are told in words, not in the engine's.
    void aSaveBlockedElsewhereSaysInUse_data() {
        QTest::addColumn<bool>("transaction");
        QTest::newRow("a save in a transaction") << true;
        QTest::newRow("a single statement") << false;
    }
    void aSaveBlockedElsewhereSaysInUse() {
        QFETCH(bool, transaction);
        db::setBusyTimeoutMs(100);
        db::Connection mine;
        mine.open(m_path);
        db::Connection other;
        other.open(m_path);
        other.execScript("BEGIN EXCLUSIVE; INSERT INTO Regions VALUES (9, 'Other');");
        try {
            // Outside a transaction, SQLite takes the write lock for the single statement itself,
            // so the refusal comes up by another path but must read the same.
            if (transaction) {
                db::Transaction t(mine);
                mine.exec("INSERT INTO Regions VALUES (10, 'Mine')");
                t.commit();
            } else {
                mine.exec("INSERT INTO Regions VALUES (10, 'Mine')");
            }
            QFAIL("the lock was not noticed");
        } catch (const db::Error& e) {
            QCOMPARE(e.message(), db::InUseText);
        }
        other.execScript("ROLLBACK");
    }

    void aReadOnlyFileIsToldAtOpenAndAtSave() {
        // Has to come before the file is opened, as the connection is expected to report read-only
        // from the start.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ReadGroup);
        QVERIFY(OpenChampionship(m_path));
        // This is the application's shared connection, not a local one, so the test has to close
        // it itself.
        auto& c = Ctx().dbConn;
        QVERIFY(c.isReadOnly());
        QCOMPARE(OpenedNotice(c), QString("The database was opened read only: results cannot be saved."));
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Regions").toInt(), 5);
        // The refusal may come from the constructor, the insert or the commit; only its text is
        // fixed.
        try {
            db::Transaction t(c);
            c.exec("INSERT INTO Regions VALUES (9, 'Never')");
            t.commit();
            QFAIL("a read-only file was written");
        } catch (const db::Error& e) {
            QCOMPARE(e.message(), db::ReadOnlyText);
        }
        try {
            c.exec("UPDATE Regions SET RegionName = 'Never' WHERE Region = 1");
            QFAIL("a read-only file was written");
        } catch (const db::Error& e) {
            QCOMPARE(e.message(), db::ReadOnlyText);
        }
        c.close();
        // Write access returns while the file is closed; the reopened file then gives an empty
        // notice.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(OpenChampionship(m_path));
        QCOMPARE(OpenedNotice(Ctx().dbConn), QString());
        Ctx().dbConn.close();
    }

    void aRegionNamedBySchoolsSaysSo() {
        db::Connection c;
        c.open(m_path);
        // Picks a region that at least one school uses. With no such school MIN yields NULL, which
        // toInt turns into 0, and the next check fails.
        const int region = c.scalar("SELECT MIN(Region) FROM Teams WHERE Region > 0").toInt();
        QVERIFY(region > 0);
        try {
            regions::Remove(c, region);
            QFAIL("the region was deleted");
        } catch (const db::Error& e) {
            QCOMPARE(e.message(),
                     QString("Schools still belong to this region, so it cannot be deleted. Give "
                             "those schools another region first."));
        }
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Regions WHERE Region = ?", {region}).toInt(), 1);
        // Another refused relation keeps the engine's reason.
        QVERIFY_THROWS_EXCEPTION(db::Error, c.exec("INSERT INTO Teams (Team, MediumTeamName, FullTeamName, "
                                                   "Abbreviation, Region) VALUES (200, 'M', 'F', 'A', 77)"));
    }

    // A New made by another program replaces the file under an open connection: the next save stops.
    void aFileReplacedElsewhereStopsTheNextSave_data() {
        QTest::addColumn<bool>("transaction");
        QTest::newRow("a save in a transaction") << true;
        QTest::newRow("a single statement") << false;
    }
    void aFileReplacedElsewhereStopsTheNextSave() {
        QFETCH(bool, transaction);
        db::Connection c;
        c.open(m_path);
        c.exec("INSERT INTO Regions VALUES (9, 'Before')");
        CreateChampionshipFile(m_path);
        // Five regions plus 'Before' make 6; the new file would give 5.
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Regions").toInt(), 6); // reading goes on in the old file
        try {
            if (transaction) {
                db::Transaction t(c);
                c.exec("INSERT INTO Regions VALUES (10, 'Lost')");
                t.commit();
            } else {
                c.exec("INSERT INTO Regions VALUES (10, 'Lost')");
            }
            QFAIL("a save went into a file that was replaced");
        } catch (const db::Error& e) {
            QCOMPARE(e.message(), db::ReplacedText);
        }
        // Opening the path again reaches the new file: 5 regions, with neither 'Before' nor
        // 'Lost', and the insert below succeeds.
        c.open(m_path);
        QCOMPARE(c.scalar("SELECT COUNT(*) FROM Regions").toInt(), 5);
        c.exec("INSERT INTO Regions VALUES (10, 'Kept')");
    }
};

QTEST_GUILESS_MAIN(tst_database)
#include "tst_database.moc"
