// Opening a file of an older schema version: one question, the whole chain to "5.0" in one transaction.
#include "TestSupport.h"
#include "core/app/OpenChampionship.h"
#include "core/app/ZEVAMain.h"
#include "core/database/ChampionshipFile.h"
#include "core/database/Upgrade.h"

#include <QFile>
#include <QSet>
#include <QTest>

namespace {

// What a fixture file does to make one step of its chain fail.
enum class Fault {
    // None leaves the fixture complete. A missing locator view or Advanced column is refused
    // before the question is asked, while a leftover table or missing team-points views get past
    // that check and fail inside the chain, after the operator has said yes.
    None,
    LastStepTableExists,
    TeamPointsViewsMissing,
    LocatorViewMissing,
    AdvancedColumnMissing
};

// Writes a championship file as version `versions[v]` left it: the tables and columns that version had,
// plain as an older release wrote them, with a few schools, two fencers and one bout.
void writeOldFile(const QString& path, int v, Fault fault = Fault::None) {
    // v is an index into the upgradable versions, oldest first, and the thresholds below are
    // indexes into the same list. A column marked 3 is therefore absent from fixtures 0 to 2 and
    // present from 3 on.
    const QString version = UpgradableVersions()[v];
    // A connection of its own, apart from the one in Ctx(). It ends with this function, so callers
    // can read the file's bytes and open the file through the application afterwards.
    db::Connection c;
    c.open(path, db::Connection::OpenMode::CreateNew);
    // Joins the columns every version had with those whose first version is not above v. For
    // VersionInfo, v = 0 gives DatabaseVersion alone, v = 1 adds BronzeBout, and v = 2 or more
    // adds WDRule as well. The lambda captures nothing, so v is handed in again.
    auto cols = [](QStringList base, std::initializer_list<std::pair<int, const char*>> later, int v) {
        for (const auto& [since, col] : later)
            if (v >= since) base << QString::fromUtf8(col);
        return base.join(", ");
    };
    c.execScript(QStringLiteral("CREATE TABLE VersionInfo (%1);")
                     .arg(cols({"DatabaseVersion VARCHAR(15) NOT NULL PRIMARY KEY"},
                               {{1, "BronzeBout YESNO"}, {2, "WDRule BYTE"}}, v)));
    c.execScript(QStringLiteral("CREATE TABLE Weapons (%1);")
                     .arg(cols({"Weapon BYTE NOT NULL PRIMARY KEY", "Abbreviation VARCHAR(6)",
                                "WeaponName VARCHAR(25)"},
                               {{3, "Override YESNO"}}, v)));
    // Below 6 neither this table nor Teams.Region exists and the upgrade has to make both. From 6
    // on the five rows must be here, because Teams.Region refers to them and is set to 2 further
    // down.
    if (v >= 6)
        c.execScript("CREATE TABLE Regions (Region BYTE NOT NULL PRIMARY KEY, RegionName VARCHAR(30));"
                     "INSERT INTO Regions VALUES (0, '*NO REGION*'), (1, 'Coast/South'), (2, 'Central'), "
                     "(3, 'Northern'), (4, 'Western');");
    c.execScript(QStringLiteral("CREATE TABLE Teams (%1);")
                     .arg(cols({"Team BYTE NOT NULL PRIMARY KEY", "FullTeamName VARCHAR(50)",
                                "MediumTeamName VARCHAR(20)", "Abbreviation VARCHAR(5)"},
                               {{2, "Extras BYTE"},
                                {2, "MExtras BYTE"},
                                {2, "WExtras BYTE"},
                                {6, "Region BYTE REFERENCES Regions (Region)"}},
                               v)));
    // For the missing-column fault, Notes takes the place of Advanced, so the table lacks that one
    // column and is otherwise the same. The insert into Roster names its columns and includes
    // neither, so it works in both cases.
    c.execScript(
        QStringLiteral("CREATE TABLE Roster (%1, PRIMARY KEY (Weapon, FencerNumber));")
            .arg(cols({"Weapon BYTE NOT NULL", "FencerNumber BYTE NOT NULL",
                       "Team BYTE REFERENCES Teams (Team)", "LName VARCHAR(50)", "FName VARCHAR(50)",
                       "HTMLName VARCHAR(150)", "AddlText VARCHAR(30)", "\"Group\" BYTE", "Subgroup BYTE",
                       "Excluded YESNO", "ExcludedButCount YESNO", "Injury YESNO",
                       fault == Fault::AdvancedColumnMissing ? "Notes VARCHAR(50)" : "Advanced YESNO"},
                      {{5, "ScoresheetText VARCHAR(30)"}}, v)));
    c.execScript(
        "CREATE TABLE Results (Weapon BYTE NOT NULL, FencerNumber BYTE NOT NULL, Opponent BYTE NOT NULL, "
        "Victory YESNO, Touches BYTE, PRIMARY KEY (Weapon, FencerNumber, Opponent));"
        "CREATE TABLE Groups (\"Group\" BYTE NOT NULL PRIMARY KEY, GroupName VARCHAR(15));"
        "CREATE TABLE Schedule (Round BYTE, Group1 BYTE, Group2 BYTE, Stripset BYTE, "
        "PRIMARY KEY (Round, Group1, Group2));"
        "CREATE TABLE FinalFour (Weapon BYTE, Bout BYTE, TopFencer BYTE, BottomFencer BYTE, Winner BYTE, "
        "Score VARCHAR(10), PRIMARY KEY (Weapon, Bout));"
        "CREATE TABLE StripNumbers (Weapon BYTE, StripSet BYTE, StripName VARCHAR(10), "
        "StripName2 VARCHAR(10), PRIMARY KEY (Weapon, StripSet));");
    c.execScript(QStringLiteral("CREATE TABLE TeamScratchpad (%1);")
                     .arg(cols({"FullTeamName VARCHAR(50)", "Points SMALLINT", "ME BYTE", "MF BYTE",
                                "MS BYTE", "WE BYTE", "WF BYTE", "WS BYTE"},
                               {{2, "Extras BYTE"}, {3, "Team BYTE"}}, v)));
    // Fixtures below 4 leave this table to the upgrade. It stays empty here, so the later check
    // for zero rows holds whether the fixture or the upgrade made it.
    if (v >= 4)
        c.execScript("CREATE TABLE BoutOrder (Weapon BYTE, \"Group\" BYTE, Subgroup BYTE, BtOrder BYTE, "
                     "OpponentGroup BYTE, OpponentSubgroup BYTE, PRIMARY KEY (Weapon, \"Group\", Subgroup, "
                     "BtOrder));");
    // The tables and queries no step changes, plain as every older release had them.
    c.execScript("CREATE TABLE FencerNumbers (FencerNumber BYTE NOT NULL PRIMARY KEY);"
                 "CREATE TABLE FinalFourBouts (Bout BYTE NOT NULL PRIMARY KEY, BoutName VARCHAR(25));"
                 "CREATE TABLE ResultsScratchpad (Weapon BYTE, FencerNumber BYTE, Name VARCHAR(101), "
                 "MediumTeamName VARCHAR(20), V BYTE, Pct SINGLE, Ind SMALLINT, TS SMALLINT, TR SMALLINT, "
                 "RankOrder DOUBLE);"
                 "CREATE TABLE Subgroups (Subgroup BYTE NOT NULL PRIMARY KEY);"
                 "CREATE TABLE Suborder (Subround BYTE NOT NULL, Bout BYTE NOT NULL, Subgroup1 BYTE, "
                 "Subgroup2 BYTE, PRIMARY KEY (Subround, Bout));"
                 "CREATE VIEW vSchedule AS SELECT Subround, Bout, Subgroup1 AS Subgroup FROM Suborder;"
                 "CREATE VIEW ResultsRanked AS SELECT * FROM ResultsScratchpad;"
                 "CREATE VIEW vRosterReport AS SELECT LName, FName FROM Roster;"
                 "CREATE VIEW vLocator AS SELECT Weapon, FencerNumber FROM Roster;");
    // vLocator itself stays in place, so the refusal has exactly one name to report.
    if (fault != Fault::LocatorViewMissing)
        c.execScript("CREATE VIEW vLocatorCT AS SELECT Weapon, FencerNumber FROM vLocator;");
    // Older team-points queries: only their names matter, every step replaces them.
    if (fault != Fault::TeamPointsViewsMissing) {
        // A victory is stored as -1, the Yes of a YESNO column, so the negated sum counts wins:
        // one row of -1 and one of 0 give V = 1 for the winner's school and 0 for the other.
        c.execScript("CREATE VIEW vTeamPoints AS SELECT Weapons.Abbreviation, Teams.FullTeamName, "
                     "-SUM(Results.Victory) AS V FROM Teams INNER JOIN Roster ON Teams.Team = Roster.Team "
                     "INNER JOIN Weapons ON Roster.Weapon = Weapons.Weapon INNER JOIN Results ON "
                     "Roster.Weapon = Results.Weapon AND Roster.FencerNumber = Results.FencerNumber "
                     "GROUP BY Weapons.Abbreviation, Teams.FullTeamName;"
                     "CREATE VIEW vTeamPointsCT AS SELECT FullTeamName, SUM(V) AS Total FROM vTeamPoints "
                     "GROUP BY FullTeamName;");
        // The second pair of views belongs to fixtures from 2 on; older ones carry the first pair
        // alone.
        if (v >= 2)
            c.execScript("CREATE VIEW vTeamPoints2 AS SELECT * FROM vTeamPoints;"
                         "CREATE VIEW vTeamPointsCT2 AS SELECT * FROM vTeamPointsCT;");
    }
    // The table already bears a name the last step needs for its own, so the failure comes late,
    // when the earlier steps have already changed the file. That is what makes the rollback worth
    // testing.
    if (fault == Fault::LastStepTableExists) c.execScript("CREATE TABLE RefAssign (Leftover INTEGER);");

    // The insert may name only columns this version has. WDRule is 3 here because a file that
    // gains the column during the upgrade ends up with 1, so the tests can tell a kept value from
    // a newly written one.
    if (v >= 2)
        c.exec("INSERT INTO VersionInfo (DatabaseVersion, BronzeBout, WDRule) VALUES (?, 0, 3)", {version});
    else if (v >= 1)
        c.exec("INSERT INTO VersionInfo (DatabaseVersion, BronzeBout) VALUES (?, 0)", {version});
    else
        c.exec("INSERT INTO VersionInfo (DatabaseVersion) VALUES (?)", {version});
    // Seven rows: weapons 0 to 5 and the team entry 101, which is why the override check counts 7
    // rows but loops over six weapons.
    c.execScript("INSERT INTO Weapons (Weapon, Abbreviation, WeaponName) VALUES (0, 'MS', 'Men''s Saber'), "
                 "(1, 'MF', 'Men''s Foil'), (2, 'ME', 'Men''s Epée'), (3, 'WS', 'Women''s Saber'), "
                 "(4, 'WF', 'Women''s Foil'), (5, 'WE', 'Women''s Epée'), (101, 'TEAM', 'Team');");
    // ASH and WHU are abbreviations the upgrade assigns a region to, ZZZ is one it does not know.
    // The column list leaves out Extras and Region, so the statement fits every version.
    c.execScript(
        "INSERT INTO Teams (Team, FullTeamName, MediumTeamName, Abbreviation) VALUES "
        "(0, 'Ashgrove University', 'Ashgrove', 'ASH'), (1, 'Westhaven University', 'Westhaven', 'WHU'), "
        "(2, 'Unlisted College', 'Unlisted', 'ZZZ');");
    // Region 2 is none of the values the upgrade would assign to these schools (1, 4 and 0), so a
    // file that already has regions shows at once if they were overwritten.
    if (v >= 6) c.execScript("UPDATE Teams SET Region = 2;");
    // Teams is filled before Roster, which refers to it. The bout is stored twice, once from each
    // fencer's side: fencer 0 beat fencer 1 by 5 to 3, giving the rows (0, 1, -1, 5) and (1, 0, 0,
    // 3).
    c.execScript(
        "INSERT INTO Groups VALUES (0, 'Group A'), (1, 'Group B'), (2, 'Group C'), (3, 'Group D'), "
        "(4, 'Group E'), (5, 'Group F'), (6, 'Group G'), (7, 'Group H'), (99, 'Unassigned');"
        "INSERT INTO Roster (Weapon, FencerNumber, Team, LName, FName, HTMLName, AddlText, \"Group\", "
        "Subgroup, Excluded, ExcludedButCount, Injury) VALUES "
        "(0, 0, 0, 'Alder', 'Ann', 'Alder, Ann', '', 0, 0, 0, 0, 0), "
        "(0, 1, 2, 'Birch', 'Ben', 'Birch, Ben', '', 0, 1, 0, 0, 0);"
        "INSERT INTO Results VALUES (0, 0, 1, -1, 5), (0, 1, 0, 0, 3);");
    // Set apart from the insert above, because the column does not exist in the fixture for the
    // missing-column fault.
    if (fault != Fault::AdvancedColumnMissing) c.execScript("UPDATE Roster SET Advanced = 0;");
}

// Comparing the raw bytes catches any write at all, including one that a query of the tables would
// not show, such as a changed header or a reordered page.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QSet<QString> columnsOf(const QString& table) {
    QSet<QString> names;
    auto q = Ctx().dbConn.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next())
        names << q.text(1);
    return names;
}

