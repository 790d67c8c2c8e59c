// Group assignments, schedules, announcer sheets and day grids: where each block and line lands.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/printing/ScheduleRuns.h"

#include <QTest>
#include <map>
#include <set>

using namespace schedules;

namespace {

// The slash in the notice lets the footer check show that a pasted value has its slashes doubled.
const SheetContext Context{QStringLiteral("2025"), QStringLiteral("Notice a/b")};

using testing_support::abbreviation;
using testing_support::conn;
using testing_support::nameStrips;

// Moves the fencers of the groups out of the draw.
void undraw(int weapon, const std::set<int>& groups) {
    // 99 as group and subgroup marks a fencer as entered but not drawn. The rows stay in the
    // roster, so the sheets have to leave these fencers out themselves.
    for (int g : groups)
        conn().exec("UPDATE Roster SET \"Group\" = 99, Subgroup = 99 WHERE Weapon = ? AND \"Group\" = ?",
                    {weapon, g});
}

QString mediumName(int team) {
    return conn().scalar("SELECT MediumTeamName FROM Teams WHERE Team = ?", {team}).toString();
}

// Finds a cell by its row and column, both counted from 1. The pointer leads into the vector
// passed in, so a caller must keep that vector alive, and gets null where the sheet has no cell.
const SheetCell* cellAt(const std::vector<SheetCell>& cells, int row, int column) {
    for (const SheetCell& c : cells)
        if (c.row == row && c.column == column) return &c;
    return nullptr;
}

// Gives an empty text for a missing cell as well as for an empty one. A test that must prove there
// is no cell uses cellAt instead.
QString textAt(const std::vector<SheetCell>& cells, int row, int column) {
    const SheetCell* c = cellAt(cells, row, column);
    return c ? c->text : QString();
}

} // namespace

