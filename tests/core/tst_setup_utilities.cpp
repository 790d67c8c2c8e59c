// What the utilities keep in the core: the record editors' moves, the rows they write and their delete
// guards, the strip names, the colours and overrides, the injury rule, the full results and initialisation.
#include "TestSupport.h"
#include "core/app/InputRefused.h"
#include "core/app/ZEVAMain.h"
#include "core/setup/BoutOrder.h"
#include "core/setup/FullResults.h"
#include "core/setup/InitializeResults.h"
#include "core/setup/InjuryRule.h"
#include "core/setup/RecordEditor.h"
#include "core/setup/SetupTables.h"
#include "core/setup/StripNames.h"
#include "core/setup/WeaponColors.h"

#include <QSettings>
#include <QTest>

using namespace recordeditor;

// Calls the core functions behind the setup utilities directly, without a window, and then checks
// what they left in the database, the stored settings and the shared state in Ctx(). Qt Test runs
// init() before each test function and before each data row, and init() puts a newly made
// championship in m_dir, so the tests can state fixed row counts and start values. Fencers are
// seeded first and bouts are added to them afterwards. The refusal tests plant a temporary SQLite
// trigger that aborts one statement, then verify that the steps before it left no trace.
Q_DECLARE_METATYPE(recordeditor::KeyRules)
Q_DECLARE_METATYPE(recordeditor::Buttons)

namespace {
// "first prev next last add del" as the letters of the enabled buttons, "-" for a disabled one.
QString letters(const Buttons& b) {
    // Every button has a fixed position, so two states can be compared as text. Delete is the
    // sixth letter, and cursorStates() relies on that when it overwrites index 5.
    QString s;
    s += b.first ? 'F' : '-';
    s += b.prev ? 'P' : '-';
    s += b.next ? 'N' : '-';
    s += b.last ? 'L' : '-';
    s += b.add ? 'A' : '-';
    s += b.del ? 'D' : '-';
    return s;
}
using testing_support::count;
// Stores a bout as two mirrored rows, one from each fencer's side. The victory comes from the
// touches, so equal touches give neither side a victory: 0-0 makes a bout that nobody has won.
void addResult(int weapon, int a, int b, int touchesA, int touchesB) {
    testing_support::storeResult(weapon, a, b, touchesA > touchesB, touchesA);
    testing_support::storeResult(weapon, b, a, touchesB > touchesA, touchesB);
}
} // namespace

