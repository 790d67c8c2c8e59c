// Roster rows: the mapping of the grid's choices onto the stored flags, and the save.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/setup/Roster.h"

#include <QTest>
#include <set>

namespace {
using testing_support::count;
// Builds a row already marked as changed, since a save skips rows without the mark. Exclusion,
// warning, additional text and HTML name keep the defaults of RosterRow, so a test sets them
// itself when they matter.
RosterRow newRow(int fencer, int team, const QString& last, const QString& first) {
    RosterRow r;
    r.fencerNumber = fencer;
    r.team = team;
    r.lName = last;
    r.fName = first;
    r.changed = true;
    return r;
}
} // namespace

// Qt Test runs each private slot as a test, apart from the special names init and initTestCase and
// the _data slots, which feed the test of the same name.
class tst_roster : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    // Runs before each test and again before each data row, so no case sees rows left by another.
    // The counts over the whole Roster table depend on this. The assignment also destroys the
    // previous temporary directory.
    void init() { m_dir = testing_support::freshChampionship(); }

    // A stored flag is -1 when set and 0 when not. The text column is what the warning choice
    // becomes in ScoresheetText: 1 gives the yellow text, 2 the red one and 0 an empty text.
    void choicesRoundTrip_data() {
        QTest::addColumn<int>("exclusion");
        QTest::addColumn<int>("warning");
        QTest::addColumn<QString>("flags"); // Excluded, ExcludedButCount, Injury
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("reloadedExclusion");
        QTest::newRow("No/None") << int(ExclNo) << 0 << "0,0,0"
                                 << "" << int(ExclNo);
        QTest::newRow("In Pool/Yellow") << int(ExclInPool) << 1 << "-1,0,0"
                                        << "SPECTATOR YELLOW" << int(ExclInPool);
        QTest::newRow("Final 4/Red") << int(ExclFinal4) << 2 << "0,-1,0"
                                     << "GROUP III RED CARD" << int(ExclFinal4);
        // Drug and Final 4 both set only ExcludedButCount, so the stored flags cannot tell them
        // apart and a reload yields Final 4.
        QTest::newRow("Drug reloads as Final 4") << int(ExclDrug) << 0 << "0,-1,0"
                                                 << "" << int(ExclFinal4);
        QTest::newRow("Injury") << int(ExclInjury) << 1 << "0,0,-1"
                                << "SPECTATOR YELLOW" << int(ExclInjury);
        // A choice of -1 is stored like No/None, so it comes back as ExclNo and warning 0, not as
        // -1.
        QTest::newRow("no choice") << -1 << -1 << "0,0,0"
                                   << "" << int(ExclNo);
    }
    void choicesRoundTrip() {
        QFETCH(int, exclusion);
        QFETCH(int, warning);
        QFETCH(QString, flags);
        QFETCH(QString, text);
        QFETCH(int, reloadedExclusion);
        RosterRow r = newRow(3, 5, "Lee", "Ann");
        r.htmlName = "Lee, Ann";
        r.exclusion = exclusion;
        r.warning = warning;
        SaveRosterRows(1, {r});
        // Joins the three flags into one string, for example "0,0,-1" for Injury, so a single
        // comparison also catches a second flag set by mistake.
        auto q = Ctx().dbConn.query(
            "SELECT Excluded || ',' || ExcludedButCount || ',' || Injury AS f, ScoresheetText "
            "FROM Roster WHERE Weapon = 1 AND FencerNumber = 3");
        QVERIFY(q.next());
        QCOMPARE(q.text("f"), flags);
        QCOMPARE(q.text("ScoresheetText"), text);
        // The saved fencer is at index 0 although its number is 3, because named rows are loaded
        // ahead of the free numbers.
        const auto rows = LoadRoster(1);
        QCOMPARE(rows[0].exclusion, reloadedExclusion);
        QCOMPARE(rows[0].warning, warning < 0 ? 0 : warning);
    }

    // Any case of the two known texts gives its warning number; a text that is neither gives 0.
    void warningTextIgnoresCase() {
        QCOMPARE(WarningOfScoresheetText("spectator yellow"), 1);
        QCOMPARE(WarningOfScoresheetText("Group III red card"), 2);
        QCOMPARE(WarningOfScoresheetText("LATE"), 0);
    }

    // Fencers by name first (without regard to case), then the free numbers.
    void loadOrder() {
        const QStringList last{"Zeta", "alpha", "Mu", "Beta", "beta", "Omega", "Nu", "Kappa", "Iota", "Eta"};
        std::vector<RosterRow> rows;
        // The fencers get the even numbers 0 to 18, which leaves gaps for the free numbers to
        // fill. "beta" gets the first name "A" and "Beta" gets "B": the last names tie without
        // case, so the first name must put "beta" ahead.
        for (int i = 0; i < 10; ++i)
            rows.push_back(newRow(i * 2, i, last[i], i == 4 ? "A" : "B"));
        SaveRosterRows(0, rows);
        const auto loaded = LoadRoster(0);
        // A weapon loads as 24 rows however few are stored: here 10 named and 14 free.
        QCOMPARE(int(loaded.size()), 24);
        QStringList names;
        for (int i = 0; i < 10; ++i)
            names << loaded[size_t(i)].lName;
        QCOMPARE(names,
                 (QStringList{"alpha", "beta", "Beta", "Eta", "Iota", "Kappa", "Mu", "Nu", "Omega", "Zeta"}));
        // The set drops duplicates, so a size of 24 proves that no free row repeats a number
        // already taken.
        std::set<int> numbers;
        for (int i = 0; i < 24; ++i) {
            numbers.insert(loaded[size_t(i)].fencerNumber);
            if (i < 10) continue;
            QCOMPARE(loaded[size_t(i)].team, -1);
            QVERIFY(loaded[size_t(i)].lName.isEmpty());
        }
        QCOMPARE(int(numbers.size()), 24);
    }

    // A row saved without an HTML name loads with plain "last, first", accents unchanged.
    // ResetHtmlName instead trims both parts and writes accents as entities, and it keeps the
    // comma and space when the first name is empty.
    void emptyHtmlNameAndReset() {
        SaveRosterRows(0, {newRow(0, 1, "Müller", "José")});
        auto rows = LoadRoster(0);
        QCOMPARE(rows[0].htmlName, QString("Müller, José"));
        QCOMPARE(ResetHtmlName(" Müller ", " José"), QString("M&uuml;ller, Jos&eacute;"));
        QCOMPARE(ResetHtmlName("Lee", ""), QString("Lee, "));
    }

    // A roster save updates names and flags only: the draw and the final-four seeding stay.
    void saveKeepsPlacesAndAdvanced() {
        testing_support::seedDrawnWeapon(2);
        // Gives Advanced a value other than the 0 of a new fencer, so that a save which reset it
        // would be noticed.
        Ctx().dbConn.exec("UPDATE Roster SET Advanced = -1 WHERE Weapon = 2 AND FencerNumber = 7");
        RosterRow r = newRow(7, 3, "New", "Name");
        r.htmlName = "New, Name";
        SaveRosterRows(2, {r});
        auto q = Ctx().dbConn.query("SELECT [Group], Subgroup, Advanced, LName, Team FROM Roster WHERE "
                                    "Weapon = 2 AND FencerNumber = 7");
        QVERIFY(q.next());
        QCOMPARE(q.integer("Group"), 2);
        QCOMPARE(q.integer("Subgroup"), 1);
        QCOMPARE(q.integer("Advanced"), -1);
        QCOMPARE(q.text("LName"), QString("New"));
        QCOMPARE(q.integer("Team"), 3);
        // A new fencer starts unassigned and not advanced.
        SaveRosterRows(3, {newRow(4, 3, "X", "Y")});
        // 99 in both Group and Subgroup stands for not yet drawn.
        QCOMPARE(count("SELECT COUNT(*) FROM Roster WHERE Weapon = 3 AND [Group] = 99 AND Subgroup = 99 "
                       "AND Advanced = 0"),
                 1);
    }

    // Unmarked rows and untouched empty rows are not written.
    void onlyMarkedRowsAreWritten() {
        RosterRow unmarked = newRow(1, 2, "A", "B");
        unmarked.changed = false;
        // Marked as changed but without names, so the mark alone is not enough to get a row
        // written.
        RosterRow blank;
        blank.fencerNumber = 2;
        blank.changed = true;
        SaveRosterRows(0, {unmarked, blank, newRow(3, 2, "C", "D")});
        QCOMPARE(count("SELECT COUNT(*) FROM Roster WHERE Weapon = 0"), 1);
    }

    // A refused save writes none of the rows, also not those before the bad one.
    void refusedSaveWritesNothing_data() {
        QTest::addColumn<int>("team");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("addl");
        QTest::addColumn<QString>("message");
        // Messages count rows from 1, and the bad row is second in the list, hence "Row 2"
        // throughout.
        QTest::newRow("no school") << -1 << "Lee"
                                   << ""
                                   << "Row 2 has no school";
        // 51 characters is one past the limit of 50; the additional text below likewise has 31
        // against 30.
        QTest::newRow("long last name") << 1 << QString(51, 'x') << ""
                                        << "Row 2: the last name is longer than 50";
        QTest::newRow("long text") << 1 << "Lee" << QString(31, 'x')
                                   << "Row 2: the additional text is longer than 30";
        QTest::newRow("CR LF and a tab in the last name")
            << 1 << "Lee\r\nMa\tx"
            << ""
            << "Row 2: the last name must not contain a tab, a line break or another control character.";
        // The explicit length of 3 keeps the NUL inside the string; without it the text would end
        // after "a".
        QTest::newRow("NUL in the additional text")
            << 1 << "Lee" << QString::fromUtf8("a\0b", 3)
            << "Row 2: the additional text must not contain a tab, a line break";
        // This row passes the roster's own checks and is refused by the database, so the error is
        // a db::Error. The empty message selects that branch in the test.
        QTest::newRow("unknown school") << 200 << "Lee"
                                        << "" << QString();
    }
    void refusedSaveWritesNothing() {
        QFETCH(int, team);
        QFETCH(QString, last);
        QFETCH(QString, addl);
        QFETCH(QString, message);
        RosterRow bad = newRow(5, team, last, "Ann");
        bad.addlText = addl;
        // The good row comes first, so a save that wrote row by row without undoing would leave it
        // behind and fail the final count.
        const std::vector<RosterRow> rows{newRow(4, 1, "Good", "Row"), bad};
        if (message.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(db::Error, SaveRosterRows(0, rows));
        } else {
            try {
                SaveRosterRows(0, rows);
                QFAIL("the save was not refused");
            } catch (const RosterError& e) {
                // Compares only the start, as some of the expected messages above are just the
                // opening part of the full text.
                QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
            }
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Roster"), 0);
    }

    // Names are bound, never pasted into the statement.
    void quotesInNames() {
        // Pasted into the SQL, the apostrophes would end the string literal early. The first name
        // must come back character for character, which also shows that the table still exists.
        SaveRosterRows(0, {newRow(0, 1, "O'Brien", "Robert'); DROP TABLE Roster; --")});
        QCOMPARE(LoadRoster(0)[0].fName, QString("Robert'); DROP TABLE Roster; --"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_roster)
#include "tst_roster.moc"
