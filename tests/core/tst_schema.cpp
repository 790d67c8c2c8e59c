// The championship file's structure, read back from the database's own catalogue, its constraints,
// its relations and its seed rows.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/database/Schema.h"

#include <QSet>
#include <QTest>

using testing_support::createAndOpen;

namespace {

using testing_support::conn;

// Gives the columns in declared order as "name:type", so a comparison also fails when two columns
// change places. That order matters, because addBout and several tests insert without naming
// columns. A table that does not exist yields no rows and so an empty list.
QStringList columnsOf(const QString& table) {
    QStringList cols;
    auto st = conn().query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (st.next())
        cols << st.text("name") + ":" + st.text("type");
    return cols;
}

// SQLite's pk field is 0 for a column outside the key and otherwise the column's place in the key,
// counted from 1. Using it as the map key returns the columns in key order, even where that
// differs from the order in the table. A table without a primary key gives an empty list.
QStringList primaryKeyOf(const QString& table) {
    QMap<int, QString> pk;
    auto st = conn().query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (st.next())
        if (st.integer("pk") > 0) pk[st.integer("pk")] = st.text("name");
    return pk.values();
}

// Non-key indexes as "name(col,col)" with a "unique " prefix where unique.
QStringList indexesOf(const QString& table) {
    QStringList out;
    auto st = conn().query(QStringLiteral("PRAGMA index_list(\"%1\")").arg(table));
    while (st.next()) {
        // Indexes that SQLite makes for a primary key are left out, since primaryKeyOf already
        // covers them. One made for a UNIQUE constraint has another origin and would still be
        // listed.
        if (st.text("origin") == "pk") continue;
        const QString name = st.text("name");
        QStringList cols;
        auto ic = conn().query(QStringLiteral("PRAGMA index_info(\"%1\")").arg(name));
        while (ic.next())
            cols << ic.text("name");
        out << QString(st.integer("unique") ? "unique " : "") + name + "(" + cols.join(",") + ")";
    }
    // The catalogue's own order carries no meaning, so the list is sorted to match the literals in
    // indexes(). Capitals sort before small letters, which puts the "unique " entries last there.
    out.sort();
    return out;
}

using testing_support::count;

// True when the statement throws db::Error, whatever the cause, so the SQL must be well formed for
// the answer to speak about a constraint. A statement that is accepted stays in effect, because
// nothing is rolled back here.
bool refused(const QString& sql, const db::Params& p = {}) {
    try {
        conn().exec(sql, p);
        return false;
    } catch (const db::Error&) {
        return true;
    }
}

// Puts one fencer on the roster. The default group 99 is the seeded "Unassigned" group, so a
// fencer added without a group has no place in the draw. HTMLName always contains at least ", "
// and so passes the rule against an empty HTML name, even when both names are empty.
void addFencer(int weapon, int fencer, int team, int group = 99, int subgroup = 99, bool excluded = false,
               bool injured = false, const QString& fname = "F", const QString& lname = "L") {
    conn().exec(
        "INSERT INTO Roster (Weapon, FencerNumber, Team, LName, FName, HTMLName, \"Group\", Subgroup, "
        "Excluded, Injury) VALUES (?,?,?,?,?,?,?,?,?,?)",
        {weapon, fencer, team, lname, fname, lname + ", " + fname, group, subgroup, db::yesNo(excluded),
         db::yesNo(injured)});
}

// One decided bout: both rows.
void addBout(int weapon, int winner, int loser) {
    // The values follow the column order of Results: Weapon, FencerNumber, Opponent, Victory,
    // Touches. A victory is stored as -1 and a defeat as 0, with touches fixed at 5 and 2. Both
    // fencers must already be on the roster for this weapon, or the foreign keys refuse the rows.
    // A second call for the same pair hits the primary key.
    conn().exec("INSERT INTO Results VALUES (?,?,?,-1,5)", {weapon, winner, loser});
    conn().exec("INSERT INTO Results VALUES (?,?,?,0,2)", {weapon, loser, winner});
}

} // namespace