// The directory is held as a member because the championship has to outlive init() and last for
// the whole test function. Assigning the next one releases the one before it.
class tst_setup_utilities : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() { m_dir = testing_support::freshChampionship(); }

    // ---- the record editors' moves ----
    void cursorStates_data() {
        // QFETCH can only return a type known to the meta-type system, which is why KeyRules is
        // declared to it at the top.
        QTest::addColumn<KeyRules>("rules");
        QTest::addColumn<int>("storedMax"); // -1: empty table
        QTest::addColumn<QString>("moves"); // f p n l a d(eleted), from the opening key
        QTest::addColumn<bool>("rowExists");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("buttons"); // Delete as the guard allows it
        QTest::newRow("school: first of many") << SchoolKeys << 46 << "" << true << 0 << "--NLA-";
        QTest::newRow("school: last") << SchoolKeys << 46 << "l" << true << 46 << "FP--A-";
        // Adding goes to the highest stored key plus one, here 46 + 1 = 47. With no row there yet,
        // Next, Last and Add are all off: a second blank cannot be opened beyond the first.
        QTest::newRow("school: blank new record") << SchoolKeys << 46 << "a" << false << 47 << "FP----";
        QTest::newRow("school: back from the blank new")
            << SchoolKeys << 46 << "ap" << true << 46 << "FPNLA-";
        QTest::newRow("school: deleted last record") << SchoolKeys << 46 << "ld" << true << 45 << "FP--A-";
        // Deleting below the highest key leaves a gap. The cursor stays on 1, now without a row,
        // and 46 remains the highest key, so Next and Last still have somewhere to go.
        QTest::newRow("school: deleted a lower record") << SchoolKeys << 46 << "nd" << false << 1 << "FPNLA-";
        QTest::newRow("school: empty table") << SchoolKeys << -1 << "" << false << 0 << "------";
        QTest::newRow("school: deleted the only one") << SchoolKeys << 0 << "d" << false << 0 << "------";
        QTest::newRow("region: opens on 1") << RegionKeys << 4 << "" << true << 1 << "--NLA-";
        // Unlike a school, a region can be added from a blank one: the two moves go from 4 as the
        // highest key to 5 and then 6, although neither was stored. Add goes off only at the top
        // key, 14, as the next row shows.
        QTest::newRow("region: add stays on a blank") << RegionKeys << 4 << "aa" << false << 6 << "FP--A-";
        QTest::newRow("region: 13 adds the last") << RegionKeys << 13 << "a" << false << 14 << "FP----";
        // Regions open on 1 even when only region 0 is stored. Key 1 then has no row, and Last is
        // the way to reach region 0, which lies below the opening key.
        QTest::newRow("region: 0 the highest") << RegionKeys << 0 << "" << false << 1 << "---LA-";
        QTest::newRow("region: last shows 0")
            << RegionKeys << 0 << "l" << true << 0 << "F---A-"; // region 0 is edited like any other
        // An empty referee table leaves Add on, whereas an empty school table has every button
        // off.
        QTest::newRow("referee: empty table") << RefereeKeys << -1 << "" << false << 0 << "----A-";
        QTest::newRow("referee: last") << RefereeKeys << 5 << "l" << true << 5 << "FP--A-";
        QTest::newRow("referee: 97 adds 98, the last") << RefereeKeys << 97 << "a" << false << 98 << "FP----";
        QTest::newRow("referee: deleted last record") << RefereeKeys << 5 << "ld" << true << 4 << "FP--A-";
        QTest::newRow("referee: deleted the only one") << RefereeKeys << 0 << "d" << false << 0 << "----A-";
    }
    void cursorStates() {
        QFETCH(KeyRules, rules);
        QFETCH(int, storedMax);
        QFETCH(QString, moves);
        QFETCH(bool, rowExists);
        QFETCH(int, current);
        QFETCH(QString, buttons);
        // An empty table is passed as no value, not as 0, because 0 is a real key: a highest key
        // of 0 means that one record exists.
        Cursor c(rules, storedMax < 0 ? std::nullopt : std::optional<int>(storedMax));
        for (QChar m : moves) {
            switch (m.toLatin1()) {
            case 'f':
                c.toFirst();
                break;
            case 'p':
                c.toPrev();
                break;
            case 'n':
                c.toNext();
                break;
            case 'l':
                c.toLast();
                break;
            case 'a':
                c.addNew();
                break;
            case 'd':
                c.deleted();
                break;
            }
        }
        QCOMPARE(c.current(), current);
        QString got = letters(c.buttons(rowExists, true));
        // The expected texts in the table all carry "-" for Delete. With the guard passing, Delete
        // must be on exactly when the row exists, so the letter is filled in here and not repeated
        // in each row.
        if (rowExists) buttons[5] = 'D';
        QCOMPARE(got, buttons);
        QVERIFY(!c.buttons(rowExists, false).del); // the guard alone disables Delete
    }

    void saveQuestion_data() {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("askFirst");
        QTest::addColumn<int>("answer"); // what the operator answers, when asked
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("questions");
        // This value must never reach the caller as an answer. The rows using it expect 0
        // questions, so the ask function that would convert it to a SaveChoice is not called.
        const int none = -1;
        QTest::newRow("nothing changed") << false << true << none << int(SaveChoice::Proceed) << 0;
        QTest::newRow("Save button") << true << false << none << int(SaveChoice::Save) << 0;
        QTest::newRow("move, Yes") << true << true << int(SaveChoice::Save) << int(SaveChoice::Save) << 1;
        QTest::newRow("move, No") << true << true << int(SaveChoice::Proceed) << int(SaveChoice::Proceed)
                                  << 1;
        QTest::newRow("move, Cancel") << true << true << int(SaveChoice::Stay) << int(SaveChoice::Stay) << 1;
    }
    void saveQuestion() {
        QFETCH(bool, changed);
        QFETCH(bool, askFirst);
        QFETCH(int, answer);
        QFETCH(int, choice);
        QFETCH(int, questions);
        int asked = 0;
        // Counting the calls matters as much as the result: Proceed comes back both when nothing
        // changed and when the operator says No, and only the count tells the two apart.
        const auto ask = [&] {
            ++asked;
            return SaveChoice(answer);
        };
        QCOMPARE(int(AskToSave(changed, askFirst, ask)), choice);
        QCOMPARE(asked, questions);
    }

    void requiredTextsAreTrimmed() {
        // Each pair is a text and the message to show if it is blank. "Smith" passes, the three
        // blanks trim to nothing, and so the second pair's message comes back.
        QCOMPARE(MissingRequiredText({{"Smith", "Last"}, {"   ", "First Name must not be blank."}}),
                 std::optional<QString>("First Name must not be blank."));
        QVERIFY(!MissingRequiredText({{" a ", "x"}}));
    }

    // ---- the rows of the editors and their guards ----
    void schoolsRowsAndGuard() {
        auto& c = Ctx().dbConn;
        // School numbers start at 0, so the next free key equals the number of schools: with 47
        // schools the highest key is 46 and the new one is 47.
        const int next = *schools::MaxTeam(c) + 1;
        schools::Save(c, next, {"  New U ", "New University", "NU", 3});
        QCOMPARE(
            count("SELECT COUNT(*) FROM Teams WHERE Team = ? AND MediumTeamName = 'New U' AND Region = 3 "
                  "AND Extras = 0 AND MExtras = 0 AND WExtras = 0",
                  {next}),
            1);
        // Saving to an existing key must update the row, not add one. The count below stays at
        // next + 1 = 48 after both saves.
        schools::Save(c, next, {"Renamed", "New University", "NU", 2});
        QCOMPARE(schools::Read(c, next)->medium, QString("Renamed"));
        QCOMPARE(count("SELECT COUNT(*) FROM Teams"), next + 1);
        QVERIFY(!schools::HasFencers(c, next));
        // Seeds four fencers, one each for schools 0 to 3. School 2 therefore has a fencer and
        // school 5 has none.
        testing_support::seedDrawnWeapon(3, 4);
        QVERIFY(schools::HasFencers(c, 2));
        QVERIFY(!schools::HasFencers(c, 5));
        const auto list = schools::RegionList(c);
        QCOMPARE(list.front().first, QString("*NO REGION*"));
        QCOMPARE(list.size(), size_t(5));
    }

    void regionGuardCountsFencers() {
        auto& c = Ctx().dbConn;
        regions::Save(c, 5, "  Islands ");
        QCOMPARE(*regions::ReadName(c, 5), QString("Islands"));
        // No weapon has been seeded yet, so school 30 has no fencers. It still refers to region 5,
        // which is enough for the foreign key to stop the delete: a caller of Remove() must expect
        // db::Error even when HasFencers() is false.
        Ctx().dbConn.exec("UPDATE Teams SET Region = 5 WHERE Team = 30");
        QVERIFY(!regions::HasFencers(c, 5)); // a school without fencers does not guard it
        QVERIFY_THROWS_EXCEPTION(db::Error, regions::Remove(c, 5)); // but the relation does
        QCOMPARE(*regions::ReadName(c, 5), QString("Islands"));
        testing_support::seedDrawnWeapon(0, 24);
        // count() returns the first column of the query as a number, so it also serves to read a
        // single value, here the region of a school that now has a fencer.
        const int regionOfTeam0 = count("SELECT Region FROM Teams WHERE Team = 0");
        QVERIFY(regions::HasFencers(c, regionOfTeam0));
    }

    void refereeRowsAndGuard_data() {
        QTest::addColumn<QString>("column");
        QTest::newRow("Ref1") << "Ref1";
        QTest::newRow("Ref2") << "Ref2";
        QTest::newRow("Ref3") << "Ref3";
    }
    void refereeRowsAndGuard() {
        QFETCH(QString, column);
        auto& c = Ctx().dbConn;
        // With no referees there is no highest number, the same "no value" that Cursor takes for
        // an empty table.
        QVERIFY(!refereelist::MaxRefNum(c));
        refereelist::Save(c, 0, {" Smith ", "Ann", std::nullopt});
        refereelist::Save(c, 1, {"Jones", "Bob", 2});
        // A referee without a weapon must read back as no value. Falling back to 0 would turn him
        // into a saber referee, since 0 is Saber in the list below.
        QVERIFY(!refereelist::Read(c, 0)->weapon);
        QCOMPARE(*refereelist::Read(c, 1)->weapon, 2);
        QCOMPARE(refereelist::Read(c, 0)->last, QString("Smith"));
        QVERIFY(!refereelist::IsAssigned(c, 1));
        // All three columns start at 255, which matches neither referee 0 nor referee 1. After the
        // update the column under test is the only one naming referee 1, so each data row proves
        // that IsAssigned() looks at that column.
        c.exec(QStringLiteral(
            "INSERT INTO RefAssign (Weapon, Group1, Group2, Ref1, Ref2, Ref3) VALUES (0, 0, 1, "
            "255, 255, 255)"));
        // A column name cannot be bound as a parameter, so it is put into the statement's text. It
        // comes from the fixed data rows above.
        c.exec(QStringLiteral("UPDATE RefAssign SET %1 = 1").arg(column));
        QVERIFY(refereelist::IsAssigned(c, 1));
        QVERIFY(!refereelist::IsAssigned(c, 0));
        const auto weapons = refereelist::WeaponList(c);
        QCOMPARE(weapons.size(), size_t(3));
        // The list is in order of name, which here is the reverse of the weapon numbers. Code that
        // uses a position in the list as the weapon would be wrong: position 0 is weapon 2.
        QCOMPARE(weapons[0], ListEntry(QString::fromUtf8("Epée"), 2));
        QCOMPARE(weapons[1], ListEntry("Foil", 1));
        QCOMPARE(weapons[2], ListEntry("Saber", 0));
    }

    // ---- strip names ----
    void stripSplit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // A text without a pair of brackets is a single name and fills both fields, after
        // trimming.
        QTest::newRow("one name") << " 5 "
                                  << "5"
                                  << "5";
        QTest::newRow("two names") << "5 (17)"
                                   << "5"
                                   << "17";
        QTest::newRow("no blank") << "12(345)"
                                  << "12"
                                  << "345";
        QTest::newRow("rest dropped") << "A (B) C"
                                      << "A"
                                      << "B";
        // Brackets count only as a pair, an opening one with a closing one after it. Otherwise
        // they are part of the name, and the whole trimmed text becomes both names.
        QTest::newRow("only open") << " 7 (8 "
                                   << "7 (8"
                                   << "7 (8";
        QTest::newRow("only close") << "7 8) "
                                    << "7 8)"
                                    << "7 8)";
        QTest::newRow("close before open") << "3) (4"
                                           << "3) (4"
                                           << "3) (4";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("blanks inside") << " North 1 ( South 2 ) "
                                       << "North 1"
                                       << "South 2";
        // An empty pair of brackets is still a pair: the second name is stored empty and is not
        // filled from the first.
        QTest::newRow("empty second") << "9 ()"
                                      << "9"
                                      << "";
    }
    void stripSplit() {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const stripnames::NamePair n = stripnames::SplitBoxText(text);
        QCOMPARE(n.first, first);
        QCOMPARE(n.second, second);
        // What is stored shows again as a text that splits to the same names.
        QCOMPARE(stripnames::SplitBoxText(stripnames::BoxText(n)), n);
    }

    // A name with a control character is refused before anything is written; the message names the field.
    void controlCharactersRefused_data() {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fieldName");
        // The length is given because the text holds a zero byte. Without it the conversion would
        // stop there and yield "Nu", which has no control character to refuse.
        const QString nul = QString::fromUtf8("Nu\0l", 4);
        QTest::newRow("school medium name") << "school" << 0 << "New\tU"
                                            << "Medium Team Name";
        QTest::newRow("school full name") << "school" << 1 << "New\r\nUniversity"
                                          << "Full Team Name";
        QTest::newRow("school abbreviation") << "school" << 2 << nul << "Abbreviation";
        QTest::newRow("region") << "region" << 0 << "Isl\nands"
                                << "Region Name";
        QTest::newRow("referee last name") << "referee" << 0 << nul << "Last Name";
        // U+2028 is Unicode's line separator. It is not in the control character category, so a
        // check for that category alone would let it through.
        QTest::newRow("referee first name") << "referee" << 1 << QString("Ann\u2028Lee") << "First Name";
        QTest::newRow("strip name") << "strip" << 0 << "A\x1b (B)"
                                    << "A strip name";
    }
    void controlCharactersRefused() {
        QFETCH(QString, record);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, fieldName);
        auto& c = Ctx().dbConn;
        // Joins the names of three tables into one text to compare before and after. Referees is
        // left out because it starts empty, and its row count is checked instead.
        const QString before = c.scalar("SELECT group_concat(MediumTeamName || FullTeamName || Abbreviation) "
                                        "FROM Teams")
                                   .toString() +
                               c.scalar("SELECT group_concat(RegionName) FROM Regions").toString() +
                               c.scalar("SELECT group_concat(StripName) FROM StripNumbers").toString();
        try {
            if (record == "school") {
                schools::School s{"Medium", "Full", "AB", 1};
                (field == 0 ? s.medium : field == 1 ? s.full : s.abbreviation) = text;
                schools::Save(c, 3, s);
            } else if (record == "region") {
                regions::Save(c, 2, text);
            } else if (record == "referee") {
                refereelist::Referee r{"Last", "First", std::nullopt};
                (field == 0 ? r.last : r.first) = text;
                refereelist::Save(c, 0, r);
            } else {
                stripnames::SaveBoxes(c, {{stripnames::BoxIndex(2, 1), text}});
            }
            // Reached only when a save accepted the text. QFAIL records the failure and leaves the
            // function, so the checks below are skipped.
            QFAIL("the text was saved");
        } catch (const InputRefused& e) {
            QCOMPARE(e.message(),
                     fieldName + " must not contain a tab, a line break or another control character.");
        }
        QCOMPARE(count("SELECT COUNT(*) FROM Referees"), 0);
        const QString after = c.scalar("SELECT group_concat(MediumTeamName || FullTeamName || Abbreviation) "
                                       "FROM Teams")
                                  .toString() +
                              c.scalar("SELECT group_concat(RegionName) FROM Regions").toString() +
                              c.scalar("SELECT group_concat(StripName) FROM StripNumbers").toString();
        QCOMPARE(after, before);
        if (record == "strip")
            QCOMPARE(stripnames::FirstBoxWithControlCharacter({{12, "ok"}, {21, text}}), 21);
    }

    void stripRowsWritten() {
        auto& c = Ctx().dbConn;
        // There is one box for each of the 6 weapons and 4 strip sets, 24 in all. SaveBoxes()
        // updates these rows, so the table still has 24 at the end.
        std::map<int, QString> boxes = stripnames::ReadBoxes(c);
        QCOMPARE(boxes.size(), size_t(24));
        QCOMPARE(boxes[stripnames::BoxIndex(1, 2)], QString("7"));
        // BoxIndex(5, 3) is key 53, the one read back below, and stands for weapon 5 and strip set
        // 3.
        boxes[stripnames::BoxIndex(5, 3)] = "5 (17)";
        // Clearing a box stores empty strings in both name columns and keeps the row.
        boxes[stripnames::BoxIndex(0, 0)] = "";
        QCOMPARE(stripnames::FirstOverlongBox(boxes), -1);
        stripnames::SaveBoxes(c, boxes);
        QCOMPARE(
            count("SELECT COUNT(*) FROM StripNumbers WHERE Weapon = 5 AND StripSet = 3 AND StripName = '5' "
                  "AND StripName2 = '17'"),
            1);
        QCOMPARE(
            count("SELECT COUNT(*) FROM StripNumbers WHERE Weapon = 0 AND StripSet = 0 AND StripName = '' "
                  "AND StripName2 = ''"),
            1);
        QCOMPARE(stripnames::ReadBoxes(c)[53], QString("5 (17)"));
        QCOMPARE(count("SELECT COUNT(*) FROM StripNumbers"), 24);
    }

    void stripLimitsAndOneTransaction() {
        auto& c = Ctx().dbConn;
        std::map<int, QString> boxes = stripnames::ReadBoxes(c);
        // The limit is 10 characters for each name, not for the box: "1 (1234567890)" is 14
        // characters long and passes below. When several boxes are too long the lowest key is
        // reported, so 31 hides 42 until it is corrected.
        boxes[31] = "1 (12345678901)"; // the second name is 11 characters
        boxes[42] = "12345678901";
        QCOMPARE(stripnames::FirstOverlongBox(boxes), 31);
        boxes[31] = "1 (1234567890)";
        QCOMPARE(stripnames::FirstOverlongBox(boxes), 42);
        boxes[42] = "Z";
        // A change ahead of the refused row is needed for the rollback to show: box 0 must read
        // "1" again afterwards. Box 53, which the trigger refuses, has the same text as before, so
        // the error also shows that unchanged boxes are updated too.
        boxes[0] = "X";
        // A refused last update leaves every name as it was.
        c.execScript("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON StripNumbers WHEN NEW.Weapon = 5 AND "
                     "NEW.StripSet = 3 BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        QVERIFY_THROWS_EXCEPTION(db::Error, stripnames::SaveBoxes(c, boxes));
        QCOMPARE(stripnames::ReadBoxes(c)[0], QString("1"));
        QVERIFY(!c.inTransaction());
    }

    // ---- colours and overrides ----
    void colorsAndOverridesWritten() {
        auto& ctx = Ctx();
        std::array<qint32, 6> colors{};
        std::array<bool, 6> marks{};
        // Starts from the colours in use, so that the one altered next is the only difference
        // Save() can find.
        for (int w = 0; w < 6; ++w)
            colors[size_t(w)] = ctx.weaponColor[size_t(w)];
        colors[1] = 0x123456;
        marks[4] = true;
        weaponcolors::Save(ctx.dbConn, colors, marks);
        QSettings s("Marovane", "ZEVA");
        // The settings count weapons from 1 and the arrays from 0: index 1 is stored as Color2.
        // Yes/No columns in the database hold -1 for true, as the override query below expects.
        QCOMPARE(s.value("Color2").toInt(), 0x123456);
        QVERIFY(!s.contains("Color1")); // unchanged colours are not written
        QCOMPARE(ctx.weaponColor[1], 0x123456);
        QCOMPARE(count("SELECT Override FROM Weapons WHERE Weapon = 4"), -1);
        QCOMPARE(count("SELECT COUNT(*) FROM Weapons WHERE Override <> 0"), 1);
        QVERIFY(ctx.weaponOverride[4]);
        QVERIFY(!ctx.weaponOverride[1]); // the women's and men's events are apart

        // Back to the built-in colour stores 0; clearing the mark writes it back.
        colors[1] = ctx.defaultWeaponColor[1];
        marks[4] = false;
        weaponcolors::Save(ctx.dbConn, colors, marks);
        QCOMPARE(s.value("Color2").toInt(), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Weapons WHERE Override <> 0"), 0);
        // 0 cannot be picked as a colour because a stored 0 already means the built-in one. The
        // lowest colour that can be chosen is therefore 1.
        QVERIFY(!weaponcolors::IsPermittedColor(0));
        QVERIFY(weaponcolors::IsPermittedColor(0x000001));
    }

    void aRefusedOverrideChangesNothing() {
        auto& ctx = Ctx();
        std::array<qint32, 6> colors{};
        // Weapon 0 is marked as well as the refused weapon 5, so that an update made before the
        // failure would be seen if it were kept.
        std::array<bool, 6> marks{true, false, false, false, false, true};
        for (int w = 0; w < 6; ++w)
            colors[size_t(w)] = ctx.weaponColor[size_t(w)] + 1;
        ctx.dbConn.execScript("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Weapons WHEN NEW.Weapon = 5 "
                              "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        QVERIFY_THROWS_EXCEPTION(db::Error, weaponcolors::Save(ctx.dbConn, colors, marks));
        QCOMPARE(count("SELECT COUNT(*) FROM Weapons WHERE Override <> 0"), 0);
        QVERIFY(!ctx.weaponOverride[0]);
        QCOMPARE(ctx.weaponColor[0], ctx.defaultWeaponColor[0]);
        // A rollback reaches only the database, not the settings. Save() must therefore leave the
        // colours unstored and the shared state untouched until the overrides have gone through.
        QVERIFY(!QSettings("Marovane", "ZEVA").contains("Color1"));
    }

    // ---- the injury rule ----
    void injuryRuleSaved_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("ran");
        QTest::addColumn<int>("stored");
        // The return value tells whether anything was written. Choosing the rule already in force
        // gives false, and so do the two choices that are not a rule, without an exception.
        QTest::newRow("unchanged runs nothing") << 2 << false << 2;
        QTest::newRow("rule 6") << 6 << true << 6;
        QTest::newRow("rule 3") << 3 << true << 3;
        QTest::newRow("none chosen") << -1 << false << 2;
        QTest::newRow("no such rule") << 5 << false << 2;
    }
    void injuryRuleSaved() {
        QFETCH(int, chosen);
        QFETCH(bool, ran);
        QFETCH(int, stored);
        QCOMPARE(int(Ctx().wdRule), 2); // a new file starts with the minus-2 rule
        QCOMPARE(SaveInjuryRule(Ctx().dbConn, chosen), ran);
        QCOMPARE(count("SELECT WDRule FROM VersionInfo"), stored);
        // The rule is kept twice, in VersionInfo and in the shared state. Both must agree after a
        // save, and both must stay at 2 after a refused choice.
        QCOMPARE(int(Ctx().wdRule), stored);
    }

    // ---- full results ----
    void fullResultsLevels() {
        auto& c = Ctx().dbConn;
        testing_support::seedDrawnWeapon(0, 24); // fencer f of school f, in group f / 3
        testing_support::seedDrawnWeapon(4, 24);
        addResult(0, 0, 1, 5, 3); // same group: round 1
        addResult(0, 0, 3, 2, 5); // groups 0 and 1: round 1 (first-round pool)
        addResult(0, 0, 6, 0, 0); // groups 0 and 2: a dual round, neither won
        // Written by hand because addResult() would store the other side too. This leaves fencer 9
        // without a row of his own, the case that Read() has to skip.
        c.exec(
            "INSERT INTO Results (Weapon, FencerNumber, Opponent, Victory, Touches) VALUES (0, 0, 9, -1, 5)");
        addResult(4, 0, 1, 4, 5);
        const auto blocks = fullresults::Read(c);
        QVERIFY(!c.inTransaction());
        // One block per school and weapon, by school name then weapon.
        QCOMPARE(blocks.size(), size_t(48));
        const fullresults::Block& first = blocks[0];
        QCOMPARE(first.fullTeamName, QString("Ashgrove University"));
        QCOMPARE(first.weapon, 0);
        QCOMPARE(blocks[1].fullTeamName, first.fullTeamName);
        QCOMPARE(blocks[1].weapon, 4);
        QCOMPARE(blocks[1].weaponName, QString("Women's Foil"));
        QCOMPARE(first.fencers.size(), size_t(1));
        const fullresults::Fencer& f = first.fencers[0];
        QCOMPARE(f.fullName, QString("Last0, First0"));
        // A bout without the opponent's row is not listed.
        QCOMPARE(f.bouts.size(), size_t(3));
        auto line = [](const fullresults::Bout& b) {
            return QStringLiteral("%1|%2|%3|%4-%5").arg(b.round).arg(b.opponent, b.vorD).arg(b.ts).arg(b.tr);
        };
        const QString abbr1 = c.scalar("SELECT Abbreviation FROM Teams WHERE Team = 1").toString();
        const QString abbr3 = c.scalar("SELECT Abbreviation FROM Teams WHERE Team = 3").toString();
        const QString abbr6 = c.scalar("SELECT Abbreviation FROM Teams WHERE Team = 6").toString();
        // The round shown is one more than the stored Round, and the schedule may hold the two
        // groups in either order, hence both conditions.
        const int dualRound = count("SELECT Round + 1 FROM Schedule WHERE (Group1 = 0 AND Group2 = 2) OR "
                                    "(Group1 = 2 AND Group2 = 0)");
        QCOMPARE(line(f.bouts[0]), QStringLiteral("1|Last1, First1 (%1)|V|5-3").arg(abbr1));
        QCOMPARE(line(f.bouts[1]), QStringLiteral("1|Last3, First3 (%1)|D|2-5").arg(abbr3));
        // Neither row has a victory, so the column is blank. A D is given only when the opponent's
        // row has the victory, as in the bout before, which is why a bout needs both rows.
        QCOMPARE(line(f.bouts[2]), QStringLiteral("%1|Last6, First6 (%2)| |0-0").arg(dualRound).arg(abbr6));
    }

    // ---- initialisation ----
    void initialization_data() {
        QTest::addColumn<bool>("eraseRosters");
        QTest::newRow("rosters kept") << false;
        QTest::newRow("rosters erased") << true;
    }
    void initialization() {
        QFETCH(bool, eraseRosters);
        auto& c = Ctx().dbConn;
        testing_support::seedDrawnWeapon(0, 24);
        BuildBoutOrder(0);
        addResult(0, 0, 1, 5, 2);
        // Gives a value other than the initial one both to what must be cleared and to what must
        // be kept. Otherwise a function that did nothing, or one that reset too much, could pass.
        c.execScript("UPDATE Roster SET Excluded = -1, ExcludedButCount = -1, Injury = -1, Advanced = -1 "
                     "WHERE FencerNumber < 4;"
                     "INSERT INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, Score) "
                     "VALUES (0, 0, 0, 3, 99, '');"
                     "INSERT INTO Referees (RefNum, LName, FName) VALUES (0, 'Ref', 'One');"
                     "INSERT INTO RefAssign (Weapon, Group1, Group2, Ref1) VALUES (0, 0, 1, 0);"
                     "UPDATE StripNumbers SET StripName = 'X' WHERE Weapon = 0 AND StripSet = 0;"
                     "UPDATE Weapons SET Override = -1 WHERE Weapon = 2;"
                     "UPDATE VersionInfo SET WDRule = 3;");
        const int boutOrderRows = count("SELECT COUNT(*) FROM BoutOrder");
        // Makes sure that the later comparison of the bout order does not merely find 0 equal to
        // 0.
        QVERIFY(boutOrderRows > 0);
        InitializeResults(c, eraseRosters);
        QCOMPARE(count("SELECT COUNT(*) FROM Results"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM FinalFour"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Roster"), eraseRosters ? 0 : 24);
        QCOMPARE(
            count("SELECT COUNT(*) FROM Roster WHERE Excluded <> 0 OR ExcludedButCount <> 0 OR Injury <> 0 "
                  "OR Advanced <> 0"),
            0);
        // Clearing the marks must not disturb the draw. Fencer 2 was seeded into group 2 / 3 = 0
        // and keeps subgroup 2. Group is quoted because it is an SQL keyword.
        if (!eraseRosters)
            QCOMPARE(count("SELECT COUNT(*) FROM Roster WHERE LName = 'Last2' AND Team = 2 AND \"Group\" = 0 "
                           "AND Subgroup = 2"),
                     1);
        // What the initialisation keeps.
        QCOMPARE(count("SELECT COUNT(*) FROM Teams"), 47);
        QCOMPARE(count("SELECT COUNT(*) FROM Regions"), 5);
        QCOMPARE(count("SELECT COUNT(*) FROM Referees"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM RefAssign"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM BoutOrder"), boutOrderRows);
        QCOMPARE(c.scalar("SELECT StripName FROM StripNumbers WHERE Weapon = 0 AND StripSet = 0").toString(),
                 QString("X"));
        QCOMPARE(count("SELECT Override FROM Weapons WHERE Weapon = 2"), -1);
        QCOMPARE(count("SELECT WDRule FROM VersionInfo"), 3);
        QCOMPARE(count("SELECT COUNT(*) FROM Groups"), 9);
    }

    void aRefusedInitializationErasesNothing() {
        auto& c = Ctx().dbConn;
        testing_support::seedDrawnWeapon(0, 24);
        // One bout makes two rows, the 2 expected in Results after the refusal.
        addResult(0, 0, 1, 5, 2);
        c.execScript(
            "UPDATE Roster SET Injury = -1 WHERE FencerNumber = 5;"
            "INSERT INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, Score) "
            "VALUES (0, 0, 0, 3, 99, '');"
            "CREATE TEMP TRIGGER refuse BEFORE DELETE ON Roster BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        // Rosters have to be erased here, since the trigger fires only on deleting from Roster.
        // Whatever was deleted or reset before that point must come back with the rollback.
        QVERIFY_THROWS_EXCEPTION(db::Error, InitializeResults(c, true));
        QCOMPARE(count("SELECT COUNT(*) FROM Results"), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM FinalFour"), 1);
        QCOMPARE(count("SELECT Injury FROM Roster WHERE FencerNumber = 5"), -1);
        QVERIFY(!c.inTransaction());
    }

    void initializationWarning() {
        // The flag means the same as the second argument of InitializeResults(). Both calls need
        // the same value, or the operator is warned of less than is erased.
        QCOMPARE(InitializationWarning(false),
                 QString("All results will be erased.\r\n\r\nThis action cannot be reversed."));
        QCOMPARE(InitializationWarning(true),
                 QString("All results and rosters will be erased.\r\n\r\nThis action cannot be reversed."));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include that follows
// is required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_setup_utilities)
#include "tst_setup_utilities.moc"
