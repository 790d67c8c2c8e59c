// The printed results on a small championship: the team tables, the individual results with and
// without a final four, the bout table, the run's order, and each read back from a PDF.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "core/printing/ResultsReports.h"

#include <QTest>

using namespace print;
using namespace testing_support;

namespace {

// The page's own order is kept, so a test can compare the first entries with the headings. Empty
// boxes are dropped, so a blank field does not shift the entries after it.
QStringList shown(const Page& page) {
    QStringList out;
    for (const QString& t : page.texts())
        if (!t.isEmpty()) out << t;
    return out;
}

// Pages are joined in page order with no mark between them, so a check on the whole document
// cannot tell which page a text came from. Tests that care about the page use the overload above.
QStringList shown(const Document& doc) {
    QStringList out;
    for (const Page& p : doc.pages)
        out += shown(p);
    return out;
}

// The top of the first text box that reads `text`, -1 when none.
int topOf(const Page& page, const QString& text) {
    // The match is exact, and first means first in item order, not highest on the page. Callers
    // start their comparison at -1 and ask for a strictly greater top, so a text that was not
    // printed fails the same check as one out of order.
    for (const Item& item : page.items)
        if (const auto* t = std::get_if<TextBox>(&item); t && t->text == text) return t->rect.top();
    return -1;
}

// The leftmost text printed at this top: a detail row's place.
QString leftmostAt(const Page& page, int top) {
    // The pointer refers into the page's own items and is only used inside this call; the caller
    // gets a copy of the text. Unlike shown(), this also counts an empty box, so a blank field at
    // the far left gives an empty string.
    const TextBox* leftmost = nullptr;
    for (const Item& item : page.items)
        if (const auto* t = std::get_if<TextBox>(&item);
            t && t->rect.top() == top && (!leftmost || t->rect.left() < leftmost->rect.left()))
            leftmost = t;
    return leftmost ? leftmost->text : QString();
}

// The first rectangle filled with the header band's grey.
QRect band(const Page& page) {
    // The colour must match exactly. With no such rectangle the null QRect has width 0, so a test
    // that compares the width fails instead of passing by accident.
    for (const Item& item : page.items)
        if (const auto* r = std::get_if<Rect>(&item); r && r->fill == QColor(0xE0, 0xE0, 0xE0))
            return r->rect;
    return QRect();
}

// The tests use the first image as a probe for the top margin: its top moves from 450 to 1700 or
// 1900 when the letterhead is on. -1 means the page has no image.
int firstImageTop(const Page& page) {
    for (const Item& item : page.items)
        if (const auto* i = std::get_if<Image>(&item)) return i->rect.top();
    return -1;
}

// The clock is fixed, so the printed date can be compared as text: 14:05 on 6 March 2011 prints as
// "March 6, 2011   2:05 pm". finalStandings is left at its default, and tests that need it set it
// on the returned copy.
ResultsReportSettings settings(bool letterhead = false) {
    ResultsReportSettings s;
    s.year = "2025";
    s.letterhead = letterhead;
    s.legalNotice = LegalNotice();
    s.footerFileName = "ZEVA2025";
    s.now = QDateTime(QDate(2011, 3, 6), QTime(14, 5));
    return s;
}

// Tests that change the withdrawal rule or the bronze bout in Ctx() do so before calling this.
// Each call returns a new value, so a test may mark weapons or add workbook rows without touching
// another test's options.
standings::Options options() {
    return standings::optionsFromContext(conn());
}

// Seeds 1 to 4 are fencers 0, 1, 2, 3: 0 and 2 win their semifinals, 2 the gold bout, 1 the bronze.
void fenceFinalFour(int w, bool medalBouts = true) {
    // The rows of bouts 0 and 1 must exist before the next statement, which is an UPDATE and would
    // change nothing without them. The seeding therefore comes first.
    finalfour::SaveSeeding(conn(), w, {0, 1, 2, 3});
    conn().exec("UPDATE FinalFour SET Winner = TopFencer, Score = '15-9' WHERE Weapon = ? AND Bout IN (0, 1)",
                {w});
    // Bouts 10 and 11 are inserted here, not updated: 10 is fencer 0 against 2, won by 2 with
    // 15-14, and 11 is fencer 3 against 1, won by 1 with 15-10. Left out, they give a final four
    // that is still in progress.
    if (medalBouts)
        conn().exec("INSERT INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, Score) VALUES "
                    "(?, 10, 0, 2, 2, '15-14'), (?, 11, 3, 1, 1, '15-10')",
                    {w, w});
}

// Runs the whole print sequence with a callback in place of a printer and returns the job names in
// the order they were handed over. failAt is the zero-based index of the job to report as failed;
// the default -1 matches no job.
QStringList jobNames(const standings::PrintChoice& plan, const standings::Options& o, int failAt = -1) {
    QStringList jobs;
    (void)RunResultsPrint(conn(), plan, o, settings(), [&](const Document& d) {
        // The name is added before the result is worked out, so a failed job is in the list too,
        // and its index is size() - 1.
        jobs << d.jobName;
        return jobs.size() - 1 != failAt;
    });
    return jobs;
}

} // namespace

