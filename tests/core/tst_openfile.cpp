// Opening and creating championship files: the year rule, the version check, atomic creation.
#include "TestSupport.h"
#include "core/app/MessageBoxes.h"
#include "core/app/ZEVAMain.h"
#include "core/database/ChampionshipFile.h"

#include <QFile>
#include <QSettings>
#include <QTest>
#include <sys/stat.h>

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
        MessageBoxes::clear();
        QCOMPARE(OpenChampionshipFile(path), opens);
        QCOMPARE(Ctx().DbConn.isOpen(), opens);
        QCOMPARE(MessageBoxes::lastText(), message);
        if (!message.isEmpty()) {
            QCOMPARE(MessageBoxes::lastTitle(), QString("Database Error"));
            QCOMPARE(MessageBoxes::lastStyle(), MessageBoxes::OKOnly | MessageBoxes::Critical);
        }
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
        QVERIFY(!OpenChampionshipFile(text));
        QCOMPARE(MessageBoxes::lastText(), QString("The database is not the proper version."));
        QCOMPARE(f.size(), qint64(23)); // untouched

        MessageBoxes::clear();
        const QString missing = m_dir->filePath("gone/ZEVA2020.mdb");
        QVERIFY(!OpenChampionshipFile(missing));
        QCOMPARE(MessageBoxes::count(), 0);
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(Ctx().ConnectString, missing);
    }

    void pathsWithUriCharacters() {
        // The path is a file name, never a URI: "?" and "#" and "%" stay part of the name.
        const QString path = m_dir->filePath("a?mode=ro#x%20y ZEVA2019.mdb");
        CreateChampionshipFile(path);
        QVERIFY(QFile::exists(path));
        QVERIFY(OpenChampionshipFile(path));
        Ctx().DbConn.exec("INSERT INTO Regions VALUES (9, 'Writable')");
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
        QVERIFY(OpenChampionshipFile(path));
        auto& c = Ctx();
        QCOMPARE(c.MaxStripset, 3);
        QCOMPARE(c.MaxRound, 6);
        QVERIFY(c.BronzeBout);
        QCOMPARE(int(c.WDRule), 6);
        QCOMPARE(c.WeaponOverride[2], true);
        QCOMPARE(c.WeaponOverride[1], false);
        QCOMPARE(c.ChampionshipYear, QString("2026"));
        // Eight groups give two strip sets fewer rounds.
        c.DbConn.exec("DELETE FROM Groups WHERE \"Group\" = 7");
        LoadChampionshipOptions();
        QCOMPARE(c.MaxStripset, 2);
        QCOMPARE(c.MaxRound, 5);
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