// The tests check the sheets as rows, columns and header strings, before any page is laid out.
// Each one starts from the championship that init() makes and seeds or alters only what it needs.
class tst_schedule_sheets : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() { m_dir = testing_support::freshChampionship(); }

    void stripSortValue_data() {
        // The value is the number the name starts with, after any blanks. Whatever follows the
        // digits is ignored, so "5A" gives 5, and a name that does not start with a number gives 0
        // and sorts to the front.
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("value");
        QTest::newRow("number") << "12" << qint64(12);
        QTest::newRow("number and letter") << "5A" << qint64(5);
        QTest::newRow("leading blanks") << "  3" << qint64(3);
        QTest::newRow("leading zeros") << "007" << qint64(7);
        QTest::newRow("letter first") << "A1" << qint64(0);
        QTest::newRow("word") << "Blue" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void stripSortValue() {
        QFETCH(QString, name);
        QFETCH(qint64, value);
        QCOMPARE(StripSortValue(name), value);
    }

    // Which block goes where: heading text, column and heading row of every block of both sheets.
    void blockLayout_data() {
        QTest::addColumn<bool>("schedule");
        QTest::addColumn<int>("undrawnFrom");    // groups from this one on are not drawn
        QTest::addColumn<QStringList>("blocks"); // "heading@column,row"
        QTest::addColumn<int>("rowCount");
        // A group takes a heading, three members and an empty row, so the headings are five rows
        // apart: 1, 6, 11, 16. The last block ends on row 16 + 3 = 19. The left blocks start in
        // column 1, the right ones in column 4.
        QTest::newRow("groups, full draw")
            << false << 8 << QStringList{"Group A@1,1", "Group B@1,6", "Group C@1,11", "Group D@1,16",
                                         "Group E@4,1", "Group F@4,6", "Group G@4,11", "Group H@4,16"}
            << 19;
        // Four groups already fill the left column, so the row count stays at 19 although the
        // right half is empty.
        QTest::newRow("groups, four drawn")
            << false << 4 << QStringList{"Group A@1,1", "Group B@1,6", "Group C@1,11", "Group D@1,16"} << 19;
        QTest::newRow("groups, five drawn")
            << false << 5
            << QStringList{"Group A@1,1", "Group B@1,6", "Group C@1,11", "Group D@1,16", "Group E@4,1"} << 19;
        // A round has four matchups and so takes six rows with its heading and gap: 1, 7, 13, 19.
        // The last line is on row 19 + 4 = 23.
        QTest::newRow("schedule") << true << 8
                                  << QStringList{"Round 1@1,1", "Round 2@1,7", "Round 3@1,13", "Round 4@1,19",
                                                 "Round 5@4,1", "Round 6@4,7", "Round 7@4,13"}
                                  << 23;
    }
    void blockLayout() {
        QFETCH(bool, schedule);
        QFETCH(int, undrawnFrom);
        QFETCH(QStringList, blocks);
        QFETCH(int, rowCount);
        testing_support::seedDrawnWeapon(0);
        // With undrawnFrom at 8 the set stays empty and the draw is complete. With 4 it holds
        // groups 4 to 7, which are E to H.
        std::set<int> undrawn;
        for (int g = undrawnFrom; g < 8; ++g)
            undrawn.insert(g);
        undraw(0, undrawn);
        const WeaponRef w{0, "Men's Saber"};
        const auto sheet =
            schedule ? ScheduleSheet(conn(), w, Context) : GroupAssignments(conn(), w, Context);
        QVERIFY(sheet);
        QStringList got;
        // Writes each block as "heading@column,row", so that one comparison covers the number,
        // order and place of all blocks.
        for (const SheetBlock& b : sheet->layout.blocks)
            got << QStringLiteral("%1@%2,%3").arg(b.heading).arg(b.column).arg(b.headingRow);
        QCOMPARE(got, blocks);
        QCOMPARE(sheet->layout.rowCount, rowCount);
        // Every block: its lines right below the heading, within its two columns, none on another's cell.
        std::set<std::pair<int, int>> taken;
        for (const SheetCell& c : sheet->layout.cells()) {
            // The insert fails when the cell is already taken, which catches two blocks writing to
            // the same place.
            QVERIFY2(taken.insert({c.row, c.column}).second, qPrintable(c.text));
            // Column 3 is the gap between the two halves and must stay without cells.
            QVERIFY(c.column == 1 || c.column == 2 || c.column == 4 || c.column == 5);
            QVERIFY(c.row >= 1 && c.row <= rowCount);
        }
        const auto cells = sheet->layout.cells();
        const SheetCell* heading = cellAt(cells, 1, 1);
        QVERIFY(heading && heading->bold && heading->bottomBorder && heading->align == CellAlign::Left);
        // The border runs on over the second column of the block, though the heading text stands
        // only in the first.
        QVERIFY(cellAt(cells, 1, 2)->bottomBorder);
        QVERIFY(!cellAt(cells, 2, 1)->bold);
    }

    void groupAssignmentLines() {
        testing_support::seedDrawnWeapon(0);
        // Blanks around the stored names must go, so the line reads "Ann Lee/Ray". The slash stays
        // single, because cell texts are not header codes.
        conn().exec(
            "UPDATE Roster SET FName = ' Ann ', LName = 'Lee/Ray ' WHERE Weapon = 0 AND FencerNumber = 4");
        const auto sheet = GroupAssignments(conn(), {0, "Men's Saber"}, Context);
        QVERIFY(sheet);
        const SheetBlock& b = sheet->layout.blocks[1]; // group B: fencers 3 to 5 in subgroup order
        QCOMPARE(int(b.lines.size()), 3);
        QCOMPARE(b.lines[0][0], abbreviation(3));
        QCOMPARE(b.lines[0][1], QStringLiteral("First3 Last3"));
        QCOMPARE(b.lines[1][1], QStringLiteral("Ann Lee/Ray"));
        QCOMPARE(sheet->text.jobName, QStringLiteral("ZEVA Groupings - Men's Saber"));
        // The header is one string in which a slash starts a code. The exact comparison fixes the
        // order of the codes as well as the text.
        QCOMPARE(sheet->text.header,
                 QStringLiteral("/c/fb1/fz\"24\"2025 ZEVA Championships/n/c/fz\"48\"Men's Saber"
                                "/n/n/c/fz\"36\"Group Assignments/n/n"));
        QVERIFY(sheet->text.footer.startsWith(
            "/c/fn\"Times New Roman\"/fz\"18\"/fi1/fb1ZEVA Fencing Championship "
            "Scoring System/n/fz\"14\"/c"));
        QVERIFY(sheet->text.footer.endsWith("Notice a//b"));
        // A slash in a pasted value prints as a slash: the header code doubles it; the job name keeps it.
        const auto slashed = GroupAssignments(conn(), {0, "Open/Men"}, {"20/25", ""});
        // Both the year and the weapon name are pasted into the header, so "20/25" must arrive as
        // "20//25" and "Open/Men" as "Open//Men".
        QVERIFY(slashed->text.header.startsWith(
            "/c/fb1/fz\"24\"20//25 ZEVA Championships/n/c/fz\"48\"Open//Men/n"));
        QCOMPARE(slashed->text.jobName, QStringLiteral("ZEVA Groupings - Open/Men"));
    }

    // The schedule orders a round's matchups by the strips' leading numbers; names without one come first.
    void scheduleStripOrder() {
        // No draw is seeded, because the schedule needs only the pairings and the strip names. The
        // first names have the values 12, 0, 3 and 5, so the sets come in the order 1, 2, 3, 0.
        // The second names all give 0, and there "w", the first by name, must lead.
        nameStrips(0, {"12", "Blue", "3", "5A"}, {"x", "y", "z", "w"});
        const auto sheet = ScheduleSheet(conn(), {0, "Men's Saber"}, Context);
        QVERIFY(sheet);
        const SheetBlock& round2 = sheet->layout.blocks[1];
        QCOMPARE(round2.heading, QStringLiteral("Round 2"));
        QStringList got;
        for (const auto& line : round2.lines)
            got << line[0] + "|" + line[1];
        // Round 2 pairs A-E on strip set 0, F-H on 1, G-D on 2, C-B on 3.
        QCOMPARE(got, (QStringList{"Strip Blue. | Group F vs. Group H", "Strip 3. | Group G vs. Group D",
                                   "Strip 5A. | Group C vs. Group B", "Strip 12. | Group A vs. Group E"}));
        // Rounds 5 to 7 use the second names; the first round's rows of a group with itself never appear.
        QCOMPARE(sheet->layout.blocks[4].lines[0][0], QStringLiteral("Strip w. "));
        // Eight groups make four matchups in a round. More lines would mean that rows pairing a
        // group with itself had slipped in.
        QCOMPARE(int(sheet->layout.blocks[0].lines.size()), 4);
        QCOMPARE(sheet->text.jobName, QStringLiteral("ZEVA Schedule - Men's Saber"));
        QVERIFY(sheet->text.header.endsWith("/n/n/c/fz\"36\"Schedule/n/n"));
        QVERIFY(sheet->text.footer.startsWith(
            "/c/fn\"Times New Roman\"/fz\"12\"/fb1Strip numbers may be changed by the bout committee. Please "
            "listen for announcements./n/n/c/fn\"Times New Roman\"/fz\"18\"/fi1ZEVA Fencing Championship "
            "Scoring System/n/fz\"14\"/c"));
    }

    void announcerSheet() {
        testing_support::seedDrawnWeapon(0);
        // A joint school name with a slash is treated differently by weapon. The men's sheet
        // prints only the part before the slash and the women's sheet prints it whole.
        conn().exec("UPDATE Teams SET MediumTeamName = 'Velmorin/Quessan' WHERE Team = 1");
        // An injured fencer and one who is excluded are both left off the announcer's list, though
        // they keep their place in the draw.
        conn().exec("UPDATE Roster SET Injury = -1 WHERE Weapon = 0 AND FencerNumber = 2");
        conn().exec("UPDATE Roster SET ExcludedButCount = -1 WHERE Weapon = 0 AND FencerNumber = 3");
        const auto sheet = AnnouncerSheetFor(conn(), {0, "Men's Saber"}, 1, Context);
        QVERIFY(sheet);
        const auto& cells = sheet->cells;
        // Column 2 holds the round and strip headings and the schools, column 3 the names. The
        // round is on row 1, its first strip on row 3 and the first fencer on row 4.
        QCOMPARE(textAt(cells, 1, 2), QStringLiteral("ROUND 1"));
        QVERIFY(cellAt(cells, 1, 2)->bold);
        QCOMPARE(cellAt(cells, 1, 2)->pointSize, 14.0);
        QCOMPARE(textAt(cells, 3, 2), QStringLiteral("STRIP 1"));
        QVERIFY(cellAt(cells, 3, 2)->underline);
        // Strip 1 of round 1 is the pool of groups A and B: fencers 0 to 5 less the two left out, by school.
        std::map<QString, QString> expected;
        // The map sorts by the school name in capitals, which is the order the sheet must show.
        // Fencer n belongs to team n here, so the fencer number also finds the school.
        for (int f : {0, 1, 4, 5})
            expected[f == 1 ? "VELMORIN" : mediumName(f).toUpper()] = QStringLiteral("First%1 Last%1").arg(f);
        int row = 4;
        for (const auto& [school, name] : expected) {
            QCOMPARE(textAt(cells, row, 2), "  " + school);
            QCOMPARE(textAt(cells, row, 3), name);
            ++row;
        }
        // The row after the last fencer must have no cell at all. Four fencers fill rows 4 to 7,
        // row 8 is free and "STRIP 2" stands on row 9.
        QVERIFY(!cellAt(cells, row, 2));
        QCOMPARE(textAt(cells, row + 1, 2), QStringLiteral("STRIP 2"));
        // The break rows include the first round on row 1, so there is one entry per round and not
        // just one between rounds.
        QCOMPARE(sheet->pageBreakRows.front(), 1);
        QCOMPARE(int(sheet->pageBreakRows.size()), 4);
        for (int r : sheet->pageBreakRows)
            QVERIFY(textAt(cells, r, 2).startsWith("ROUND "));
        QCOMPARE(sheet->text.jobName, QStringLiteral("ZEVA Announcer Day 1 - Men's Saber"));
        QVERIFY(sheet->text.header.endsWith("Men's Saber/n/c/fz\"28\"Strip Assignments/n/n"));

        // A women's weapon keeps the joint name; day 2 starts with round 5.
        testing_support::seedDrawnWeapon(3);
        const auto women = AnnouncerSheetFor(conn(), {3, "Women's Saber"}, 2, Context);
        QVERIFY(women);
        QCOMPARE(textAt(women->cells, 1, 2), QStringLiteral("ROUND 5"));
        bool joint = false;
        for (const SheetCell& c : women->cells)
            joint |= c.text == "  VELMORIN/QUESSAN";
        QVERIFY(joint);
        // The row count must equal the row of the last cell, which also relies on the cells being
        // stored from top to bottom.
        QCOMPARE(women->rowCount, women->cells.back().row);
    }

    // Strips whose names carry no number are still told apart, and a new round names its first strip.
    void announcerStripsWithoutNumbers() {
        testing_support::seedDrawnWeapon(0);
        // All four names have the sort value 0. If strips were told apart by that value alone,
        // they would merge under one heading.
        nameStrips(0, {"Red", "Blue", "Gold", "Green"});
        const auto sheet = AnnouncerSheetFor(conn(), {0, "Men's Saber"}, 1, Context);
        QVERIFY(sheet);
        QStringList headings;
        for (const SheetCell& c : sheet->cells)
            if (c.text.startsWith("ROUND") || c.text.startsWith("STRIP")) headings << c.text;
        // With equal numbers the names decide, so the strips come in alphabetical order and not in
        // the order of their sets.
        const QStringList round{"STRIP Blue", "STRIP Gold", "STRIP Green", "STRIP Red"};
        // Every round ends on Red and the next starts on Blue. The full list shows that no heading
        // is dropped or repeated where one round gives way to the next.
        QCOMPARE(headings, QStringList{"ROUND 1"} + round + QStringList{"ROUND 2"} + round +
                               QStringList{"ROUND 3"} + round + QStringList{"ROUND 4"} + round);
    }

    void weaponWithoutDrawGetsNoSheet() {
        testing_support::seedDrawnWeapon(0);
        // The foil has an entered fencer but no draw, which is the case in which a sheet must be
        // reported and not printed empty.
        conn().exec("INSERT INTO Roster (Weapon, FencerNumber, Team, LName, FName, \"Group\", Subgroup) "
                    "VALUES (1, 0, 0, 'Undrawn', 'Una', 99, 99)");
        const std::vector<WeaponRef> weapons{{1, "Men's Foil"}, {0, "Men's Saber"}};
        // Choice 0 asks for group assignments and schedules. The foil is first in the list, yet
        // the saber's two sheets lead and the foil's schedule comes last.
        const ScheduleRun both = AssignmentRun(conn(), 0, weapons, Context);
        QCOMPARE(int(both.jobs.size()), 3); // the foil's schedule needs no draw
        QCOMPARE(std::get<AssignmentSheet>(both.jobs[0]).weapon.weapon, 0);
        QCOMPARE(std::get<AssignmentSheet>(both.jobs[0]).kind, AssignmentSheet::Groupings);
        QCOMPARE(std::get<AssignmentSheet>(both.jobs[1]).kind, AssignmentSheet::Schedule);
        QCOMPARE(std::get<AssignmentSheet>(both.jobs[2]).weapon.weapon, 1);
        QCOMPARE(both.notPrinted, QStringList{"Group Assignments - Men's Foil"});
        // Choice 4 asks for the announcer sheets of day 2. Only the saber gets one, and the foil
        // is named among the sheets that were not printed.
        const ScheduleRun day2 = AssignmentRun(conn(), 4, weapons, Context);
        QCOMPARE(int(day2.jobs.size()), 1);
        QCOMPARE(std::get<AnnouncerSheet>(day2.jobs[0]).day, 2);
        QCOMPARE(day2.notPrinted, QStringList{"Announcer - Day 2 - Men's Foil"});
        const ScheduleRun grids = DayGridRun(conn(), 0, weapons, Context);
        QCOMPARE(int(grids.jobs.size()), 1);
        QCOMPARE(grids.notPrinted, QStringList{"Complete - Day 1 - Men's Foil"});
        QVERIFY(NotPrintedMessage(grids.notPrinted).contains("Complete - Day 1 - Men's Foil"));
        // With nothing left out the message is empty, so a caller can tell from the text whether
        // there is anything to show.
        QVERIFY(NotPrintedMessage({}).isEmpty());
    }

    void dayGridCompleteDraw_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<QList<int>>("headingRows");
        QTest::addColumn<int>("rowCount");
        // A round takes its heading, six rows of fencers and two empty rows, so the headings are
        // nine rows apart: 2, 11, 20, 29. The last fencer is on row 29 + 6 = 35, and the row count
        // is one more.
        QTest::newRow("day 1") << 1 << QList<int>{2, 11, 20, 29} << 36;
        QTest::newRow("day 2") << 2 << QList<int>{2, 11, 20} << 27;
    }
    void dayGridCompleteDraw() {
        QFETCH(int, day);
        QFETCH(QList<int>, headingRows);
        QFETCH(int, rowCount);
        testing_support::seedDrawnWeapon(0);
        // The first names sort as Blue (0), 3, 5A, 12 and the second as 5 to 8, which is the
        // reverse of the set order on both days. A grid that kept the order of the sets would
        // fail.
        nameStrips(0, {"12", "5A", "3", "Blue"}, {"8", "7", "6", "5"});
        const auto grid = DayStripGrid(conn(), {0, "Men's Saber"}, day, Context);
        QVERIFY(grid);
        QCOMPARE(QList<int>(grid->roundHeadingRows.begin(), grid->roundHeadingRows.end()), headingRows);
        QCOMPARE(grid->rowCount, rowCount);
        const QStringList strips = day == 1 ? QStringList{"STRIP Blue", "STRIP 3", "STRIP 5A", "STRIP 12"}
                                            : QStringList{"STRIP 5", "STRIP 6", "STRIP 7", "STRIP 8"};
        // Strip k owns columns 2k - 1 for the abbreviation and 2k for the name, so strip 3 has
        // columns 5 and 6. The strip heading stands over the name column.
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(textAt(grid->cells, 1, 2 * k), strips[k - 1]);
            QVERIFY(cellAt(grid->cells, 1, 2 * k)->bold);
        }
        const SheetCell* round = cellAt(grid->cells, 2, 1);
        QCOMPARE(round->text, day == 1 ? QStringLiteral("ROUND 1") : QStringLiteral("ROUND 5"));
        QVERIFY(round->bold && round->underline && round->pointSize == 10.0);
        // Every strip of every round holds six fencers under its heading.
        for (int top : headingRows)
            for (int k = 1; k <= 4; ++k)
                for (int r = top + 1; r <= top + 6; ++r) {
                    // Two groups of three share a strip, which makes six rows. Both columns are
                    // checked, so a name without its school is caught.
                    QVERIFY(!textAt(grid->cells, r, 2 * k - 1).isEmpty());
                    QVERIFY(textAt(grid->cells, r, 2 * k).startsWith("Last"));
                }
        QCOMPARE(grid->text.jobName, QStringLiteral("ZEVA Ref Assign Day %1 - Men's Saber").arg(day));
        QCOMPARE(grid->text.header,
                 QStringLiteral("/c/fn\"Times New Roman\"/fb1/fz\"16\"2025 ZEVA Championships"
                                "/n/c/fz\"12\"Strip Assignments/n/cMen's Saber/n/n"));
        // The grid is a landscape sheet fitted to one page, and the layout takes both settings
        // from these flags.
        QVERIFY(grid->landscape && grid->fitToPage);
    }

    void dayGridMatchupOrder() {
        testing_support::seedDrawnWeapon(0);
        const auto grid = DayStripGrid(conn(), {0, "Men's Saber"}, 1, Context);
        QVERIFY(grid);
        // Round 2 (stored 1), strip 1: group A (fencers 0 to 2) before group E (12 to 14).
        const int top = grid->roundHeadingRows[1];
        QStringList names;
        for (int r = top + 1; r <= top + 6; ++r)
            names << textAt(grid->cells, r, 2);
        // One map per group, since the groups must not be mixed on the strip. The key is the
        // abbreviation followed by the fencer number, so fencers sort by school and two with the
        // same abbreviation do not overwrite each other.
        std::map<QString, QString> a, e;
        for (int f = 0; f < 3; ++f) {
            a[abbreviation(f) + QString::number(f)] = QStringLiteral("Last%1, First%1").arg(f);
            e[abbreviation(12 + f) + QString::number(12 + f)] = QStringLiteral("Last%1, First%1").arg(12 + f);
        }
        QStringList expected;
        for (const auto& [key, name] : a)
            expected << name;
        for (const auto& [key, name] : e)
            expected << name;
        QCOMPARE(names, expected);
    }

    // An incomplete draw: strips of a round hold different numbers of fencers, and a round may start on
    // the strip the round before ended on.
    void dayGridIncompleteDraw_data() {
        // Lists the groups that stay in the draw. The test takes the other groups out, so the
        // strips of a round hold two groups, one group or none.
        QTest::addColumn<QList<int>>("drawnGroups");
        QTest::newRow("groups A to C") << QList<int>{0, 1, 2};
        QTest::newRow("group D only") << QList<int>{3};
        QTest::newRow("groups A, D, G") << QList<int>{0, 3, 6};
    }
    void dayGridIncompleteDraw() {
        QFETCH(QList<int>, drawnGroups);
        testing_support::seedDrawnWeapon(0);
        std::set<int> undrawn;
        for (int g = 0; g < 8; ++g)
            if (!drawnGroups.contains(g)) undrawn.insert(g);
        undraw(0, undrawn);
        const auto grid = DayStripGrid(conn(), {0, "Men's Saber"}, 1, Context);
        QVERIFY(grid);
        // All four rounds keep their heading even when only one group is drawn.
        QCOMPARE(int(grid->roundHeadingRows.size()), 4);
        std::set<std::pair<int, int>> taken;
        std::map<QString, int> columnOfStrip;
        for (const SheetCell& c : grid->cells) {
            // Four strips of two columns each give columns 1 to 8. A strip counted twice would
            // push cells beyond them.
            QVERIFY2(c.column >= 1 && c.column <= 8, qPrintable(c.text));
            QVERIFY2(taken.insert({c.row, c.column}).second, qPrintable(c.text));
            QVERIFY(c.row >= 1 && c.row <= grid->rowCount);
        }
        // Each round starts two rows below the last fencer of the round before.
        for (size_t i = 1; i < grid->roundHeadingRows.size(); ++i) {
            const int heading = grid->roundHeadingRows[i];
            // Finds the lowest used row between two round headings. This depends on the fullest
            // strip of the round, not on the last one written.
            int lastOfBefore = 0;
            for (const SheetCell& c : grid->cells)
                if (c.row > grid->roundHeadingRows[i - 1] && c.row < heading)
                    lastOfBefore = std::max(lastOfBefore, c.row);
            // Two empty rows follow the last fencer. In a full draw the first round ends on row 8
            // and the next heading is on row 11.
            QCOMPARE(heading, lastOfBefore + 3);
        }
        // A fencer stands in the column of his matchup's strip.
        std::map<int, int> columnOfSet;
        // The strips keep the fixture's default names here, which are the set number plus one.
        // "STRIP 3" without its first six characters is 3, so it stands for set 2. A strip without
        // a heading is left out of the map.
        for (int k = 1; k <= 4; ++k) {
            const QString heading = textAt(grid->cells, 1, 2 * k);
            if (!heading.isEmpty()) columnOfSet[heading.mid(6).toInt() - 1] = 2 * k;
        }
        for (size_t i = 0; i < grid->roundHeadingRows.size(); ++i) {
            const int round = int(i);
            const int top = grid->roundHeadingRows[i];
            for (const SheetCell& c : grid->cells) {
                // Passes over the rows up to the round heading and the odd columns, which hold the
                // abbreviations, so only fencer names remain.
                if (c.row <= top || c.column % 2 != 0) continue;
                if (i + 1 < grid->roundHeadingRows.size() && c.row >= grid->roundHeadingRows[i + 1]) continue;
                // Reads the fencer number back from the name: "Last12, First12" is cut at the
                // comma to "Last12", and without its first four letters that is 12.
                const int fencer = c.text.section(',', 0, 0).mid(4).toInt();
                // Fencer 12 is in group 12 / 3 = 4. The query finds the strip set of that group's
                // matchup in the round, counted from 0, and leaves out rows that pair a group with
                // itself.
                const int set =
                    conn()
                        .scalar("SELECT Stripset FROM Schedule WHERE Round = ? AND Group1 <> Group2 "
                                "AND (Group1 = ? OR Group2 = ?)",
                                {round, fencer / 3, fencer / 3})
                        .toInt();
                // A set that is not in the map reads as column 0, which no cell can have, so a
                // fencer on a strip without a heading fails here.
                QCOMPARE(c.column, columnOfSet[set]);
            }
        }
    }
};

// These tests look only at cells and strings and draw nothing, so an application object without a
// GUI is enough.
QTEST_GUILESS_MAIN(tst_schedule_sheets)
#include "tst_schedule_sheets.moc"
