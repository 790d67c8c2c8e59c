// The database layer's limits: a statement that never ends is stopped, a lock held elsewhere is
// waited for.
#include "TestSupport.h"
#include "core/database/ChampionshipFile.h"
#include "core/database/Db.h"

#include <QElapsedTimer>
#include <QTest>
#include <sqlite3.h>

class tst_database : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::makeTempDir();
        m_path = m_dir->filePath("ZEVA2025.mdb");
        CreateChampionshipFile(m_path);
    }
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
        c.execScript("CREATE VIEW Forever AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                     "SELECT count(*) FROM n");
        db::setStatementLimitMs(200);
        QElapsedTimer clock;
        clock.start();
        try {
            if (script)
                c.execScript("SELECT * FROM Forever");
            else
                c.scalar("SELECT * FROM Forever");
            QFAIL("the statement was not stopped");
        } catch (const db::Error& e) {
            QCOMPARE(e.code(), SQLITE_INTERRUPT);
            QVERIFY2(e.message().contains("was stopped"), qPrintable(e.message()));
        }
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
        other.execScript("BEGIN IMMEDIATE; INSERT INTO Regions VALUES (9, 'Other');");
        QElapsedTimer clock;
        clock.start();
        try {
            db::Transaction t(mine);
            QFAIL("the lock was not noticed");
        } catch (const db::Error& e) {
            QCOMPARE(e.code(), SQLITE_BUSY);
        }
        QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
        other.execScript("COMMIT");
        db::Transaction t(mine);
        mine.exec("INSERT INTO Regions VALUES (10, 'Mine')");
        t.commit();
        QCOMPARE(other.scalar("SELECT COUNT(*) FROM Regions").toInt(), 7);
    }
};

QTEST_GUILESS_MAIN(tst_database)
#include "tst_database.moc"