// QtTest calls init() before every test function and every data row, so each case starts from its
// own championship with weapon 0 drawn and one round fenced. The tests may therefore change the
// database freely, but must seed any other weapon they need.
class tst_results_reports : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    // Runs once, before the first init(), so the environment is ready when the first championship
    // is made.
    void initTestCase() { initTestEnvironment(); }
    void init() {
        // The temporary directory lives as long as this pointer. Assigning a new one deletes the
        // directory of the case before it, so no path from an earlier case may be used again.
        m_dir = freshChampionship();
        Ctx().championshipYear = "2025";
        // Weapon 0 gets fencers 0 to 23 from schools 0 to 11, two to a school. The counts of 24
        // fencers and 12 schools in the tests below rest on this call.
        seedDrawnWeapon(0, 12);
        // The second argument counts rounds from 0: after this call the heading reads "Standings
        // After Round 1".
        fenceRounds(0, 0);
    }

    void footerFileName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // Both kinds of path separator must be understood, whatever system the test runs on, and
        // the extension is matched without regard to case.
        QTest::newRow("windows") << "C:\\Meets\\Spring.MDB"
                                 << "Spring";
        QTest::newRow("unix") << "/data/ZEVA2025.mdb"
                              << "ZEVA2025";
        // Only the .mdb extension is cut off; a file of another kind keeps its full name in the
        // footer.
        QTest::newRow("other extension") << "/data/ZEVA2025.db"
                                         << "ZEVA2025.db";
    }
    void footerFileName() {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(FooterFileName(path), name);
    }

    // The extra victories print only under rule 1 and when the table's own column holds any.
    void teamExtras_data() {
        // kind is the team table: 0 for all schools, 1 for men's, 2 for women's. An empty column
        // name means that no extra victories are stored at all.
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("xtr");
        QTest::newRow("rule 1, all zero") << 1 << "" << 0 << false;
        QTest::newRow("rule 1, Extras, all schools") << 1 << "Extras" << 0 << true;
        QTest::newRow("rule 1, MExtras, men's") << 1 << "MExtras" << 1 << true;
        QTest::newRow("rule 1, MExtras, all schools") << 1 << "MExtras" << 0 << false;
        QTest::newRow("rule 0, Extras") << 0 << "Extras" << 0 << false;
    }
    void teamExtras() {
        QFETCH(int, rule);
        QFETCH(QString, column);
        QFETCH(int, kind);
        QFETCH(bool, xtr);
        // The rule is set before options() is called further down, so that the options carry it.
        Ctx().wdRule = quint8(rule);
        // A column name cannot be bound as an SQL parameter, so it is put into the text. The value
        // 2 is the difference the points check looks for.
        if (!column.isEmpty()) conn().exec(QString("UPDATE Teams SET %1 = 2 WHERE Team = 0").arg(column));
        const Document doc = TeamResults(conn(), kind, options(), settings());
        QCOMPARE(doc.pages.size(), size_t(1));
        QCOMPARE(shown(doc.pages[0]).contains("Xtr"), xtr);
        // The grey band grows by 570 when the Xtr column is printed, from 10080 to 10650, so the
        // heading's background still covers the added column.
        QCOMPARE(band(doc.pages[0]).width(), xtr ? 10650 : 10080);
        // Weapon 0 is the only one fenced here, so its points are the school's whole total before
        // extras. With 9 points from the weapon, the table must show 11 when the extras count and
        // 9 when they do not.
        const auto weapons = standings::ReadSchoolPoints(conn(), {0}, rule).at(0).weapon[0].value_or(0);
        // TeamResults fills TeamScratchpad as it builds the document, so the table must be read
        // after that call and before another one replaces its contents.
        const int points = conn().scalar("SELECT Points FROM TeamScratchpad WHERE Team = 0").toInt();
        QCOMPARE(points, weapons + (xtr ? 2 : 0));
    }

    // Printed team points come from the per-fencer injury rules, as the screen's team table shows them.
    void printedPointsEqualScreen_data() {
        QTest::addColumn<int>("rule");
        for (int r : {0, 2, 3, 6})
            QTest::newRow(qPrintable(QString("rule %1").arg(r))) << r;
    }
    void printedPointsEqualScreen() {
        QFETCH(int, rule);
        seedDrawnWeapon(3, 12);
        // The two weapons stop at different rounds, so the comparison covers schools whose weapons
        // are not equally far along.
        fenceRounds(0, 3);
        fenceRounds(3, 2);
        // There is no weapon in the condition, so fencers 0 and 5 are marked as injured in both
        // weapons. The exclusion after it touches weapon 3 only.
        conn().exec("UPDATE Roster SET Injury = -1 WHERE FencerNumber IN (0, 5)");
        conn().exec("UPDATE Roster SET Excluded = -1 WHERE Weapon = 3 AND FencerNumber = 7");
        Ctx().wdRule = quint8(rule);
        const standings::Options o = options();
        for (int kind = 0; kind < 3; ++kind) {
            TeamResults(conn(), kind, o, settings());
            const standings::TeamTable screen = standings::ShowTeams(conn(), kind, o);
            // Without rows the loop below would check nothing and pass, so an empty table has to
            // fail here.
            QVERIFY(!screen.rows.empty());
            // The loop only looks up schools that the screen shows. Equal counts rule out extra
            // schools in the printed table, and also a missing one, which would otherwise read as
            // 0 points.
            QCOMPARE(conn().scalar("SELECT COUNT(*) FROM TeamScratchpad").toInt(), int(screen.rows.size()));
            for (const standings::TeamRow& row : screen.rows)
                QCOMPARE(
                    conn().scalar("SELECT Points FROM TeamScratchpad WHERE Team = ?", {row.team}).toInt(),
                    row.totalNumber);
        }
    }

    // Men's and women's tables list only their own schools; the other columns print blank.
    void teamKinds() {
        seedDrawnWeapon(3, 12);
        fenceRounds(3, 0);
        // Moves weapon 3 to schools 12 to 23: fencer 0 goes to school 12, fencer 11 to 23, and
        // fencer 12 to 12 again. Schools 0 to 11 are then left with men only, so a row in the
        // wrong table shows by its number.
        conn().exec("UPDATE Roster SET Team = (FencerNumber % 12) + 12 WHERE Weapon = 3");
        const standings::Options o = options();
        const Document men = TeamResults(conn(), 1, o, settings());
        QCOMPARE(conn().scalar("SELECT COUNT(*) FROM TeamScratchpad").toInt(), 12);
        QCOMPARE(conn().scalar("SELECT COUNT(*) FROM TeamScratchpad WHERE Team >= 12").toInt(), 0);
        // The columns must hold NULL, not 0, because NULL is what prints blank. MF is a men's
        // column, but nobody has fenced that weapon here, so it is empty as well.
        QCOMPARE(conn()
                     .scalar("SELECT COUNT(*) FROM TeamScratchpad WHERE WS IS NOT NULL OR WF IS NOT NULL "
                             "OR WE IS NOT NULL OR MF IS NOT NULL")
                     .toInt(),
                 0);
        QVERIFY(shown(men).contains("Men's Teams"));
        const Document women = TeamResults(conn(), 2, o, settings());
        QCOMPARE(conn().scalar("SELECT COUNT(*) FROM TeamScratchpad WHERE Team < 12").toInt(), 0);
        QVERIFY(shown(women).contains("Women's Teams"));
        // Each call replaces the scratch table. The table of all schools must hold both halves, 12
        // and 12, and nothing left from the two runs before it.
        TeamResults(conn(), 0, o, settings());
        QCOMPARE(conn().scalar("SELECT COUNT(*) FROM TeamScratchpad").toInt(), 24);
    }

    // A workbook weapon's column is the sheet's victories per school; a school known only there is
    // added, a number no school has adds nothing, a column that adds up to 0 prints blank.
    void teamWorkbookOverlay_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("zeroSheet");
        QTest::newRow("all schools") << 0 << false;
        QTest::newRow("women's") << 2 << false;
        QTest::newRow("men's ignores the sheet") << 1 << false;
        QTest::newRow("sheet adds up to 0") << 0 << true;
    }
    void teamWorkbookOverlay() {
        QFETCH(int, kind);
        QFETCH(bool, zeroSheet);
        standings::Options o = options();
        // Marking the weapon is not enough: overrideList says which sheets the workbook really
        // gave. With the mark alone the database's rows would be used, as markedWithoutWorkbook
        // shows.
        o.weaponOverride[4] = true;
        o.overrideList = "4";
        const int v = zeroSheet ? 0 : 1;
        // Each row is school, weapon, victories. School 0 has two rows, which must add up to 3 + 2
        // = 5; school 40 has 1; 200 is the number that belongs to no school. With v at 0 the same
        // rows are there, but the sum is 0.
        o.workbookTeams[4] = {{0, 4, 3 * v, ""}, {0, 4, 2 * v, ""}, {40, 4, v, ""}, {200, 4, 5 * v, ""}};
        TeamResults(conn(), kind, o, settings());
        // ifnull turns NULL into a word, so a blank column can be told apart from a stored 0.
        auto wf = [&](int team) {
            return conn()
                .scalar("SELECT ifnull(WF, 'empty') FROM TeamScratchpad WHERE Team = ?", {team})
                .toString();
        };
        const bool overlay = kind != 1 && !zeroSheet;
        // School 40 is expected even when the sheet adds up to 0: being named in the sheet is
        // enough for a row. Only the men's table leaves it out, as weapon 4 is a women's weapon.
        QCOMPARE(conn().scalar("SELECT COUNT(*) FROM TeamScratchpad WHERE Team = 40").toInt(),
                 kind == 1 ? 0 : 1);
        QCOMPARE(conn().scalar("SELECT COUNT(*) FROM TeamScratchpad WHERE Team = 200").toInt(), 0);
        if (overlay) {
            QCOMPARE(wf(0), QString("5"));
            QCOMPARE(wf(40), QString("1"));
            // Men's saber is the only weapon with fenced bouts, so in the table of all schools the
            // total is its points plus the 5 from the sheet. The women's table does not count it,
            // which leaves 5.
            const int ms = conn().scalar("SELECT ifnull(MS, 0) FROM TeamScratchpad WHERE Team = 0").toInt();
            QCOMPARE(conn().scalar("SELECT Points FROM TeamScratchpad WHERE Team = 0").toInt(),
                     kind == 2 ? 5 : ms + 5);
        } else if (kind != 1) {
            QCOMPARE(conn().scalar("SELECT COUNT(*) FROM TeamScratchpad WHERE WF IS NOT NULL").toInt(), 0);
        }
    }

    // Places: equal points share a place, the next is skipped; equal schools in name order.
    void teamPlacesAndOrder() {
        const standings::Options o = options();
        const Document doc = TeamResults(conn(), 0, o, settings());
        QVERIFY(topOf(doc.pages[0], "Teams") < topOf(doc.pages[0], "March 6, 2011   2:05 pm"));
        // The sort must match the printed one in full, including names compared without regard to
        // case, because the loop walks down the page in this order.
        db::Statement q = conn().query("SELECT FullTeamName, Points FROM TeamScratchpad "
                                       "ORDER BY Points DESC, FullTeamName COLLATE NOCASE");
        int previousTop = -1, rank = 0, seen = 0, lastPoints = -1;
        while (q.next()) {
            ++seen;
            // The rank only moves on when the points change, and then jumps to the number of rows
            // seen: points 9, 9, 7 give places 1, 1, 3. lastPoints starts at -1 so that the first
            // row gets place 1 even with 0 points.
            if (q.integer(1) != lastPoints) rank = seen;
            lastPoints = q.integer(1);
            const int top = topOf(doc.pages[0], q.text(0));
            // A school that is missing gives -1 and fails here, because the comparison is strict.
            QVERIFY(top > previousTop);
            previousTop = top;
            // The place is printed on the same line.
            bool found = false;
            // 450 is the left margin, where the place column starts. Without that check another
            // number on the same line, such as the points, could be taken for the place.
            for (const Item& item : doc.pages[0].items)
                if (const auto* t = std::get_if<TextBox>(&item);
                    t && t->rect.top() == top && t->rect.left() == 450 && t->text == QString::number(rank))
                    found = true;
            QVERIFY2(found, qPrintable(q.text(0)));
        }
        // Guards against a query that returns too few rows, for which the loop would check too
        // little.
        QCOMPARE(seen, 12);
        ResultsReportSettings s = settings();
        s.finalStandings = true;
        QVERIFY(shown(TeamResults(conn(), 0, o, s)).contains("Final Standings"));
    }

    // 47 schools do not fit one page: the page header repeats, every page has its footer.
    void teamPageBreak() {
        for (int w = 1; w < 6; ++w) {
            seedDrawnWeapon(w, 24);
            fenceRounds(w, 0);
        }
        // Spreads the fencers over the schools: weapon 0 fills 0 to 23, weapon 1 goes on from 24
        // to 46 and then wraps to 0. Two weapons are enough to give all 47 schools a row; the
        // others wrap round again.
        conn().exec("UPDATE Roster SET Team = (FencerNumber + 24 * Weapon) % 47");
        const Document doc = TeamResults(conn(), 0, options(), settings());
        QCOMPARE(doc.pages.size(), size_t(2));
        for (const Page& p : doc.pages) {
            QVERIFY(shown(p).contains("Place"));
            QVERIFY(shown(p).contains("ZEVA Fencing Championship Scoring System"));
        }
        // The title belongs to the report header, which prints once, while the column headings
        // belong to the page header and repeat.
        QVERIFY(shown(doc.pages[0]).contains("Teams"));
        QVERIFY(!shown(doc.pages[1]).contains("Teams"));
        QCOMPARE(conn().scalar("SELECT COUNT(*) FROM TeamScratchpad").toInt(), 47);
    }

    // Letterhead: no page footer and a deeper top margin; otherwise the footer names the file.
    void letterhead_data() {
        QTest::addColumn<bool>("team");
        QTest::addColumn<bool>("letterhead");
        QTest::addColumn<int>("top");
        // The two reports have different letterhead margins, 1900 for teams and 1700 for
        // individuals, but the same plain margin of 450.
        QTest::newRow("team, letterhead") << true << true << 1900;
        QTest::newRow("team, plain") << true << false << 450;
        QTest::newRow("individual, letterhead") << false << true << 1700;
        QTest::newRow("individual, plain") << false << false << 450;
    }
    void letterhead() {
        QFETCH(bool, team);
        QFETCH(bool, letterhead);
        QFETCH(int, top);
        const standings::Options o = options();
        // IndividualResults prints from ResultsScratchpad, so the table has to be filled first,
        // with the same options. The tests below keep the same order.
        ResultsScratchpadRefill(conn(), o);
        const Document doc = team ? TeamResults(conn(), 0, o, settings(letterhead))
                                  : IndividualResults(conn(), 0, o, settings(letterhead)).doc;
        QCOMPARE(firstImageTop(doc.pages[0]), top);
        const QStringList texts = shown(doc);
        QCOMPARE(texts.contains("ZEVA Fencing Championship Scoring System"), !letterhead);
        QCOMPARE(texts.contains(LegalNotice()), !letterhead);
        QCOMPARE(texts.contains("ZEVA2025"), !letterhead);
    }

    // The scratch table holds the standings' figures, and the printout lists the engine's rows in the
    // engine's order, each under the engine's place (a shared place without its "T").
    void scratchRefill() {
        // One of the 24 fencers is excluded before the refill, so the scratch table must hold 23
        // rows for the weapon.
        conn().exec("UPDATE Roster SET Excluded = -1 WHERE Weapon = 0 AND FencerNumber = 4");
        const standings::Options o = options();
        ResultsScratchpadRefill(conn(), o);
        QCOMPARE(conn().scalar("SELECT COUNT(*) FROM ResultsScratchpad WHERE Weapon = 0").toInt(), 23);
        // The engine's standings are worked out apart from the scratch table, so a mistake in the
        // refill shows up as a difference between the two.
        const standings::IndividualStandings screen = standings::ShowIndividual(conn(), 0, o);
        const IndividualStep step = IndividualResults(conn(), 0, o, settings());
        QCOMPARE(step.doc.pages.size(), size_t(1));
        const Page& p = step.doc.pages[0];
        int previousTop = -1;
        for (const standings::IndividualRow& r : screen.rows) {
            db::Statement q = conn().query("SELECT V, TS, TR, Ind, Name FROM ResultsScratchpad "
                                           "WHERE Weapon = 0 AND FencerNumber = ?",
                                           {r.fencerNumber.toInt()});
            QVERIFY(q.next());
            // The engine holds V as text, while TS and TR are numbers, so only V needs converting.
            QCOMPARE(QString::number(q.integer(0)), r.v);
            QCOMPARE(q.integer(1), r.ts);
            QCOMPARE(q.integer(2), r.tr);
            // The indicator is touches scored less touches received and may be negative: 20 scored
            // and 25 received gives -5.
            QCOMPARE(q.integer(3), r.ts - r.tr);
            QCOMPARE(q.text(4), r.name);
            const int top = topOf(p, r.name);
            // Asking for a strictly greater top checks two things at once: that the name is
            // printed, and that the engine's order is kept.
            QVERIFY2(top > previousTop, qPrintable(r.name + " is not printed below the row before it"));
            previousTop = top;
            QString place = r.place;
            // Only the last character is cut: "3T" becomes "3", and "12" stays as it is.
            if (place.endsWith(QLatin1Char('T'))) place.chop(1);
            QCOMPARE(leftmostAt(p, top), place);
        }
    }

    void individualWithoutFinalFour() {
        const standings::Options o = options();
        ResultsScratchpadRefill(conn(), o);
        const IndividualStep step = IndividualResults(conn(), 0, o, settings());
        QCOMPARE(step.reportTitle, QString("Standings After Round 1"));
        QVERIFY(!step.hasFinalFour);
        QCOMPARE(step.doc.jobName, QString("ZEVA Individual Results - Men's Saber"));
        QCOMPARE(step.doc.pages.size(), size_t(1));
        const Page& p = step.doc.pages[0];
        const QStringList texts = shown(p);
        // This rests on shown() keeping the print order: the weapon comes first and the round
        // status right after it.
        QCOMPARE(texts.mid(0, 2), (QStringList{"Men's Saber", "Standings After Round 1"}));
        QVERIFY(!texts.contains("GOLD MEDAL:"));
        // The template's placeholder must not reach the paper either, so both the raw and the
        // filled-in heading are checked.
        QVERIFY(!texts.contains("<YEAR> ZEVA Championships"));
        QVERIFY(!texts.contains("2025 ZEVA Championships")); // hidden: the logo takes its place
        // Report header 3300, page header 576: the detail starts below them, at place 1.
        QCOMPARE(topOf(p, "Place"), 450 + 3300 + 144);
        // ResultsRanked must be read after the refill, since its rows follow the scratch table.
        // FencerNumber settles equal ranks, so the first row here is the first one printed.
        const ReportData ranked = ReportData::fromQuery(
            conn(), "SELECT Name FROM ResultsRanked WHERE Weapon = 0 ORDER BY Rank, FencerNumber");
        // Margin 450, report header 3300 and page header 576 put the first detail row at 4326.
        QCOMPARE(topOf(p, ranked.text(0, "Name")), 450 + 3300 + 576);
        // With no final four nobody is taken out of the detail, so all 24 fencers stay.
        QCOMPARE(conn().scalar("SELECT COUNT(*) FROM ResultsScratchpad WHERE Weapon = 0").toInt(), 24);
        // No finalist row is left in the stripped page header.
        for (const Item& item : p.items)
            if (const auto* t = std::get_if<TextBox>(&item)) QVERIFY(t->rect.top() != 450 + 3300 + 432);
    }

    void individualFinalFour_data() {
        QTest::addColumn<bool>("bronze");
        QTest::addColumn<bool>("medalBouts");
        // The three cases are a finished final four with a bronze bout, a finished one without,
        // and one in which only the semifinals have been fenced.
        QTest::newRow("bronze bout") << true << true;
        QTest::newRow("no bronze bout") << false << true;
        QTest::newRow("in progress") << true << false;
    }
    void individualFinalFour() {
        QFETCH(bool, bronze);
        QFETCH(bool, medalBouts);
        // Set before options() is called, so the report's layout follows it.
        Ctx().bronzeBout = bronze;
        fenceFinalFour(0, medalBouts);
        const standings::Options o = options();
        ResultsScratchpadRefill(conn(), o);
        const IndividualStep step = IndividualResults(conn(), 0, o, settings());
        QVERIFY(step.hasFinalFour);
        QCOMPARE(step.reportTitle, QString(medalBouts ? "Final Standings" : "Final Four In Progress"));
        const Page& p = step.doc.pages[0];
        const QStringList texts = shown(p);
        // All four names must be printed at every stage, also while the medal bouts are still
        // open.
        for (const char* seed : {"First0 Last0", "First1 Last1", "First2 Last2", "First3 Last3"})
            QVERIFY(texts.contains(seed));
        QVERIFY(texts.contains("GOLD MEDAL:"));
        QCOMPARE(texts.contains("BRONZE MEDAL:"), bronze);
        // Without a bronze bout both beaten semifinalists share third place, so "3T" is printed
        // twice. With one, third and fourth are separate places.
        QCOMPARE(texts.count("3T"), bronze ? 0 : 2);
        // The finalists leave the detail: 20 rows, from place 5.
        QCOMPARE(conn().scalar("SELECT COUNT(*) FROM ResultsScratchpad WHERE Weapon = 0").toInt(), 20);
        // The report header is 725 lower when the bronze part is left out. The page header takes
        // 1665 instead of 576 because it holds the finalists' rows, so the detail starts at 450 +
        // 4725 + 1665 = 6840, or at 6115 without bronze.
        const int header = bronze ? 4725 : 4000;
        const int detailTop = 450 + header + 1665;
        const ReportData first = ReportData::fromQuery(
            conn(), "SELECT Name FROM ResultsRanked WHERE Weapon = 0 ORDER BY Rank, FencerNumber");
        QCOMPARE(topOf(p, first.text(0, "Name")), detailTop);
        bool place5 = false;
        for (const Item& item : p.items)
            if (const auto* t = std::get_if<TextBox>(&item);
                t && t->rect.top() == detailTop && t->text == "5")
                place5 = true;
        QVERIFY(place5);
        // Finalist rows: place k shows the fencer of FinalPlaces(k), or only its caption while undecided.
        const int rowTop = 450 + header + 432;
        if (medalBouts) {
            // The champion's name is also printed in the bouts above, so the left edge of the name
            // column, 450 + 864, picks out the finalists' row. Fencer 2 won the gold bout and must
            // stand in the first one.
            int rowOfChampion = -1;
            for (const Item& item : p.items)
                if (const auto* t = std::get_if<TextBox>(&item);
                    t && t->text == "First2 Last2" && t->rect.left() == 450 + 864)
                    rowOfChampion = t->rect.top();
            QCOMPARE(rowOfChampion, rowTop);
            QVERIFY(texts.contains("15-14"));
            // The bronze score is in the database in both finished cases, but it may only be
            // printed when the championship has a bronze bout.
            QCOMPARE(texts.contains("15-10"), bronze);
        } else {
            // Until the gold bout is decided there is no first place, so the name field of the
            // first row must be empty or absent. The message shows the name that was printed by
            // mistake.
            for (const Item& item : p.items)
                if (const auto* t = std::get_if<TextBox>(&item); t && t->rect.left() == 450 + 864)
                    QVERIFY2(t->rect.top() != rowTop || t->text.isEmpty(), qPrintable(t->text));
        }
    }

    // A weapon from the workbook: its rows, excluded ones too, placed by the sheet's places.
    void individualFromWorkbook_data() {
        QTest::addColumn<bool>("final");
        QTest::newRow("pool") << false;
        QTest::newRow("final") << true;
    }
    void individualFromWorkbook() {
        QFETCH(bool, final);
        standings::Options o = options();
        o.weaponOverride[1] = true;
        o.overrideList = "1";
        // The places cover a tie and a fencer without a place. The index in this list is also the
        // number in the fencer's name, so "Sheet5" is the one with the empty place.
        const QStringList places{"1", "2", "3T", "3T", "5", ""};
        std::vector<standings::WorkbookStandingRow> rows;
        for (int i = 0; i < places.size(); ++i) {
            standings::WorkbookStandingRow r;
            r.fName = QString("Sheet%1").arg(i);
            r.lName = "Fencer";
            r.mediumTeamName = "School";
            r.v = 10 - i;
            r.pl = places[i];
            // Fencer 4 is excluded but is still expected on the page, unlike an excluded fencer
            // from the database in scratchRefill.
            r.excluded = i == 4;
            rows.push_back(r);
        }
        // The rows must be in the options before the refill, which copies them into the scratch
        // table.
        o.workbookStandings[1] = rows;
        ResultsScratchpadRefill(conn(), o);
        ResultsReportSettings s = settings();
        // For a weapon from the workbook this setting alone chooses between the two headings.
        s.finalStandings = final;
        const IndividualStep step = IndividualResults(conn(), 1, o, s);
        QCOMPARE(step.reportTitle, QString(final ? "Final Standings" : "Pool Standings"));
        const Page& p = step.doc.pages[0];
        // The empty place sorts first (key 1000); then 1, 2, 3, 3, 5 become 2, 3, 4, 4, 6.
        QStringList order;
        // Takes the tops in the order in which the rows should be printed, starting with the
        // fencer without a place.
        for (int i : {5, 0, 1, 2, 3, 4})
            order << QString::number(topOf(p, QString("Sheet%1 Fencer").arg(i)));
        QStringList sorted = order;
        // The tops are kept as text so that a failed comparison prints them, but they must be
        // sorted as numbers: as text "10000" would come before "4326".
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        QCOMPARE(order, sorted);
        const ReportData placed = ReportData::fromQuery(
            conn(), "SELECT Rank FROM ResultsRanked WHERE Weapon = 1 ORDER BY Rank, Name");
        QStringList ranks;
        for (int i = 0; i < placed.rowCount(); ++i)
            ranks << placed.text(i, "Rank");
        QCOMPARE(ranks, (QStringList{"1", "2", "3", "4", "4", "6"}));
    }

    // A weapon marked for override whose workbook did not open prints the database's rows: its heading
    // is the database's round status, as on the screen, not the workbook's "Pool Standings".
    void markedWithoutWorkbook_data() {
        QTest::addColumn<bool>("final");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<QString>("heading");
        QTest::newRow("fenced") << false << 1 << "Standings After Round 1";
        QTest::newRow("fenced, final results") << true << 1 << "Standings After Round 1";
        QTest::newRow("nothing fenced") << false << -1 << "NO DATA AVAILABLE";
    }
    void markedWithoutWorkbook() {
        QFETCH(bool, final);
        QFETCH(int, rounds);
        QFETCH(QString, heading);
        // Only the bouts go; the fencers stay in the roster. The heading must then say that there
        // is no data.
        if (rounds < 0) conn().exec("DELETE FROM Results");
        standings::Options o = options();
        o.weaponOverride[0] = true; // OverrideList empty: the workbook is missing
        ResultsScratchpadRefill(conn(), o);
        ResultsReportSettings s = settings();
        // Must have no effect on the heading here: the second data row sets it and still expects
        // "Standings After Round 1".
        s.finalStandings = final;
        const IndividualStep step = IndividualResults(conn(), 0, o, s);
        QCOMPARE(step.reportTitle, heading);
        // The heading is checked against the screen's own status as well, so the two cannot drift
        // apart if the wording changes.
        QCOMPARE(step.reportTitle, standings::ShowIndividual(conn(), 0, o).roundStatus);
        const QStringList texts = shown(step.doc.pages[0]);
        QCOMPARE(texts.mid(0, 2), (QStringList{"Men's Saber", heading}));
        QVERIFY(!texts.contains("Pool Standings"));
        if (rounds >= 0) {
            const ReportData ranked = ReportData::fromQuery(
                conn(), "SELECT Name FROM ResultsRanked WHERE Weapon = 0 ORDER BY Rank, FencerNumber");
            QVERIFY(texts.contains(ranked.text(0, "Name")));
        }
    }

    // The word for the operator names the marked weapons printed from the database, and only them.
    void workbookNotPrintedText_data() {
        // The three strings list weapons by digit: "034" stands for weapons 0, 3 and 4.
        QTest::addColumn<QString>("weapons");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("read"); // weapons whose sheet the workbook gave
        QTest::addColumn<bool>("gridOnly");
        QTest::addColumn<QString>("text");
        const QString prefix = "The override workbook could not be read: the individual results of ";
        QTest::newRow("none marked") << "03"
                                     << ""
                                     << "" << false << "";
        QTest::newRow("marked, not chosen") << "03"
                                            << "1"
                                            << "" << false << "";
        QTest::newRow("marked, read") << "03"
                                      << "3"
                                      << "3" << false << "";
        // All three weapons are chosen and marked but only 3 was read, so the text names 0 and 4,
        // in that order.
        QTest::newRow("two missing") << "034"
                                     << "034"
                                     << "3" << false
                                     << prefix + "Men's Saber, Women's Foil are printed from the database.";
        // The warning is about individual results, so a run that prints only grids has nothing to
        // warn about.
        QTest::newRow("grid only prints no results") << "0"
                                                     << "0"
                                                     << "" << true << "";
    }
    void workbookNotPrintedText() {
        QFETCH(QString, weapons);
        QFETCH(QString, marked);
        QFETCH(QString, read);
        QFETCH(bool, gridOnly);
        QFETCH(QString, text);
        standings::PrintChoice choice;
        for (QChar c : weapons)
            choice.weapons[size_t(c.digitValue())] = true;
        choice.gridOnly = gridOnly;
        standings::Options o = options();
        for (QChar c : marked)
            o.weaponOverride[size_t(c.digitValue())] = true;
        // A weapon counts as read when it is in the list and has an entry in workbookStandings.
        // The entry may be empty: a sheet without rows is not a missing workbook.
        o.overrideList = read;
        for (QChar c : read)
            o.workbookStandings[c.digitValue()] = {};
        QCOMPARE(WorkbookNotPrintedText(choice, o), text);
    }

    void boutTable() {
        // The slash must reach both the job name and the heading unchanged. The weapon names are
        // loaded again after the UPDATE so that the printout uses the new one.
        conn().exec("UPDATE Weapons SET WeaponName = 'Sabre/Foil' WHERE Weapon = 0");
        ReloadChampionshipWeapons();
        // Group 99 takes fencer 23 off the table, while his row remains with its number, 24. Group
        // is a reserved word in SQL, hence the quotes.
        conn().exec("UPDATE Roster SET \"Group\" = 99, Subgroup = 99 WHERE Weapon = 0 AND FencerNumber = 23");
        const standings::Options o = options();
        ResultsScratchpadRefill(conn(), o);
        // The heading is built from the title passed in: "Standings After Round 1" becomes "Table
        // and Standings After Round 1", and "Final Standings" becomes "Final Table and Standings",
        // as pdfReadBack checks.
        const Document doc = DoGrid(conn(), 0, "Standings After Round 1", o, settings());
        QCOMPARE(doc.jobName, QString("ZEVA Results - Sabre/Foil"));
        QCOMPARE(doc.setup.orientation, QPageLayout::Landscape);
        QCOMPARE(doc.pages.size(), size_t(1));
        const QStringList texts = shown(doc);
        QCOMPARE(texts.mid(0, 3),
                 (QStringList{"2025 ZEVA Championships", "Sabre/Foil", "Table and Standings After Round 1"}));
        QVERIFY(texts.contains("ZEVA Fencing Championship Scoring System"));
        QVERIFY(texts.contains("First0 Last0"));
        QVERIFY(!texts.contains("First23 Last23"));
        QVERIFY(texts.contains("24")); // the fixed row number stays
        // Everything inside the landscape paper.
        const QRect paper(QPoint(0, 0), doc.setup.pageSize());
        for (const Item& item : doc.pages[0].items)
            if (const auto* t = std::get_if<TextBox>(&item)) QVERIFY(paper.contains(t->rect));
    }

    // A long name on the bout table prints at no less than 70 % of the others' size, cut at its cell.
    void boutTableLongName() {
        conn().exec(
            "UPDATE Roster SET FName = 'Maximiliana-Theodora', LName = 'Wolfeschlegelsteinhausen-Bergdorff' "
            "WHERE Weapon = 0 AND FencerNumber = 0");
        const standings::Options o = options();
        ResultsScratchpadRefill(conn(), o);
        const Document doc = DoGrid(conn(), 0, "Standings After Round 1", o, settings());
        // Both pointers refer into doc, so doc must stay alive and unchanged until the last check.
        const TextBox* longName = nullptr;
        const TextBox* shortName = nullptr;
        for (const Item& item : doc.pages[0].items)
            if (const auto* t = std::get_if<TextBox>(&item)) {
                if (t->text.startsWith("Maximiliana-Theodora")) longName = t;
                if (t->text == "First1 Last1") shortName = t;
            }
        QVERIFY(longName && shortName);
        // The small tolerance allows for rounding in the floating-point product: with the others
        // at 10 points, a name set at 7 must pass.
        QVERIFY2(longName->font.pointSize >= 0.7 * shortName->font.pointSize - 1e-9,
                 qPrintable(QString::number(longName->font.pointSize)));
        QVERIFY(longName->clip);
        // The same left edge and width show that the long name stays in its own cell, so clipping
        // cuts it there and not over the next column.
        QCOMPARE(longName->rect.left(), shortName->rect.left());
        QCOMPARE(longName->rect.width(), shortName->rect.width());
    }

    void boutTablePlaces() {
        const standings::Options o = options();
        ResultsScratchpadRefill(conn(), o);
        const bouttable::BoutTable expected =
            bouttable::FillGrid(conn(), 0, false, standings::IndividualStandings{}, false);
        const Grid g = BoutTableGrid(expected);
        QCOMPARE(g.cell(0, 0).text, QString("Name"));
        // A hidden column or row keeps its place with size 0, so the indexes of the ones after it
        // do not move.
        QCOMPARE(g.columnWidths[1], 0);                                      // FN hidden
        QCOMPARE(g.rowHeights[25], 0);                                       // row 25 hidden
        QCOMPARE(g.cell(3, 3 + 4 - 1).background, QColor(0x80, 0x80, 0x80)); // row 3 against himself
        // Column 3 holds the row's number, and opponent n stands in column n + 3. Row 3 therefore
        // meets himself in column 6, which has the darker grey.
        QCOMPARE(g.cell(3, 3).background, QColor(0xD8, 0xD8, 0xD8));         // "#"
        const Document doc = DoGrid(conn(), 0, "x", o, settings());
        // No order is asked for, so this takes whichever fencer comes first; the check holds for
        // any of them.
        db::Statement q = conn().query("SELECT FencerNumber, Rank FROM ResultsRanked WHERE Weapon = 0");
        QVERIFY(q.next());
        // The place column of that fencer's row holds his rank.
        const QString name = QString("First%1 Last%1").arg(q.integer(0));
        const int top = topOf(doc.pages[0], name);
        QVERIFY(top > 0);
        bool found = false;
        // The row prints other numbers as well, so a match needs the right alignment in addition
        // to the same line and the same text.
        for (const Item& item : doc.pages[0].items)
            if (const auto* t = std::get_if<TextBox>(&item); t && t->rect.top() == top &&
                                                             t->text == QString::number(q.integer(1)) &&
                                                             t->align == Align::Right)
                found = true;
        QVERIFY(found);
    }

    // The order of a run's printouts.
    void runOrder_data() {
        QTest::addColumn<QString>("teams");
        QTest::addColumn<QString>("weapons");
        QTest::addColumn<bool>("grids");
        QTest::addColumn<bool>("individual");
        QTest::addColumn<int>("override");
        QTest::addColumn<QStringList>("jobs");
        // Team tables come first, by kind. Then each weapon is finished before the next one, with
        // its individual results ahead of its grid.
        QTest::newRow("teams 0 and 2, weapons 1 and 4 with grids")
            << "02"
            << "14" << true << true << -1 << QStringList{"ZEVA Team Results - Teams",
                                                         "ZEVA Team Results - Women's Teams",
                                                         "ZEVA Individual Results - Men's Foil",
                                                         "ZEVA Results - Men's Foil",
                                                         "ZEVA Individual Results - Women's Foil",
                                                         "ZEVA Results - Women's Foil"};
        // The mark drops only the grid of weapon 4; its individual results are still printed.
        QTest::newRow("weapon 4 marked for override")
            << "02"
            << "14" << true << true << 4
            << QStringList{"ZEVA Team Results - Teams", "ZEVA Team Results - Women's Teams",
                           "ZEVA Individual Results - Men's Foil", "ZEVA Results - Men's Foil",
                           "ZEVA Individual Results - Women's Foil"};
        // Asking for grids and individual results prints nothing unless a weapon is chosen.
        QTest::newRow("only team tables")
            << "1"
            << "" << true << true << -1 << QStringList{"ZEVA Team Results - Men's Teams"};
        QTest::newRow("grid only") << ""
                                   << "3" << true << false << -1
                                   << QStringList{"ZEVA Results - Women's Saber"};
        QTest::newRow("grid only, marked for override") << ""
                                                        << "3" << true << false << 3 << QStringList{};
    }
    void runOrder() {
        QFETCH(QString, teams);
        QFETCH(QString, weapons);
        QFETCH(bool, grids);
        QFETCH(bool, individual);
        QFETCH(int, override);
        QFETCH(QStringList, jobs);
        standings::PrintChoice plan;
        for (QChar c : teams)
            plan.teams[size_t(c.digitValue())] = true;
        for (QChar c : weapons)
            plan.weapons[size_t(c.digitValue())] = true;
        plan.grid = grids;
        // grid adds the bout tables to the run, while gridOnly takes the individual results out of
        // it.
        plan.gridOnly = !individual;
        standings::Options o = options();
        if (override >= 0) o.weaponOverride[size_t(override)] = true;
        // A left-over row shows whether the individual refill ran.
        conn().exec(
            "INSERT INTO ResultsScratchpad (Weapon, FencerNumber, Name, V) VALUES (5, 9, 'Left over', 0)");
        QCOMPARE(jobNames(plan, o), jobs);
        // The refill clears the whole table, also the row of weapon 5, which no case chooses. It
        // runs as soon as any weapon is chosen, even when no job follows, as in the last data row.
        // With team tables only, the row stays.
        QCOMPARE(conn().scalar("SELECT COUNT(*) FROM ResultsScratchpad WHERE Name = 'Left over'").toInt(),
                 weapons.isEmpty() ? 1 : 0);
    }

    // Every job is handed on with nothing held on the file (the print target may wait for the
    // operator); a job that fails ends the run and is named.
    void runStopsAtFailure() {
        standings::PrintChoice plan;
        // With all three team tables chosen, the second job is the men's table, the one that is
        // made to fail.
        plan.teams = {true, true, true};
        plan.weapons[0] = true;
        plan.grid = true;
        int calls = 0;
        bool heldWhilePrinting = false;
        const Outcome<QString> run =
            RunResultsPrint(conn(), plan, options(), settings(), [&](const Document&) {
                // The flag stays set once any job has seen an open transaction, so a later job
                // cannot hide it.
                heldWhilePrinting = heldWhilePrinting || conn().inTransaction();
                // The first call succeeds and the second fails. The count stays at 2 only if the
                // women's table and both printouts of weapon 0 are never handed over.
                return ++calls != 2;
            });
        QCOMPARE(calls, 2);
        QVERIFY(!heldWhilePrinting);
        // A failed run converts to false and carries the reason, which quotes the name of the
        // failed job.
        QVERIFY(!run);
        QCOMPARE(run.reason(), QString("The printout \"ZEVA Team Results - Men's Teams\" was not printed."));
    }

    // Each report end to end: written as a PDF and read back.
    void pdfReadBack() {
        Ctx().bronzeBout = true;
        fenceFinalFour(0);
        const standings::Options o = options();
        ResultsScratchpadRefill(conn(), o);
        // All three reports are written to the same path in turn, so each must be read back before
        // the next one overwrites it.
        const QString path = m_dir->filePath("out.pdf");

        QVERIFY(writePdf(TeamResults(conn(), 0, o, settings()), path));
        QCOMPARE(pdfPageCount(path), 1);
        QString text = pdfText(path);
        for (const char* s : {"Teams", "March 6, 2011", "Place", "Points", "ME", "WS",
                              "ZEVA Fencing Championship", "ZEVA2025"})
            QVERIFY2(text.contains(s), s);

        QVERIFY(writePdf(IndividualResults(conn(), 0, o, settings()).doc, path));
        QCOMPARE(pdfPageCount(path), 1);
        text = pdfText(path);
        for (const char* s : {"Men's Saber", "Final Standings", "GOLD MEDAL:", "BRONZE MEDAL:",
                              "First2 Last2", "15-14", "Pct.", "ZEVA Fencing Championship"})
            QVERIFY2(text.contains(s), s);
        // The extracted text should follow the page: the medal bouts stand above the column
        // headings of the table.
        QVERIFY(text.indexOf("GOLD MEDAL:") < text.indexOf("Pct."));

        QVERIFY(writePdf(DoGrid(conn(), 0, "Final Standings", o, settings()), path));
        QCOMPARE(pdfPageCount(path), 1);
        text = pdfText(path);
        for (const char* s : {"2025 ZEVA Championships", "Men's Saber", "Final Table and Standings",
                              "First0 Last0", "ZEVA Fencing Championship Scoring System"})
            QVERIFY2(text.contains(s), s);
    }
};

// Fonts need a GUI application (offscreen); no widgets are linked.
QTEST_MAIN(tst_results_reports)
#include "tst_results_reports.moc"
