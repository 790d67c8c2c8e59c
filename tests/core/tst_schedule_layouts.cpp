// The page layouts of the schedule printouts: what each page says, in which order and where, the page
// breaks and the orientation; and each kind printed to PDF and read back.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/printing/ScheduleLayouts.h"
#include "core/setup/BoutOrder.h"

#include <QRegularExpression>
#include <QTest>
#include <functional>

using namespace schedules;

using testing_support::pdfInfo;
using testing_support::pdfText;

namespace {

// The year opens the first text of the assignment, announcer and grid pages ("2025 ZEVA
// Championships"). The notice is the last text on the group assignments and announcer pages, so
// changing either string here also means changing the literals compared below.
const SheetContext Context{QStringLiteral("2025"), QStringLiteral("Notice a/b")};
const WeaponRef MenSaber{0, QStringLiteral("Men's Saber")};
const WeaponRef WomenSaber{3, QStringLiteral("Women's Saber")};
// The tests compare this note as one whole text box and, after printing, as part of one extracted
// line. A layout that wrapped it over two lines would fail the PDF test.
const QString StripNote =
    QStringLiteral("Strip numbers may be changed by the bout committee. Please listen for announcements.");

using testing_support::conn;
using testing_support::nameStrips;

// A drawn weapon with its bout order; strip set 0 is named "3/4" on day 1.
void drawnWeapon(int weapon, int schools = 24) {
    // The order counts: the draw is seeded first, the bout order is built from it, and the strips
    // are named last. The two lists are the day 1 and day 2 names by strip set, so set 2 is "Blue"
    // on day 1 and "6" on day 2. Neither list is in the expected print order, so a layout that
    // merely kept set order would fail.
    testing_support::seedDrawnWeapon(weapon, schools);
    BuildBoutOrder(weapon);
    nameStrips(weapon, {"3/4", "12", "Blue", "5A"}, {"8", "7", "6", "5"});
}

// Copies the text boxes in the order of the page's items. competitorPages depends on that order
// when it checks that the boxes run from top to bottom.
std::vector<print::TextBox> boxes(const print::Page& page) {
    std::vector<print::TextBox> out;
    for (const print::Item& item : page.items)
        if (const auto* t = std::get_if<print::TextBox>(&item)) out.push_back(*t);
    return out;
}

std::vector<print::Line> lines(const print::Page& page) {
    std::vector<print::Line> out;
    for (const print::Item& item : page.items)
        if (const auto* l = std::get_if<print::Line>(&item)) out.push_back(*l);
    return out;
}

int images(const print::Page& page) {
    int n = 0;
    for (const print::Item& item : page.items)
        n += std::holds_alternative<print::Image>(item) ? 1 : 0;
    return n;
}

// The first text box of the page with exactly this text.
std::optional<print::TextBox> box(const print::Page& page, const QString& text) {
    // The match is exact and case-sensitive, so "Round 1" does not find "ROUND 1". If a text
    // occurs more than once, the earliest item wins; if it is absent, the result is empty and must
    // be tested before it is dereferenced.
    for (const print::TextBox& t : boxes(page))
        if (t.text == text) return t;
    return std::nullopt;
}

// Checks that each text box, rectangle and line lies within the area, with 30 units of slack on
// each side. Images are not measured: no branch sets r for them, so it stays null and is skipped.
bool inside(const print::Page& page, const QRect& area) {
    for (const print::Item& item : page.items) {
        QRect r;
        if (const auto* t = std::get_if<print::TextBox>(&item)) r = t->rect;
        if (const auto* x = std::get_if<print::Rect>(&item)) r = x->rect;
        // QRect counts both corner points as inside, so a horizontal line from (10,50) to (90,50)
        // becomes a rectangle of height 1 and is not skipped as null. normalized() handles a line
        // drawn from right to left or from bottom to top.
        if (const auto* l = std::get_if<print::Line>(&item)) r = QRect(l->from, l->to).normalized();
        if (!r.isNull() && !area.adjusted(-30, -30, 30, 30).contains(r)) return false;
    }
    return true;
}

// The lines of the PDF text with their runs of blanks made single.
QStringList simplifiedLines(const QString& text) {
    // Text from side-by-side columns comes back on one line with padding between. Collapsing the
    // padding lets a row be matched as "Group A Group E" whatever the column distance. Blank lines
    // stay in the list as empty strings.
    QStringList out;
    for (const QString& l : text.split('\n'))
        out << l.simplified();
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for its namesake. Most tests follow one path: seed the database, read a schedule's data through
// conn(), lay it out as a print::Document, then check its pages without printing. pdfReadsBack
// goes on to write the PDF and extract its text. m_dir owns the temporary championship directory,
// which is replaced before each run, so database changes in one test do not reach the next.
class tst_schedule_layouts : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // Each day's rounds and the strip headings of its first round, as the fixture names them.
    static void daysRoundsAndStrips() {
        // Shared by the announcer and day grid tests. The column names and types must match their
        // QFETCH calls exactly, because Qt looks the values up by name at run time.
        QTest::addColumn<int>("day");
        QTest::addColumn<QStringList>("rounds");
        QTest::addColumn<QStringList>("strips");
        // The strips are expected by their leading number, with the name that has none first:
        // Blue, 3, 5, 12. A plain text sort would put "STRIP 12" first instead.
        QTest::newRow("day 1") << 1 << QStringList{"ROUND 1", "ROUND 2", "ROUND 3", "ROUND 4"}
                               << QStringList{"STRIP Blue", "STRIP 3/4", "STRIP 5A", "STRIP 12"};
        // Day 2 holds the three remaining rounds of seven. Its strips were named 8, 7, 6, 5 by
        // set, so the ascending order here shows that the headings are sorted.
        QTest::newRow("day 2") << 2 << QStringList{"ROUND 5", "ROUND 6", "ROUND 7"}
                               << QStringList{"STRIP 5", "STRIP 6", "STRIP 7", "STRIP 8"};
    }

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    // Qt calls this before each test function and again before each data row, so both day rows
    // start from a newly made championship. initTestCase runs only once, ahead of them all.
    void init() { m_dir = testing_support::freshChampionship(); }

    // ---- group assignments and schedule ----

    void groupAssignmentsPage() {
        drawnWeapon(0);
        const print::Document doc = LayoutAssignmentSheet(*GroupAssignments(conn(), MenSaber, Context));
        QCOMPARE(doc.jobName, QStringLiteral("ZEVA Groupings - Men's Saber"));
        QCOMPARE(doc.setup.orientation, QPageLayout::Portrait);
        QCOMPARE(int(doc.pages.size()), 1);
        const print::Page& page = doc.pages[0];
        const QStringList texts = page.texts();
        // texts() is compared by position, so this fixes the order of the header as well as its
        // wording; the footer is checked the same way from the end of the list.
        QCOMPARE(texts.mid(0, 3),
                 (QStringList{"2025 ZEVA Championships", "Men's Saber", "Group Assignments"}));
        QCOMPARE(texts.mid(texts.size() - 2),
                 (QStringList{"ZEVA Fencing Championship Scoring System", "Notice a/b"}));
        QVERIFY(inside(page, doc.setup.printable()));

        // Groups A to D down the left, E to H down the right from the same first row.
        const QString letters = "ABCDEFGH";
        const auto groupA = box(page, "Group A");
        // The left column holds indexes 0 to 3 and the right column 4 to 7. Each right-hand
        // heading must share its row with the one four letters earlier: E (4) with A (0), H (7)
        // with D (3). It must also start beyond the right edge of a name in the left column.
        for (int g = 0; g < 8; ++g) {
            const auto heading = box(page, QStringLiteral("Group %1").arg(letters[g]));
            QVERIFY(heading);
            QVERIFY(heading->font.bold);
            if (g < 4) {
                QCOMPARE(heading->rect.left(), groupA->rect.left());
            } else {
                QCOMPARE(heading->rect.top(),
                         box(page, QStringLiteral("Group %1").arg(letters[g - 4]))->rect.top());
                QVERIFY(heading->rect.left() > box(page, "First2 Last2")->rect.right());
            }
            // The members below the heading, one a row, in subgroup order.
            int above = heading->rect.bottom();
            // Fencers are numbered three to a group, so group C (g = 2) at s = 1 is "First7
            // Last7"; arg() fills both %1 places. Moving "above" to the top of the last name found
            // forces each member onto a lower row than the one before.
            for (int s = 0; s < 3; ++s) {
                const auto name = box(page, QStringLiteral("First%1 Last%1").arg(3 * g + s));
                QVERIFY(name);
                QVERIFY(name->rect.top() > above);
                above = name->rect.top();
                QCOMPARE(name->align, print::Align::Left);
            }
        }
        const auto abbreviation =
            box(page, conn().scalar("SELECT Abbreviation FROM Teams WHERE Team = 0").toString());
        QVERIFY(abbreviation);
        QCOMPARE(abbreviation->align, print::Align::Right);
        // The abbreviation is right-aligned and the name left-aligned, so the two meet at a common
        // edge. The 40 units allow a small overlap of their boxes.
        QVERIFY(abbreviation->rect.right() <= box(page, "First0 Last0")->rect.left() + 40);

        // A thin line under each heading and the name column beside it, on the heading's row.
        const auto headingA = box(page, "Group A");
        int from = INT_MAX, to = INT_MIN, count = 0;
        // Collects the lines on group A's heading row that end left of group E. QRect::bottom() is
        // top + height - 1, so with top 100 and height 20 it is 119, while a line on the lower
        // edge lies at 120; the + 1 keeps that line in.
        for (const print::Line& l : lines(page))
            if (l.from.y() >= headingA->rect.top() && l.from.y() <= headingA->rect.bottom() + 1 &&
                l.to.x() < box(page, "Group E")->rect.left()) {
                from = std::min(from, l.from.x());
                to = std::max(to, l.to.x());
                ++count;
            }
        // Two lines belong to one group, and together they must reach from the heading's left edge
        // to the name's right edge. Eight groups then give the 16 lines expected of the whole
        // page.
        QCOMPARE(count, 2);
        QVERIFY(from <= headingA->rect.left());
        QVERIFY(to >= box(page, "First0 Last0")->rect.right());
        QCOMPARE(int(lines(page).size()), 16);
    }

    // A round's matchups go down by the strips' numbers; the strip names print as typed.
    void schedulePage() {
        drawnWeapon(0);
        const print::Document doc = LayoutAssignmentSheet(*ScheduleSheet(conn(), MenSaber, Context));
        QCOMPARE(doc.jobName, QStringLiteral("ZEVA Schedule - Men's Saber"));
        QCOMPARE(int(doc.pages.size()), 1);
        const print::Page& page = doc.pages[0];
        QVERIFY(page.texts().contains("Schedule"));
        QVERIFY(page.texts().contains(StripNote));
        QVERIFY(inside(page, doc.setup.printable()));
        const auto round1 = box(page, "Round 1");
        // Rounds 1 to 4 share the left edge of round 1, and rounds 5 to 7 stand to its right. Only
        // round 5 is tied to a row, that of round 1, since it opens the second column.
        for (int r = 1; r <= 7; ++r) {
            const auto heading = box(page, QStringLiteral("Round %1").arg(r));
            QVERIFY(heading);
            if (r <= 4) QCOMPARE(heading->rect.left(), round1->rect.left());
            if (r == 5) QCOMPARE(heading->rect.top(), round1->rect.top());
            if (r > 4) QVERIFY(heading->rect.left() > round1->rect.right());
        }
        // Round 2 pairs A-E on strip set 0, F-H on 1, G-D on 2, C-B on 3.
        const int top = box(page, "Round 2")->rect.top();
        const int bottom = box(page, "Round 3")->rect.top();
        // These are the four matchups in order of strip number, not of set: set 2 is Blue, set 0
        // is 3/4, set 3 is 5A and set 1 is 12. The bar is not printed; the test puts it between
        // the strip box, which ends in a blank, and the matchup box, which starts with one.
        const QStringList expected{"Strip Blue. | Group G vs. Group D", "Strip 3/4. | Group A vs. Group E",
                                   "Strip 5A. | Group C vs. Group B", "Strip 12. | Group F vs. Group H"};
        std::vector<std::pair<int, QString>> got;
        // Keeps the strip boxes between the headings of rounds 2 and 3. The limit on the left edge
        // is needed because rounds 5 to 7 may have strips at the same heights in the right column.
        // Each strip is then paired with the matchup that has the same top and lies to its right
        // within the column.
        for (const print::TextBox& t : boxes(page))
            if (t.text.startsWith("Strip ") && t.rect.top() > top && t.rect.top() < bottom &&
                t.rect.left() < round1->rect.right() + 2000) {
                QVERIFY2(!t.clip, qPrintable(t.text)); // a long strip name is never cut
                for (const print::TextBox& m : boxes(page))
                    if (m.rect.top() == t.rect.top() && m.text.startsWith(" Group") &&
                        m.rect.left() > t.rect.left() && m.rect.left() < round1->rect.right() + 4000)
                        got.emplace_back(t.rect.top(), t.text + "|" + m.text);
            }
        // Pairs sort by their top coordinate first, so the comparison follows the order seen on
        // paper and does not depend on the order in which the layout added the boxes.
        std::sort(got.begin(), got.end());
        QStringList order;
        for (const auto& [y, text] : got)
            order << text;
        QCOMPARE(order, expected);
    }

    // ---- announcer sheets ----

    void announcerPages_data() { daysRoundsAndStrips(); }
    void announcerPages() {
        QFETCH(int, day);
        QFETCH(QStringList, rounds);
        QFETCH(QStringList, strips);
        drawnWeapon(0);
        // The injury must be stored before the sheet is read below. Fencer 7 is then expected to
        // be missing from each page of the day.
        conn().exec("UPDATE Roster SET Injury = -1 WHERE Weapon = 0 AND FencerNumber = 7");
        const auto sheet = AnnouncerSheetFor(conn(), MenSaber, day, Context);
        const print::Document doc = LayoutAnnouncerSheet(*sheet);
        QCOMPARE(doc.jobName, QStringLiteral("ZEVA Announcer Day %1 - Men's Saber").arg(day));
        QCOMPARE(doc.setup.orientation, QPageLayout::Portrait);
        // Each round its own page, under the header and over the footer of every page.
        QCOMPARE(int(doc.pages.size()), int(rounds.size()));
        for (int p = 0; p < int(doc.pages.size()); ++p) {
            const print::Page& page = doc.pages[size_t(p)];
            const QStringList texts = page.texts();
            QCOMPARE(texts.mid(0, 4),
                     (QStringList{"2025 ZEVA Championships", "Men's Saber", "Strip Assignments", rounds[p]}));
            QVERIFY(texts.contains(StripNote));
            QVERIFY(texts.last() == "Notice a/b");
            QVERIFY(!texts.contains("First7 Last7"));
            // QStringList::contains compares whole entries, so this requires a page to show its
            // own round heading and none of the day's others.
            for (const QString& other : rounds)
                QCOMPARE(texts.contains(other), other == rounds[p]);
            QVERIFY(box(page, rounds[p])->font.bold);
            QCOMPARE(box(page, rounds[p])->font.pointSize, 14.0);
            // The strips in their order, each underlined, each before its fencers.
            QStringList got;
            // The test is case-sensitive, which keeps out the note that begins "Strip numbers".
            // Each round must show the same four strips in the same order.
            for (const QString& t : texts)
                if (t.startsWith("STRIP ")) got << t;
            QCOMPARE(got, strips);
            QVERIFY(box(page, strips[0])->font.underline);
            QVERIFY(inside(page, doc.setup.printable()));
        }
    }

    // ---- day strip-assignment grid ----

    void dayGridPage_data() { daysRoundsAndStrips(); }
    void dayGridPage() {
        QFETCH(int, day);
        QFETCH(QStringList, rounds);
        QFETCH(QStringList, strips);
        drawnWeapon(0);
        const auto grid = DayStripGrid(conn(), MenSaber, day, Context);
        const print::Document doc = LayoutDayGrid(*grid);
        QCOMPARE(doc.jobName, QStringLiteral("ZEVA Ref Assign Day %1 - Men's Saber").arg(day));
        QCOMPARE(doc.setup.orientation, QPageLayout::Landscape);
        QCOMPARE(int(doc.pages.size()), 1);
        const print::Page& page = doc.pages[0];
        QVERIFY(inside(page, doc.setup.printable()));
        // The grid puts the title before the weapon, the reverse of the announcer sheet's header.
        QCOMPARE(page.texts().mid(0, 3),
                 (QStringList{"2025 ZEVA Championships", "Strip Assignments", "Men's Saber"}));
        QVERIFY(page.texts().contains(StripNote));
        // The strips side by side across the first row, the rounds one below the other.
        for (int k = 1; k < 4; ++k) {
            // Comparing each heading with its left neighbour's right edge proves both the
            // left-to-right order and that the headings do not overlap.
            QCOMPARE(box(page, strips[k])->rect.top(), box(page, strips[0])->rect.top());
            QVERIFY(box(page, strips[k])->rect.left() > box(page, strips[k - 1])->rect.right());
        }
        for (int r = 0; r < rounds.size(); ++r) {
            const auto heading = box(page, rounds[r]);
            QVERIFY(heading && heading->font.bold && heading->font.underline);
            if (r > 0) QVERIFY(heading->rect.top() > box(page, rounds[r - 1])->rect.bottom());
            // It spans the abbreviation and the name column, so it is never cut.
            QVERIFY(heading->rect.right() > box(page, strips[0])->rect.left());
        }
        QVERIFY(box(page, strips[0])->rect.top() < box(page, rounds[0])->rect.top());
    }

    // An incomplete draw: no two texts of the grid cover each other.
    void dayGridIncompleteDraw() {
        drawnWeapon(0);
        // Takes the members out of three of the eight groups after the bout order was built, so
        // the grid has to lay out matchups whose fencers are gone.
        conn().exec(
            "UPDATE Roster SET \"Group\" = 99, Subgroup = 99 WHERE Weapon = 0 AND \"Group\" IN (1, 4, 5)");
        const print::Document doc = LayoutDayGrid(*DayStripGrid(conn(), MenSaber, 1, Context));
        QCOMPARE(int(doc.pages.size()), 1);
        std::vector<print::TextBox> grid;
        for (const print::TextBox& t : boxes(doc.pages[0]))
            if (t.font.family == "Arial") grid.push_back(t);
        // Guards the pair check below: if the grid's font changed, the list would be empty and the
        // loop would pass without comparing anything.
        QVERIFY(grid.size() > 20);
        // Compares each pair once. Both boxes shrink by 2 units on each side, so an overlap of up
        // to 4 units is accepted: spans 0-99 and 96-195 become 2-97 and 98-193, which do not
        // intersect.
        for (size_t i = 0; i < grid.size(); ++i)
            for (size_t j = i + 1; j < grid.size(); ++j)
                QVERIFY2(!grid[i].rect.adjusted(2, 2, -2, -2).intersects(grid[j].rect.adjusted(2, 2, -2, -2)),
                         qPrintable(grid[i].text + " / " + grid[j].text));
        QVERIFY(inside(doc.pages[0], doc.setup.printable()));
    }

    // ---- competitor schedules ----

    // One page per fencer: the fencer, the group mates, then per round the strip line and the
    // opponents in bout order, top to bottom; the notes at the foot; the logo in place of the title.
    void competitorPages() {
        drawnWeapon(0);
        // The empty selection gives a page for each of the 24 fencers. The later tests pass two
        // values instead: {0, AllMembers} narrows the result by the first and {AllMembers, 4} by
        // the second.
        const CompetitorSchedules s = CompetitorSchedulesFor(conn(), {0}, {}, "2025");
        QCOMPARE(int(s.pages.size()), 24);
        const print::Document doc = LayoutCompetitorSchedules(s, QImage());
        QCOMPARE(doc.jobName, QStringLiteral("ZEVA Competitor Schedules"));
        QCOMPARE(doc.setup.orientation, QPageLayout::Portrait);
        QCOMPARE(int(doc.pages.size()), 24);
        bool stripAsTyped = false;
        for (size_t i = 0; i < s.pages.size(); ++i) {
            const CompetitorPage& p = s.pages[i];
            // The expected texts are built from the same data the layout received, in drawing
            // order. Comparing the full list also proves that nothing else is printed, such as a
            // title. Groups have three members, so there are two mates.
            QStringList expected{p.fencerName,
                                 p.teamWeapon,
                                 "You will be traveling with:",
                                 p.groupMates[0].abbreviation,
                                 p.groupMates[0].name,
                                 p.groupMates[1].abbreviation,
                                 p.groupMates[1].name};
            for (const CompetitorRound& r : p.rounds) {
                expected << r.roundStrip;
                // Only some fencers start on the strip named "3/4", so the flag gathers over all
                // pages and is checked once after the loop. It shows that the name prints whole,
                // slash included.
                stripAsTyped |= r.roundStrip == "Round #1, Strip #3/4";
                for (const Opponent& o : r.opponents)
                    expected << o.abbreviation << o.name;
            }
            expected << "Note: The bout order within each round may not be exactly as shown above."
                     << StripNote;
            const print::Page& page = doc.pages[i];
            QCOMPARE(page.texts(), expected);
            // One image item is expected even though the logo passed in is a null QImage.
            QCOMPARE(images(page), 1);
            QVERIFY(inside(page, doc.setup.printable()));
            int y = -1;
            for (const print::TextBox& t : boxes(page)) {
                // Equal tops are allowed because an abbreviation and its name share a row; a box
                // may never stand higher than the one before it.
                QVERIFY2(t.rect.top() >= y, qPrintable(t.text));
                y = t.rect.top();
            }
            QVERIFY(box(page, p.rounds[0].roundStrip)->font.underline);
        }
        QVERIFY(stripAsTyped);
        QCOMPARE(int(s.pages[0].rounds.size()), 7);
    }

    // Before the bout order is built the rounds stand without opponents: still one page per fencer.
    void competitorPagesWithoutBoutOrder() {
        // Seeds directly instead of calling drawnWeapon, which would also build the bout order.
        testing_support::seedDrawnWeapon(0, 4);
        const CompetitorSchedules s = CompetitorSchedulesFor(conn(), {0}, {0, AllMembers}, "2025");
        QCOMPARE(int(s.pages.size()), 6);
        const print::Document doc = LayoutCompetitorSchedules(s, QImage());
        QCOMPARE(int(doc.pages.size()), 6);
        for (const print::Page& page : doc.pages) {
            int rounds = 0;
            // The full seven rounds must still be listed, four of day 1 and three of day 2,
            // although no opponents are known yet.
            for (const QString& t : page.texts())
                rounds += t.startsWith("Round #") ? 1 : 0;
            QCOMPARE(rounds, 7);
        }
    }

    // ---- team schedules ----

    void teamPages() {
        drawnWeapon(0);
        drawnWeapon(3);
        // This has to follow drawnWeapon(3), which gives the weapon the default strip names. The
        // new ones differ from those of weapon 0, so a strip taken from the wrong weapon would
        // show.
        nameStrips(3, {"21", "22", "23", "24"}, {"Gym A", "Gym B", "31", "30"});
        // Turns "First0" into "WFirst0", so that fencers of the two weapons can be told apart by
        // name. It must run before the schedules are read.
        conn().exec("UPDATE Roster SET FName = 'W' || FName WHERE Weapon = 3");
        const TeamSchedules s = TeamSchedulesFor(conn(), {0, 3}, AllMembers, "2025");
        QCOMPARE(int(s.pages.size()), 24);
        const print::Document doc = LayoutTeamSchedules(s, QImage());
        QCOMPARE(doc.jobName, QStringLiteral("ZEVA Team Schedules"));
        QCOMPARE(doc.setup.orientation, QPageLayout::Landscape);
        QCOMPARE(int(doc.pages.size()), 24);
        for (size_t i = 0; i < s.pages.size(); ++i) {
            const TeamPage& p = s.pages[i];
            QStringList expected{p.fullTeamName, "Fencer locations by round"};
            // The round headings appear once, ahead of the weapons, and serve as column heads for
            // each fencer's seven strips.
            for (int r = 1; r <= 7; ++r)
                expected << QStringLiteral("Round #%1").arg(r);
            for (const TeamWeapon& w : p.weapons) {
                expected << w.weaponName;
                for (const TeamFencer& f : w.fencers) {
                    expected << f.fencerName;
                    for (const QString& strip : f.strips)
                        expected << strip;
                }
            }
            expected << StripNote;
            const print::Page& page = doc.pages[i];
            QCOMPARE(page.texts(), expected);
            QCOMPARE(images(page), 1);
            QVERIFY(inside(page, doc.setup.printable()));
        }
        // Each strip stands under its round's heading.
        const print::Page& page = doc.pages[0];
        const TeamFencer& f = s.pages[0].weapons[0].fencers[0];
        const auto name = box(page, f.fencerName);
        for (int r = 0; r < 7; ++r) {
            const auto heading = box(page, QStringLiteral("Round #%1").arg(r + 1));
            bool found = false;
            // Row, text and column must hold for the same box. A fencer can be on one strip in
            // several rounds, so the text alone would not show that it stands under the right
            // heading.
            for (const print::TextBox& t : boxes(page))
                found |= t.rect.top() == name->rect.top() && t.text == f.strips[size_t(r)] &&
                         t.rect.center().x() == heading->rect.center().x();
            QVERIFY(found);
        }
        // The day-2 names of the second weapon print as typed.
        QVERIFY(doc.texts().contains("Strip Gym A"));
    }

    // ---- printed to PDF and read back ----

    void pdfReadsBack_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expectedLines"); // simplified lines that must appear, in this order
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("landscape");
        // The two columns come back from the PDF as shared lines, hence "Group A Group E". A name
        // needs only to be contained in its line, which may also hold an abbreviation and a fencer
        // from the right column.
        QTest::newRow("group assignments") << "groupings"
                                           << QStringList{"2025 ZEVA Championships",
                                                          "Men's Saber",
                                                          "Group Assignments",
                                                          "Group A Group E",
                                                          "First0 Last0",
                                                          "First1 Last1",
                                                          "First2 Last2",
                                                          "Group B Group F",
                                                          "ZEVA Fencing Championship Scoring System",
                                                          "Notice a/b"}
                                           << 1 << false;
        QTest::newRow("schedule") << "schedule"
                                  << QStringList{"Schedule",
                                                 "Round 1 Round 5",
                                                 "Round 2 Round 6",
                                                 "Strip Blue. Group G vs. Group D",
                                                 "Strip 3/4. Group A vs. Group E",
                                                 "Strip 5A. Group C vs. Group B",
                                                 "Strip 12. Group F vs. Group H",
                                                 StripNote}
                                  << 1 << false;
        // The note stands between "STRIP 12" and "ROUND 2" because the text is read page by page:
        // the foot of the first page comes before the heading of the second.
        QTest::newRow("announcer") << "announcer"
                                   << QStringList{"Strip Assignments", "ROUND 1",  "STRIP Blue", "STRIP 3/4",
                                                  "STRIP 5A",          "STRIP 12", StripNote,    "ROUND 2"}
                                   << 4 << false;
        QTest::newRow("day grid")
            << "day grid"
            << QStringList{"Strip Assignments", "Men's Saber", "STRIP Blue STRIP 3/4 STRIP 5A STRIP 12",
                           "ROUND 1",           "ROUND 2",     "ROUND 3",
                           "ROUND 4",           StripNote}
            << 1 << true;
        // Fencer 4 belongs to the group of fencers 3 to 5, so 3 and 5 are the mates. The strip of
        // round 7 is left open, and only the start of that line is matched.
        QTest::newRow("competitor")
            << "competitor"
            << QStringList{"First4 Last4",
                           "You will be traveling with:",
                           "First3 Last3",
                           "First5 Last5",
                           "Round #1, Strip #3/4",
                           "Round #7, Strip #",
                           "Note: The bout order within each round may not be exactly as "
                           "shown above.",
                           StripNote}
            << 1 << false;
        // The fencer's name and first strip must share a line, which shows that the strips stand
        // in the name's row.
        QTest::newRow("team") << "team"
                              << QStringList{"Fencer locations by round",
                                             "Round #1 Round #2 Round #3 Round #4 Round #5 Round #6 Round #7",
                                             "Men's Saber", "First4 Last4 Strip 3/4", StripNote}
                              << 1 << true;
    }
    void pdfReadsBack() {
        QFETCH(QString, kind);
        QFETCH(QStringList, expectedLines);
        QFETCH(int, pages);
        QFETCH(bool, landscape);
        drawnWeapon(0);
        print::Document doc;
        // All six kinds pass through LayoutScheduleJob, whereas the tests above call the separate
        // layout functions. The kind strings must match the data rows, since an unmatched one
        // would leave doc empty.
        if (kind == "groupings") doc = LayoutScheduleJob(*GroupAssignments(conn(), MenSaber, Context), {});
        if (kind == "schedule") doc = LayoutScheduleJob(*ScheduleSheet(conn(), MenSaber, Context), {});
        if (kind == "announcer")
            doc = LayoutScheduleJob(*AnnouncerSheetFor(conn(), MenSaber, 1, Context), {});
        if (kind == "day grid") doc = LayoutScheduleJob(*DayStripGrid(conn(), MenSaber, 1, Context), {});
        if (kind == "competitor")
            doc = LayoutScheduleJob(CompetitorSchedulesFor(conn(), {0}, {AllMembers, 4}, "2025"), {});
        if (kind == "team") doc = LayoutScheduleJob(TeamSchedulesFor(conn(), {0}, 4, "2025"), {});
        // The job name becomes the file name, inside the temporary directory that m_dir removes
        // again.
        const QString pdf = m_dir->filePath(doc.jobName + ".pdf");
        QVERIFY(print::writePdf(doc, pdf));
        const QString info = pdfInfo(pdf);
        // The line break in the pattern ends the number, so one expected page does not match a
        // count such as 12.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))),
                 qPrintable(info));
        // The sizes are US Letter in points, 72 to the inch: 8.5 x 72 = 612 and 11 x 72 = 792.
        // Landscape swaps width and height.
        QVERIFY(info.contains(landscape ? "792 x 612" : "612 x 792"));
        const QStringList text = simplifiedLines(pdfText(pdf));
        int at = 0;
        for (const QString& expected : expectedLines) {
            int found = -1;
            // Searches forward from the last match and stops at the first hit. Because "at"
            // becomes the found line and not the one after it, two expected texts may lie on the
            // same line, but none may come earlier than its predecessor.
            for (int i = at; i < text.size() && found < 0; ++i)
                if (text[i].contains(expected)) found = i;
            QVERIFY2(found >= 0, qPrintable(expected + "\n" + text.mid(at).join('\n')));
            at = found;
        }
    }
};

// Supplies main() for this test program. The .moc file must be included below it because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_schedule_layouts)
#include "tst_schedule_layouts.moc"