class tst_schema : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    // The member keeps the directory alive for the length of the test, since QTemporaryDir removes
    // its files when destroyed. On assignment the new directory is made first, and only then is
    // the previous one dropped.
    void init() { m_dir = testing_support::freshChampionship(); }

    void tablesAndColumns_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("key");
        // The table name doubles as the data row's name, so a failure report says which table
        // differs.
        auto row = [](const char* t, QStringList cols, QStringList key) {
            QTest::newRow(t) << QString(t) << cols << key;
        };
        row("VersionInfo", {"DatabaseVersion:VARCHAR(15)", "BronzeBout:YESNO", "WDRule:BYTE"},
            {"DatabaseVersion"});
        row("BoutOrder",
            {"Weapon:BYTE", "Group:BYTE", "Subgroup:BYTE", "BtOrder:BYTE", "OpponentGroup:BYTE",
             "OpponentSubgroup:BYTE"},
            {"Weapon", "Group", "Subgroup", "BtOrder"});
        row("FencerNumbers", {"FencerNumber:BYTE"}, {"FencerNumber"});
        row("FinalFour",
            {"Weapon:BYTE", "Bout:BYTE", "TopFencer:BYTE", "BottomFencer:BYTE", "Winner:BYTE",
             "Score:VARCHAR(10)"},
            {"Weapon", "Bout"});
        row("FinalFourBouts", {"Bout:BYTE", "BoutName:VARCHAR(25)"}, {"Bout"});
        row("Groups", {"Group:BYTE", "GroupName:VARCHAR(15)"}, {"Group"});
        row("Referees", {"RefNum:BYTE", "LName:VARCHAR(50)", "FName:VARCHAR(50)", "Weapon:BYTE"}, {"RefNum"});
        row("RefAssign", {"Weapon:BYTE", "Group1:BYTE", "Group2:BYTE", "Ref1:BYTE", "Ref2:BYTE", "Ref3:BYTE"},
            {"Weapon", "Group1", "Group2"});
        row("Regions", {"Region:BYTE", "RegionName:VARCHAR(30)"}, {"Region"});
        // addBout and other inserts here rely on this column order. The key holds both fencers, so
        // a bout takes two rows, one from each side.
        row("Results", {"Weapon:BYTE", "FencerNumber:BYTE", "Opponent:BYTE", "Victory:YESNO", "Touches:BYTE"},
            {"Weapon", "FencerNumber", "Opponent"});
        // The empty key means the table must have no primary key at all, and the same goes for
        // TeamScratchpad below.
        row("ResultsScratchpad",
            {"Weapon:BYTE", "FencerNumber:BYTE", "Name:VARCHAR(101)", "MediumTeamName:VARCHAR(20)", "V:BYTE",
             "Pct:SINGLE", "Ind:SMALLINT", "TS:BYTE", "TR:BYTE", "RankOrder:DOUBLE"},
            {});
        row("Roster",
            {"Weapon:BYTE", "FencerNumber:BYTE", "Team:BYTE", "LName:VARCHAR(50)", "FName:VARCHAR(50)",
             "HTMLName:VARCHAR(150)", "AddlText:VARCHAR(30)", "ScoresheetText:VARCHAR(30)", "Group:BYTE",
             "Subgroup:BYTE", "Excluded:YESNO", "ExcludedButCount:YESNO", "Injury:YESNO", "Advanced:YESNO"},
            {"Weapon", "FencerNumber"});
        row("Schedule", {"Round:BYTE", "Group1:BYTE", "Group2:BYTE", "Stripset:BYTE"},
            {"Round", "Group1", "Group2"});
        row("StripNumbers",
            {"Weapon:BYTE", "StripSet:BYTE", "StripName:VARCHAR(10)", "StripName2:VARCHAR(10)"},
            {"Weapon", "StripSet"});
        row("Subgroups", {"Subgroup:BYTE"}, {"Subgroup"});
        row("Suborder", {"Subround:BYTE", "Bout:BYTE", "Subgroup1:BYTE", "Subgroup2:BYTE"},
            {"Subround", "Bout"});
        row("Teams",
            {"Team:BYTE", "FullTeamName:VARCHAR(50)", "MediumTeamName:VARCHAR(20)", "Abbreviation:VARCHAR(5)",
             "Extras:BYTE", "MExtras:BYTE", "WExtras:BYTE", "Region:BYTE"},
            {"Team"});
        row("TeamScratchpad",
            {"FullTeamName:VARCHAR(50)", "Team:BYTE", "Points:SMALLINT", "ME:BYTE", "MF:BYTE", "MS:BYTE",
             "WE:BYTE", "WF:BYTE", "WS:BYTE", "Extras:BYTE"},
            {});
        row("Weapons", {"Weapon:BYTE", "Abbreviation:VARCHAR(6)", "WeaponName:VARCHAR(25)", "Override:YESNO"},
            {"Weapon"});
    }
    void tablesAndColumns() {
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, key);
        QCOMPARE(columnsOf(table), columns);
        QCOMPARE(primaryKeyOf(table), key);
    }

    void exactlyTheNineteenTablesAndNineViews() {
        QStringList tables, views;
        auto st =
            conn().query("SELECT type, name FROM sqlite_master WHERE type IN ('table','view') ORDER BY name");
        while (st.next())
            (st.text(0) == "table" ? tables : views) << st.text(1);
        // Only the number is checked here, while schemaNamesAreWhatIsCreated compares the names.
        // SQLite lists its own bookkeeping tables in sqlite_master too, so an AUTOINCREMENT
        // column, which brings in sqlite_sequence, would raise the count.
        QCOMPARE(tables.size(), 19);
        views.sort();
        QCOMPARE(views, QStringList({"ResultsRanked", "vLocator", "vLocatorCT", "vRosterReport", "vSchedule",
                                     "vTeamPoints", "vTeamPoints2", "vTeamPointsCT", "vTeamPointsCT2"}));
    }

    // The opening's completeness check knows exactly the tables and views a new file has.
    void schemaNamesAreWhatIsCreated() {
        QStringList tables, views;
        auto st = conn().query("SELECT type, name FROM sqlite_master WHERE type IN ('table','view')");
        while (st.next())
            (st.text(0) == "table" ? tables : views) << st.text(1);
        QStringList known = SchemaTableNames(), knownViews = SchemaViewNames();
        tables.sort();
        views.sort();
        known.sort();
        knownViews.sort();
        QCOMPARE(known, tables);
        QCOMPARE(knownViews, views);
        QCOMPARE(MissingFromSchema(conn()).objects, QStringList());
    }

    void indexes() {
        // The unique index covers the same three columns as the primary key but puts Opponent
        // before FencerNumber, which serves lookups that start from the opponent.
        QCOMPARE(
            indexesOf("Results"),
            QStringList({"Results_ByOppFencer(Weapon,Opponent)", "Results_ByPriFencer(Weapon,FencerNumber)",
                         "unique Results_ByOpponentBout(Weapon,Opponent,FencerNumber)"}));
        QCOMPARE(
            indexesOf("ResultsScratchpad"),
            QStringList({"ResultsScratchpad_ByFencerNumber(FencerNumber)",
                         "ResultsScratchpad_ByRankOrder(RankOrder)", "ResultsScratchpad_ByWeapon(Weapon)"}));
        QCOMPARE(indexesOf("Roster"),
                 QStringList({"Roster_Advanced(Advanced)", "Roster_ByFencerNumber(FencerNumber)",
                              "Roster_ByGroup(Group)", "Roster_BySubgroup(Subgroup)", "Roster_ByTeam(Team)",
                              "Roster_ByWeapon(Weapon,Group,Subgroup)", "Roster_Excluded(Excluded)",
                              "Roster_Injury(Injury)", "Roster_RosterWeapon(Weapon)"}));
        QCOMPARE(indexesOf("Schedule"), QStringList({"Schedule_ByRoundStrip(Round,Stripset)"}));
        // These 15 tables and the four above make up all 19. Sizes cannot be negative, so a sum of
        // 0 proves that none of the 15 has an index beyond its primary key.
        int others = 0;
        for (const char* t : {"VersionInfo", "BoutOrder", "FencerNumbers", "FinalFour", "FinalFourBouts",
                              "Groups", "Referees", "RefAssign", "Regions", "StripNumbers", "Subgroups",
                              "Suborder", "Teams", "TeamScratchpad", "Weapons"})
            others += int(indexesOf(t).size());
        QCOMPARE(others, 0);
    }

    void relations() {
        // "child(cols) -> parent(cols) update-rule" for every foreign key in the file.
        QStringList fks;
        // A child table has to be in this list for its foreign keys to be read.
        for (const char* t : {"FinalFour", "Results", "Roster", "StripNumbers", "Teams"}) {
            QMap<int, QStringList> byId;
            QMap<int, QString> target;
            auto st = conn().query(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(t));
            while (st.next()) {
                byId[st.integer("id")] << st.text("from") + ">" + st.text("to");
                target[st.integer("id")] =
                    st.text("table") + " " + st.text("on_update") + " " + st.text("on_delete");
            }
            for (auto it = byId.begin(); it != byId.end(); ++it)
                fks << QString(t) + "(" + it.value().join(",") + ") " + target[it.key()];
        }
        fks.sort();
        // The two rules after the parent are the update rule and then the delete rule. Only the
        // link from Roster to FencerNumbers does not cascade updates, and no link cascades
        // deletes, so a parent row still in use cannot be removed.
        QCOMPARE(fks, QStringList({
                          "FinalFour(Bout>Bout) FinalFourBouts CASCADE NO ACTION",
                          "FinalFour(Weapon>Weapon) Weapons CASCADE NO ACTION",
                          "Results(Weapon>Weapon) Weapons CASCADE NO ACTION",
                          "Results(Weapon>Weapon,FencerNumber>FencerNumber) Roster CASCADE NO ACTION",
                          "Results(Weapon>Weapon,Opponent>FencerNumber) Roster CASCADE NO ACTION",
                          "Roster(FencerNumber>FencerNumber) FencerNumbers NO ACTION NO ACTION",
                          "Roster(Team>Team) Teams CASCADE NO ACTION",
                          "StripNumbers(Weapon>Weapon) Weapons CASCADE NO ACTION",
                          "Teams(Region>Region) Regions CASCADE NO ACTION",
                      }));
    }

    void constraints_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("refusedExpected");
        // The placeholders take SQL literals, so text arguments bring their own quotes. Group,
        // Subgroup and the yes/no columns are not named, which means the accepted rows also show
        // that their defaults satisfy the table's rules.
        const QString roster =
            "INSERT INTO Roster (Weapon, FencerNumber, Team, LName, FName, HTMLName, AddlText, "
            "ScoresheetText) VALUES (0, %1, %2, %3, %4, %5, %6, %7)";
        auto r = [&](const char* name, QString f, QString team, QString l, QString fn, QString html,
                     QString addl, QString sheet, bool bad) {
            QTest::newRow(name) << roster.arg(f, team, l, fn, html, addl, sheet) << bad;
        };
        r("roster ok with empty texts", "0", "0", "''", "''", "'x'", "''", "''", false);
        r("empty HTML name", "0", "0", "'L'", "'F'", "''", "''", "''", true);
        // The number must exist in FencerNumbers, which has 24 rows. Number 0 is accepted above,
        // and 23 is used in injuredFencersLessTwo.
        r("fencer number 24", "24", "0", "'L'", "'F'", "'x'", "''", "''", true);
        r("school that does not exist", "0", "47", "'L'", "'F'", "'x'", "''", "''", true);
        // SQLite does not enforce the length in VARCHAR(50) by itself, so the refusal has to come
        // from a constraint in the schema. Names of 51 and 50 characters stand on either side of
        // the limit.
        r("last name of 51 characters", "0", "0", "'" + QString(51, 'a') + "'", "'F'", "'x'", "''", "''",
          true);
        r("last name of 50 characters", "0", "0", "'" + QString(50, 'a') + "'", "'F'", "'x'", "''", "''",
          false);
        // BYTE is likewise only a type name to SQLite, so the range has to be a constraint. The
        // three rows fix it at both ends: -1 and 256 are refused, 255 is accepted.
        QTest::newRow("byte 256") << "INSERT INTO Regions VALUES (256, 'X')" << true;
        QTest::newRow("byte -1") << "INSERT INTO Regions VALUES (-1, 'X')" << true;
        QTest::newRow("byte 255") << "INSERT INTO Regions VALUES (255, 'X')" << false;
        QTest::newRow("empty region name") << "INSERT INTO Regions VALUES (9, '')" << true;
        QTest::newRow("duplicate key") << "INSERT INTO Regions VALUES (1, 'Again')" << true;
        // A yes/no column holds 0 or -1, not 0 or 1. Views and queries count victories by negating
        // a sum, so a stored 1 would subtract instead of add.
        QTest::newRow("yes/no of 1") << "UPDATE Weapons SET Override = 1 WHERE Weapon = 0" << true;
        QTest::newRow("yes/no of -1") << "UPDATE Weapons SET Override = -1 WHERE Weapon = 0" << false;
        // Accepted although fencers 1 and 2 were never entered, because FinalFour refers only to
        // Weapons and FinalFourBouts.
        QTest::newRow("empty final-four score")
            << "INSERT INTO FinalFour VALUES (0, 0, 1, 2, 99, '')" << false;
        // FinalFourBouts has four rows, but 2 is not among its numbers, so the bout numbers are
        // not simply 0 to 3.
        QTest::newRow("final four of an unknown bout")
            << "INSERT INTO FinalFour VALUES (0, 2, 1, 2, 99, '')" << true;
        QTest::newRow("deleting a region schools name") << "DELETE FROM Regions WHERE Region = 1" << true;
        QTest::newRow("text in a byte column") << "UPDATE Teams SET Region = 'x' WHERE Team = 0" << true;
    }
    void constraints() {
        QFETCH(QString, sql);
        QFETCH(bool, refusedExpected);
        QCOMPARE(refused(sql), refusedExpected);
    }

    void relationsGuardRosterAndResults() {
        addFencer(0, 0, 3);
        addFencer(0, 1, 4);
        addBout(0, 0, 1);
        // The refused statements come first and change nothing, so the updates below still start
        // from the two fencers and their one bout.
        QVERIFY(refused("DELETE FROM Teams WHERE Team = 3"));            // a school with fencers
        QVERIFY(refused("DELETE FROM Roster WHERE FencerNumber = 1"));   // a fencer with results
        QVERIFY(refused("INSERT INTO Results VALUES (0, 0, 5, -1, 5)")); // opponent not on the roster
        // The primary key covers weapon, fencer and opponent, so this repeats (0, 0, 1) even
        // though victory and touches differ from the stored row.
        QVERIFY(refused("INSERT INTO Results VALUES (0, 0, 1, 0, 1)"));  // the same bout twice
        // Changed keys carry over where updates cascade.
        QVERIFY(refused("UPDATE Teams SET Team = 46 WHERE Team = 4")); // the number is taken
        conn().exec("UPDATE Teams SET Team = 60 WHERE Team = 4");
        QCOMPARE(count("SELECT Team FROM Roster WHERE FencerNumber = 1"), 60);
        // The renumbered fencer stands in one Results row as the fencer and in the other as the
        // opponent. A count of 2 shows that both foreign keys from Results to Roster carry the
        // change over. The new number must itself exist in FencerNumbers.
        conn().exec("UPDATE Roster SET FencerNumber = 7 WHERE FencerNumber = 1");
        QCOMPARE(count("SELECT COUNT(*) FROM Results WHERE FencerNumber = 7 OR Opponent = 7"), 2);
        // Region 4 has 5 schools in the seed, and all of them must follow to the unused number 9.
        conn().exec("UPDATE Regions SET Region = 9 WHERE Region = 4");
        QCOMPARE(count("SELECT COUNT(*) FROM Teams WHERE Region = 9"), 5);
    }

    void scratchpadDefaults() {
        // Only the two numbers are given, so Ind and RankOrder must get 0 from their column
        // defaults, while Name has none and stays null. No roster entry is needed for the row to
        // be accepted.
        conn().exec("INSERT INTO ResultsScratchpad (Weapon, FencerNumber) VALUES (0, 1)");
        auto st = conn().query("SELECT Ind, RankOrder, Name FROM ResultsScratchpad");
        QVERIFY(st.next());
        QCOMPARE(st.integer("Ind", -99), 0);
        QCOMPARE(st.real("RankOrder", -99), 0.0);
        QVERIFY(st.isNull("Name"));
    }

    void victoryReadsMinusOne() {
        addFencer(0, 0, 0);
        addFencer(0, 1, 1);
        addFencer(0, 2, 2);
        addBout(0, 0, 1);
        addBout(0, 0, 2);
        // Fencer 0 wins twice, so the sum of Victory is -2 and its negative is the number of wins.
        QCOMPARE(count("SELECT -SUM(Victory) FROM Results WHERE FencerNumber = 0"), 2);
        QCOMPARE(count("SELECT Victory FROM Results WHERE FencerNumber = 0 AND Opponent = 1"), -1);
    }

    void seedRows() {
        const QList<QPair<const char*, int>> counts = {
            {"VersionInfo", 1}, {"Weapons", 7},        {"StripNumbers", 24},  {"Groups", 9},
            {"Subgroups", 3},   {"FencerNumbers", 24}, {"FinalFourBouts", 4}, {"Suborder", 9},
            {"Schedule", 36},   {"Regions", 5},        {"Teams", 47}};
        // Each count is already checked in the loop, so the total guards the list itself: dropping
        // a table from it, or changing a count to fit an altered seed, also shows up as a total
        // other than 169.
        int total = 0;
        for (const auto& [t, n] : counts) {
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), n);
            total += n;
        }
        QCOMPARE(total, 169);
        QCOMPARE(conn().scalar("SELECT DISTINCT DatabaseVersion FROM VersionInfo").toString(),
                 QString("5.0"));
        QCOMPARE(count("SELECT WDRule FROM VersionInfo"), 2);
        QCOMPARE(count("SELECT BronzeBout FROM VersionInfo"), 0);
        QStringList weapons;
        // The weapon number 101 stands for the team entry and sorts after the six real weapons, 0
        // to 5.
        auto w = conn().query("SELECT Weapon, WeaponName, Abbreviation FROM Weapons ORDER BY Weapon");
        while (w.next())
            weapons << QStringLiteral("%1 %2 %3").arg(w.integer(0)).arg(w.text(1), w.text(2));
        QCOMPARE(weapons,
                 QStringList({"0 Men's Saber MS", "1 Men's Foil MF", QString::fromUtf8("2 Men's Epée ME"),
                              "3 Women's Saber WS", "4 Women's Foil WF",
                              QString::fromUtf8("5 Women's Epée WE"), "101 Team TEAM"}));
        QCOMPARE(conn()
                     .scalar("SELECT StripName || '/' || StripName2 FROM StripNumbers WHERE Weapon=5 AND "
                             "StripSet=3")
                     .toString(),
                 QString("12/12"));
        QCOMPARE(conn().scalar("SELECT GroupName FROM Groups WHERE \"Group\" = 7").toString(),
                 QString("Group H"));
        QCOMPARE(conn().scalar("SELECT GroupName FROM Groups WHERE \"Group\" = 99").toString(),
                 QString("Unassigned"));
        QCOMPARE(count("SELECT COUNT(*) FROM Teams WHERE Extras = 0 AND MExtras = 0 AND WExtras = 0"), 47);
        // Region counts and the shape of the school names.
        QList<int> regions;
        // Region 0 has no schools, and 16 + 8 + 18 + 5 makes 47, so no school lies in a region
        // outside 0 to 4.
        for (int r = 0; r <= 4; ++r)
            regions << count("SELECT COUNT(*) FROM Teams WHERE Region = ?", {r});
        QCOMPARE(regions, QList<int>({0, 16, 8, 18, 5}));
        // The query counts the schools that break the pattern, so 0 means all of them fit. The
        // limits of 29 and 17 characters are tighter than the 50 and 20 the columns allow.
        QCOMPARE(
            count("SELECT COUNT(*) FROM Teams WHERE length(FullTeamName) > 29 OR length(MediumTeamName) > 17 "
                  "OR length(Abbreviation) NOT BETWEEN 2 AND 4 OR Abbreviation <> upper(Abbreviation)"),
            0);
        QCOMPARE(count("SELECT COUNT(DISTINCT Abbreviation) FROM Teams"), 47);
    }

    void everyPairOfGroupsMeetsOnce() {
        QSet<QPair<int, int>> pairs;
        // Eight groups in seven rounds of four meetings give 28 pairs, which is 8 * 7 / 2, every
        // possible pair once. Rows in which a group is set against itself are filtered out, since
        // they would break both the once-a-round check and the count of four.
        for (int r = 0; r <= 6; ++r) {
            QSet<int> seen;
            auto st = conn().query(
                "SELECT Group1, Group2, Stripset FROM Schedule WHERE Round = ? AND Group1 <> Group2", {r});
            int n = 0;
            while (st.next()) {
                const int a = st.integer(0), b = st.integer(1);
                QVERIFY(!seen.contains(a) && !seen.contains(b));
                seen << a << b;
                // The smaller number goes first, so 7 against 6 and 6 against 7 count as the same
                // pair and a return meeting in a later round is caught.
                QVERIFY(!pairs.contains({qMin(a, b), qMax(a, b)}));
                pairs.insert({qMin(a, b), qMax(a, b)});
                ++n;
            }
            QCOMPARE(n, 4);
        }
        QCOMPARE(pairs.size(), 28);
        // Round and the two groups form the primary key, so each of the three alternatives matches
        // at most one row. A count of 3 therefore means that 6-6, 7-7 and 7-6 are all present on
        // strip set 3, with the mixed pair stored as 7 first.
        QCOMPARE(count("SELECT COUNT(*) FROM Schedule WHERE Round = 0 AND Stripset = 3 AND "
                       "((Group1 = 6 AND Group2 = 6) OR (Group1 = 7 AND Group2 = 7) OR (Group1 = 7 AND "
                       "Group2 = 6))"),
                 3);
        // Over a dual every left place meets every right place once, each place once per subround.
        QCOMPARE(count("SELECT COUNT(DISTINCT Subgroup1 * 10 + Subgroup2) FROM Suborder"), 9);
        // With three left and three right places there are 9 pairs, and the check above finds all
        // of them. This one counts the subrounds in which all three places appear on both sides,
        // and all three subrounds must qualify.
        QCOMPARE(count("SELECT COUNT(*) FROM (SELECT Subround FROM Suborder GROUP BY Subround "
                       "HAVING COUNT(DISTINCT Subgroup1) = 3 AND COUNT(DISTINCT Subgroup2) = 3)"),
                 3);
    }

    void vScheduleOrder() {
        QStringList places;
        auto st = conn().query("SELECT Subround, Bout, Subgroup FROM vSchedule ORDER BY Subround, Bout");
        QString line;
        // Starting at 0 matches the first subround, so no empty line is pushed before it.
        int subround = 0, rows = 0;
        while (st.next()) {
            ++rows;
            if (st.integer(0) != subround) {
                places << line.trimmed();
                line.clear();
                subround = st.integer(0);
            }
            line += QString::number(st.integer(2)) + " ";
        }
        // The loop pushes a line only when the subround changes, so the last one has to be added
        // here. The 18 rows make three lines of six, and each line names every place from 0 to 5
        // once.
        places << line.trimmed();
        QCOMPARE(rows, 18);
        QCOMPARE(places, QStringList({"0 2 1 3 4 5", "2 0 1 3 5 4", "2 1 0 5 3 4"}));
    }

    void resultsRankedTies() {
        // A higher RankOrder ranks better, and equal values share a rank and use up the next one:
        // 50, 40, 40, 10 become 1, 2, 2, 4. Fencer 5 has another weapon, where ranking starts
        // again at 1.
        conn().exec("INSERT INTO ResultsScratchpad (Weapon, FencerNumber, Name, RankOrder) VALUES "
                    "(0, 1, 'A', 50), (0, 2, 'B', 40), (0, 3, 'C', 40), (0, 4, 'D', 10), (1, 5, 'E', 5)");
        QStringList ranks;
        auto st = conn().query("SELECT FencerNumber, Rank FROM ResultsRanked");
        while (st.next())
            ranks << QStringLiteral("%1:%2").arg(st.integer(0)).arg(st.integer(1));
        // Nothing decides between the tied fencers 2 and 3, so either order is accepted. The other
        // positions must come from the view's own ordering, as the query has no ORDER BY.
        QVERIFY(ranks == QStringList({"1:1", "2:2", "3:2", "4:4", "5:1"}) ||
                ranks == QStringList({"1:1", "3:2", "2:2", "4:4", "5:1"}));
    }

    void rosterReport() {
        // The names test how the view builds and sorts them. An empty first name must leave no
        // leading space, the blanks around "Cy" must go, and "baker" must come between Able and
        // Zed, where a plain byte comparison would put it last. School 5 has 3 entries because the
        // count spans weapons 0 and 3.
        addFencer(0, 0, 5, 99, 99, false, false, "", "Zed");
        addFencer(0, 1, 5, 99, 99, false, false, "Ann", "Able");
        addFencer(3, 0, 5, 99, 99, false, false, "Bea", "baker");
        addFencer(1, 0, 6, 99, 99, false, false, "  Cy ", "Cole");
        QStringList rows;
        auto st = conn().query("SELECT FullTeamName, FencerName, NumberEntries FROM vRosterReport");
        while (st.next())
            rows << QStringLiteral("%1|%2|%3").arg(st.text(0), st.text(1)).arg(st.integer(2));
        // School names are read from the seed, not written out here. Which of the two schools
        // comes first then depends on those names, so the expected list is turned round when
        // school 6 sorts before school 5.
        const QString s5 = conn().scalar("SELECT FullTeamName FROM Teams WHERE Team = 5").toString();
        const QString s6 = conn().scalar("SELECT FullTeamName FROM Teams WHERE Team = 6").toString();
        QStringList expected = {s5 + "|Ann Able|3", s5 + "|Bea baker|3", s5 + "|Zed|3", s6 + "|Cy Cole|1"};
        if (s6 < s5) expected = {s6 + "|Cy Cole|1", s5 + "|Ann Able|3", s5 + "|Bea baker|3", s5 + "|Zed|3"};
        QCOMPARE(rows, expected);
    }

    void locator() {
        addFencer(0, 0, 0, 6, 0); // group G: strip set 3 in the first round
        addFencer(0, 1, 1);       // not drawn
        // Gives the second strip name a "B" in front, so the rows below show which of the two
        // names the view chose. The first four rounds show StripName and the last three
        // StripName2.
        conn().exec("UPDATE StripNumbers SET StripName2 = 'B' || StripName WHERE Weapon = 0");
        QStringList rows;
        auto st = conn().query("SELECT FencerNumber, RoundName, StripName FROM vLocator");
        while (st.next())
            rows << st.text(1) + "=" + st.text(2);
        // Group 6 meets 7 (strip set 3), 3 (2), 5 (1), 4 (1), 2 (1), 0 (0), 1 (0) in rounds 1 to 7.
        QCOMPARE(rows,
                 QStringList({"Round #1=Strip 4", "Round #2=Strip 3", "Round #3=Strip 2", "Round #4=Strip 2",
                              "Round #5=Strip B2", "Round #6=Strip B1", "Round #7=Strip B1"}));
        // The crosstab turns the seven rows into one row per fencer, with a column named after
        // each round. Round 0 in Schedule appears as "Round #1".
        auto ct = conn().query("SELECT * FROM vLocatorCT");
        QVERIFY(ct.next());
        QCOMPARE(ct.integer("FencerNumber"), 0);
        QCOMPARE(ct.text("Round #1"), QString("Strip 4"));
        QCOMPARE(ct.text("Round #7"), QString("Strip B1"));
        QVERIFY(!ct.next()); // the fencer not drawn has no row
    }

    void teamPointsCrosstabWithoutResults() {
        auto st = conn().query("SELECT * FROM vTeamPointsCT");
        // Without results the view still returns one row, with no school in it, and all six weapon
        // columns exist. Code that reads a column by its abbreviation can thus rely on it before
        // the first bout is entered.
        QVERIFY(st.next());
        QVERIFY(st.isNull("FullTeamName"));
        for (const char* a : {"MS", "MF", "ME", "WS", "WF", "WE"})
            QVERIFY(st.columnIndex(a) >= 0);
        QVERIFY(!st.next());
    }

    void teamPoints() {
        // School 0: fencers 0 (sound) and 1 (excluded); school 1: fencers 2, 3; school 2: fencer 4.
        addFencer(0, 0, 0);
        addFencer(0, 1, 0, 99, 99, true);
        addFencer(0, 2, 1);
        addFencer(0, 3, 1);
        addFencer(0, 4, 2);
        // Fencer 0's two wins give school 0 its 2 points, and fencer 2's win over fencer 4 gives
        // school 1 its 1. School 2 only loses a counted bout and therefore shows 0, not null.
        addBout(0, 0, 2);
        addBout(0, 0, 3);
        addBout(0, 1, 4); // against an excluded fencer: counts for nobody
        addBout(0, 2, 4);
        // A bout with only one stored row counts for nobody.
        conn().exec("INSERT INTO Results VALUES (0, 3, 4, -1, 5)");
        // The filter drops the row without a school that the view can return, as
        // teamPointsCrosstabWithoutResults shows. MF is read to prove that a weapon without bouts
        // stays null, printed as "-", instead of becoming 0.
        auto st = conn().query("SELECT Team, MS, MF FROM vTeamPointsCT WHERE Team IS NOT NULL ORDER BY Team");
        QStringList rows;
        while (st.next())
            rows << QStringLiteral("%1:%2:%3")
                        .arg(st.integer(0))
                        .arg(st.integer(1))
                        .arg(st.isNull(2) ? "-" : "x");
        QCOMPARE(rows, QStringList({"0:2:-", "1:1:-", "2:0:-"}));
    }

    void injuredFencersLessTwo_data() {
        QTest::addColumn<QList<int>>("injuredWins"); // victories of each injured fencer of school 0
        QTest::addColumn<int>("soundWins");          // victories of school 0's sound fencer
        QTest::addColumn<int>("expected");
        // The expected value -1 stands for null: with only 2 injured wins and no sound ones the
        // school gets no figure at all. With 5 wins it gets 5 - 2 = 3.
        QTest::newRow("one injured, 2 wins") << QList<int>{2} << 0 << -1;
        QTest::newRow("one injured, 5 wins") << QList<int>{5} << 0 << 3;
        // The two are taken off the school's injured total once, not from each fencer: 3 + 3 - 2 =
        // 4, where a deduction per fencer would give 2.
        QTest::newRow("two injured, 3 wins each") << QList<int>{3, 3} << 0 << 4;
        // Both parts equal: each counts.
        QTest::newRow("sound 3, injured 5") << QList<int>{5} << 3 << 6;
    }
    void injuredFencersLessTwo() {
        QFETCH(QList<int>, injuredWins);
        QFETCH(int, soundWins);
        QFETCH(int, expected);
        // School 0: fencer 0 sound, fencers 1.. injured; school 1: opponents 10 to 23.
        addFencer(0, 0, 0);
        for (int i = 0; i < injuredWins.size(); ++i)
            addFencer(0, 1 + i, 0, 99, 99, false, true);
        for (int f = 10; f <= 23; ++f)
            addFencer(0, f, 1);
        // The sound fencer meets a new opponent for each win, since the same pair can be entered
        // only once.
        int opponent = 10;
        for (int i = 0; i < soundWins; ++i)
            addBout(0, 0, opponent++);
        for (int i = 0; i < injuredWins.size(); ++i) {
            // Every injured fencer starts again at opponent 10, which is allowed because the pairs
            // differ. Opponent 23 is needed for the bout entered below against fencer 1, so that
            // fencer can have at most 13 wins in the data rows.
            int o = 10;
            for (int k = 0; k < injuredWins[i]; ++k)
                addBout(0, 1 + i, o++);
        }
        // A sound opponent beating an injured fencer adds nothing to his school.
        conn().exec("INSERT INTO Results VALUES (0, 23, 1, -1, 5), (0, 1, 23, 0, 1)");
        const QVariant v = conn().scalar("SELECT MS FROM vTeamPointsCT2 WHERE Team = 0");
        QCOMPARE(v.isNull() ? -1 : v.toInt(), expected);
        // School 1's one victory is the one over injured fencer 1, so its figure has to be 0.
        QCOMPARE(conn().scalar("SELECT MS FROM vTeamPointsCT2 WHERE Team = 1").toInt(), 0);
    }
};

// Builds a main with a QCoreApplication, so the test runs without a display. The moc include after
// it is needed because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_schema)
#include "tst_schema.moc"