// "notnull:default" of a column, as the engine reports it.
QString constraintOf(const QString& table, const QString& column) {
    // In the rows of table_info, column 3 is the NOT NULL flag and column 4 the text of the
    // default, so a column declared NOT NULL DEFAULT 0 reads "1:0". A column that is not there
    // reads "missing", which no real answer can equal.
    auto q = Ctx().dbConn.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next())
        if (q.text(1) == column) return QStringLiteral("%1:%2").arg(q.integer(3)).arg(q.text(4));
    return "missing";
}

using testing_support::count;

// The operator's answer to the upgrade question; every question asked is kept in asked.
ConfirmUpgrade answering(bool yes, QStringList& asked) {
    // The answer is copied, but the list is held by reference and must outlive the returned
    // function. The tests keep it as a local declared before the call to OpenChampionship.
    return [yes, &asked](const QString& question) {
        asked << question;
        return yes;
    };
}

} // namespace

// Most tests here follow one pattern: write an old fixture, open it through OpenChampionship with
// a prepared answer, then look at the outcome, the questions asked and either the upgraded tables
// in Ctx() or the untouched bytes of the file.
class tst_upgrade : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // Shared by the tests that run once per old version. The row carries the index, not the name,
    // because writeOldFile and the version-dependent checks compare indexes.
    static void eachVersion() {
        QTest::addColumn<int>("v");
        for (int v = 0; v < UpgradableVersions().size(); ++v)
            QTest::newRow(qPrintable(UpgradableVersions()[v])) << v;
    }

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    // Qt Test calls this before each data row, so every version starts with reset state and an
    // empty directory, and the same file name can be used again and again.
    void init() {
        testing_support::resetState();
        m_dir = testing_support::makeTempDir();
    }

    void declinedLeavesTheFileAsItWas_data() { eachVersion(); }
    void declinedLeavesTheFileAsItWas() {
        QFETCH(int, v);
        const QString path = m_dir->filePath("ZEVA2019.mdb");
        writeOldFile(path, v);
        // Taken after the fixture is finished and before the application touches the file.
        const QByteArray before = bytesOf(path);
        QStringList asked;
        const Outcome<OpenedChampionship> r = OpenChampionship(path, answering(false, asked));
        QVERIFY(!r);
        QCOMPARE(r.reason(), QString()); // No is not a failure to report
        QVERIFY(!Ctx().dbConn.isOpen());
        const QString version = UpgradableVersions()[v];
        // Comparing the whole list checks the wording and also that the question was put exactly
        // once.
        QCOMPARE(asked, QStringList{"This database is version " + version +
                                    ".\r\n\r\nThis version can upgraded to version 5.0 "
                                    "automatically.\r\n\r\nWould you like to upgrade it?"});
        QCOMPARE(bytesOf(path), before);
        // A journal left beside the file would mean that a write transaction had been started and
        // not finished.
        QVERIFY(!QFile::exists(path + "-journal"));
    }

    void yesReachesTheCurrentVersion_data() { eachVersion(); }
    void yesReachesTheCurrentVersion() {
        QFETCH(int, v);
        const QString path = m_dir->filePath("ZEVA2019.mdb");
        writeOldFile(path, v);
        QStringList asked;
        // Success leaves the file open in Ctx(), which all the checks below read from.
        QVERIFY(OpenChampionship(path, answering(true, asked)));
        QCOMPARE(asked.size(), 1); // one question for the whole chain
        QCOMPARE(Ctx().dbConn.scalar("SELECT DatabaseVersion FROM VersionInfo").toString(), QString("5.0"));

        // The columns and tables of every step.
        QVERIFY(columnsOf("VersionInfo").contains({"BronzeBout", "WDRule"}));
        // Given a set, contains is true only if every name in it is present.
        QVERIFY(columnsOf("Teams").contains({"Extras", "MExtras", "WExtras", "Region"}));
        QVERIFY(columnsOf("TeamScratchpad").contains({"Extras", "Team"}));
        QVERIFY(columnsOf("Weapons").contains("Override"));
        QVERIFY(columnsOf("Roster").contains("ScoresheetText"));
        // The fixtures put no rows into these tables, so zero is right both for a table the
        // upgrade created and for a BoutOrder that was there before.
        for (const char* t : {"BoutOrder", "Referees", "RefAssign"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Regions"), 5);

        // What the steps write, where the file passed through them.
        if (v <= 0) {
            // Only the oldest fixture lacks BronzeBout. The upgrade switches it on, stored as -1,
            // although the column's own default is 0; later fixtures already hold 0.
            QCOMPARE(count("SELECT BronzeBout FROM VersionInfo"), -1);
            QCOMPARE(constraintOf("VersionInfo", "BronzeBout"), QString("1:0"));
            QVERIFY(Ctx().bronzeBout);
        }
        // Files without the column get rule 1, the others keep the 3 the fixture wrote. The value
        // is read from Ctx(), so this also shows that opening loaded it after the upgrade.
        QCOMPARE(int(Ctx().wdRule), v <= 1 ? 1 : 3);
        if (v <= 1)
            QCOMPARE(count("SELECT COUNT(*) FROM Teams WHERE Extras = 0 AND MExtras = 0 AND WExtras = 0"), 3);
        if (v <= 2) {
            // Existing weapons read as not overridden; the column is NOT NULL DEFAULT 0.
            QCOMPARE(constraintOf("Weapons", "Override"), QString("1:0"));
            QCOMPARE(count("SELECT COUNT(*) FROM Weapons WHERE Override = 0"), 7);
            // Indexes 0 to 5 are the real weapons; the team row 101 has no place in this array.
            for (int w = 0; w < 6; ++w)
                QVERIFY(!Ctx().weaponOverride[size_t(w)]);
        }
        if (v <= 5) {
            // The regions of the listed schools; a school in no list keeps "*NO REGION*".
            QCOMPARE(count("SELECT Region FROM Teams WHERE Abbreviation = 'ASH'"), 1);
            QCOMPARE(count("SELECT Region FROM Teams WHERE Abbreviation = 'WHU'"), 4);
            QCOMPARE(count("SELECT Region FROM Teams WHERE Abbreviation = 'ZZZ'"), 0);
        } else {
            // These files came with regions, and all three schools must still have the fixture's
            // value 2.
            QCOMPARE(count("SELECT COUNT(*) FROM Teams WHERE Region = 2"), 3);
        }
        if (v <= 5) {
            // The region column carries its reference.
            QVERIFY_THROWS_EXCEPTION(db::Error,
                                     Ctx().dbConn.exec("UPDATE Teams SET Region = 9 WHERE Team = 0"));
        }

        // The data stays, the team-points views are those of a new file and read the data.
        QCOMPARE(count("SELECT COUNT(*) FROM Roster"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM Results"), 2);
        if (v <= 2) {
            // Team 0 has a single win, in weapon 0, whose abbreviation is MS, hence 1. Selecting
            // by Team also shows that these are the final views, since the first form has no such
            // column.
            QCOMPARE(count("SELECT MS FROM vTeamPointsCT WHERE Team = 0"), 1);
            QCOMPARE(count("SELECT MS FROM vTeamPointsCT2 WHERE Team = 0"), 1);
        }
        // The writers of the added columns work on the upgraded file.
        Ctx().dbConn.exec("UPDATE Roster SET ScoresheetText = '' WHERE FencerNumber = 0");
        // A referee may be entered without a weapon, so NULL has to be accepted. Number 0 is then
        // used as Ref1 in the assignment that follows.
        Ctx().dbConn.exec(
            "INSERT INTO Referees (RefNum, LName, FName, Weapon) VALUES (0, 'Ref', 'One', NULL)");
        Ctx().dbConn.exec("INSERT INTO RefAssign (Weapon, Group1, Group2, Ref1) VALUES (0, 0, 1, 0)");

        // A second opening asks nothing.
        asked.clear();
        // This opens the finished file again from its path, so it shows that the new version was
        // really stored. The answer is still yes, which makes the empty list the proof that
        // nothing was asked.
        QVERIFY(OpenChampionship(path, answering(true, asked)));
        QVERIFY(asked.isEmpty());
    }

    // The step from "4.9" finds a school's region whatever the case of its abbreviation.
    void regionsIgnoreTheCaseOfAbbreviations_data() {
        QTest::addColumn<QString>("ashgrove");
        QTest::addColumn<QString>("westhaven");
        QTest::newRow("capitals") << "ASH"
                                  << "WHU";
        QTest::newRow("small letters") << "ash"
                                       << "whu";
        QTest::newRow("mixed") << "Ash"
                               << "wHu";
    }
    void regionsIgnoreTheCaseOfAbbreviations() {
        QFETCH(QString, ashgrove);
        QFETCH(QString, westhaven);
        const QString path = m_dir->filePath("ZEVA2019.mdb");
        // Looked up by name, so the test keeps its meaning if versions are added in front of this
        // one. The name must be in the list, since writeOldFile uses the result as an index.
        const int from49 = int(UpgradableVersions().indexOf("4.9"));
        writeOldFile(path, from49);
        {
            // The block ends this connection before the application opens the same file.
            db::Connection c;
            c.open(path);
            c.exec("UPDATE Teams SET Abbreviation = ? WHERE Team = 0", {ashgrove});
            c.exec("UPDATE Teams SET Abbreviation = ? WHERE Team = 1", {westhaven});
        }
        QStringList asked;
        QVERIFY(OpenChampionship(path, answering(true, asked)));
        // The same regions are expected for every spelling. Team 2 keeps its unlisted abbreviation
        // and must stay at 0, so a match that is too generous would show as well.
        QCOMPARE(count("SELECT Region FROM Teams WHERE Team = 0"), 1);
        QCOMPARE(count("SELECT Region FROM Teams WHERE Team = 1"), 4);
        QCOMPARE(count("SELECT Region FROM Teams WHERE Team = 2"), 0);
        // The abbreviation stays as it was typed.
        QCOMPARE(Ctx().dbConn.scalar("SELECT Abbreviation FROM Teams WHERE Team = 0").toString(), ashgrove);
    }

    // A full upgrade cannot show this form, because a later step replaces the views. The test
    // therefore puts them into a current file by hand and reads them there.
    void firstFormOfTheTeamPointsViews() {
        // Between the steps from "4.5" and "4.6" the views group by the school's name alone.
        m_dir = testing_support::freshChampionship();
        auto& c = Ctx().dbConn;
        testing_support::seedDrawnWeapon(0, 24);
        // One bout, won by fencer 0 with 5 to 2. The last check of this test relies on that fencer
        // belonging to Ashgrove University.
        c.exec(
            "INSERT INTO Results (Weapon, FencerNumber, Opponent, Victory, Touches) VALUES (0, 0, 1, -1, 5), "
            "(0, 1, 0, 0, 2)");
        // All four names must be free first, because creating a view under an existing name fails.
        c.execScript("DROP VIEW vTeamPointsCT2; DROP VIEW vTeamPointsCT; DROP VIEW vTeamPoints2; DROP VIEW "
                     "vTeamPoints;");
        for (const QString& v : FirstFormTeamPointsViews())
            c.exec(v);
        for (const char* view : {"vTeamPoints", "vTeamPoints2", "vTeamPointsCT", "vTeamPointsCT2"}) {
            // SQLite does not resolve the tables and columns of a view until it is used, so a view
            // that was created without complaint may still be broken. Reading a row from each one
            // proves that it works.
            auto q = c.query(QStringLiteral("SELECT * FROM %1").arg(view));
            QVERIFY(q.next());
            // An index of -1 means the result has no such column.
            QCOMPARE(q.columnIndex("Team"), -1);
            QVERIFY(q.columnIndex("FullTeamName") >= 0);
        }
        QCOMPARE(count("SELECT MS FROM vTeamPointsCT WHERE FullTeamName = 'Ashgrove University'"), 1);
    }

    // An older file that lacks what no step makes is refused before the question, and stays as it was.
    void whatNoStepMakesIsRefusedUntouched_data() {
        QTest::addColumn<int>("v");
        // The fault travels as an int, a type Qt Test can store without registration, and is cast
        // back when the fixture is written.
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("lacking");
        for (int v = 0; v < UpgradableVersions().size(); ++v) {
            const QString version = UpgradableVersions()[v];
            QTest::newRow(qPrintable(version + " without a stored query"))
                << v << int(Fault::LocatorViewMissing) << "Missing tables or views: vLocatorCT.";
            QTest::newRow(qPrintable(version + " without a column"))
                << v << int(Fault::AdvancedColumnMissing) << "Missing columns: Roster.Advanced.";
        }
    }
    void whatNoStepMakesIsRefusedUntouched() {
        QFETCH(int, v);
        QFETCH(int, fault);
        QFETCH(QString, lacking);
        const QString path = m_dir->filePath("ZEVA2019.mdb");
        writeOldFile(path, v, Fault(fault));
        const QByteArray before = bytesOf(path);
        QStringList asked;
        // The prepared answer is yes, so the refusal cannot come from the operator.
        const Outcome<OpenedChampionship> r = OpenChampionship(path, answering(true, asked));
        QVERIFY(!r);
        QVERIFY(!Ctx().dbConn.isOpen());
        // The whole text is compared, so nothing else may be listed. The fixture at index 0 also
        // lacks Regions and BoutOrder, for instance, but the upgrade makes those and they must not
        // be reported as missing.
        QCOMPARE(r.reason(), "The database could not be opened.\r\n\r\n" + lacking);
        QVERIFY(asked.isEmpty());
        QCOMPARE(bytesOf(path), before);
        QVERIFY(!QFile::exists(path + "-journal"));
    }

    void aFailedStepRollsEverythingBack_data() {
        QTest::addColumn<int>("v");
        QTest::addColumn<int>("fault");
        // Every starting version is tried, so the work to be undone ranges from the whole chain
        // down to its end.
        for (int v = 0; v < UpgradableVersions().size(); ++v)
            QTest::newRow(qPrintable(UpgradableVersions()[v] + " last step fails"))
                << v << int(Fault::LastStepTableExists);
        // Index 2 is version 4.6. Here the failure comes from views the upgrade expects to find,
        // not from a table in its way.
        QTest::newRow("4.6 without team-points views") << 2 << int(Fault::TeamPointsViewsMissing);
    }
    void aFailedStepRollsEverythingBack() {
        QFETCH(int, v);
        QFETCH(int, fault);
        const QString path = m_dir->filePath("ZEVA2019.mdb");
        writeOldFile(path, v, Fault(fault));
        const QByteArray before = bytesOf(path);
        QStringList asked;
        const Outcome<OpenedChampionship> r = OpenChampionship(path, answering(true, asked));
        QVERIFY(!r);
        QVERIFY(!Ctx().dbConn.isOpen());
        // One question shows that the fault got past the check made beforehand, so the failure
        // happened during the upgrade itself.
        QCOMPARE(asked.size(), 1);
        const QString version = UpgradableVersions()[v];
        // The version named is the one the file started from, whichever step failed. Only the
        // beginning is compared, which leaves any detail after it open.
        QVERIFY(
            r.reason().startsWith("The database is not the proper version.\r\n\r\nThe upgrade from version " +
                                  version + " failed and was undone: the file is as it was."));
        // Not one statement of the earlier steps stayed.
        QCOMPARE(bytesOf(path), before);

        // Once the cause is gone, a later attempt upgrades the same file.
        {
            db::Connection c;
            c.open(path);
            // Each fault gets its own repair. The replacement views can have any content, since
            // the upgrade needs their names and puts its own definitions in their place.
            if (Fault(fault) == Fault::LastStepTableExists)
                c.execScript("DROP TABLE RefAssign;");
            else
                c.execScript(
                    "CREATE VIEW vTeamPoints AS SELECT 1 AS V; CREATE VIEW vTeamPointsCT AS SELECT 1 AS V;"
                    "CREATE VIEW vTeamPoints2 AS SELECT 1 AS V; CREATE VIEW vTeamPointsCT2 AS SELECT 1 AS "
                    "V;");
        }
        // asked still holds the first question and is not checked again; what counts now is that
        // the second attempt reaches 5.0.
        QVERIFY(OpenChampionship(path, answering(true, asked)));
        QCOMPARE(Ctx().dbConn.scalar("SELECT DatabaseVersion FROM VersionInfo").toString(), QString("5.0"));
    }
};

// The tests need no windows, so this main function creates a QCoreApplication. The moc output is
// included below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(tst_upgrade)
#include "tst_upgrade.moc"
