// The print layer: header code, the banded engine, the roster report, the grid printer, the logo rule,
// and a PDF read back with pdftotext.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/printing/BandedReport.h"
#include "core/printing/CompleteRosters.h"
#include "core/printing/GridPrint.h"
#include "core/printing/HeaderCode.h"
#include "core/printing/Logo.h"

#include <QFile>
#include <QFontMetricsF>
#include <QTest>

using namespace print;

using testing_support::pdfPageCount;
using testing_support::pdfText;

namespace {

// Adds one fencer through the open championship connection, so it can run only after init() has
// set that up. The columns the reports under test are not checked on get fixed fillers, and
// "Group" is quoted because it is an SQL keyword.
void addFencer(int weapon, int fencer, int team, const QString& last, const QString& first) {
    Ctx().dbConn.exec("INSERT INTO Roster (Weapon, FencerNumber, Team, LName, FName, HTMLName, AddlText, "
                      "ScoresheetText, \"Group\", Subgroup) VALUES (?, ?, ?, ?, ?, 'x', '', '', 99, 99)",
                      {weapon, fencer, team, last, first});
}

// Looks the name up so that the expected texts follow whatever the test database calls its
// schools, instead of repeating names here.
QString schoolName(int team) {
    return Ctx().dbConn.scalar("SELECT FullTeamName FROM Teams WHERE Team = ?", {team}).toString();
}

// One line per header line: the parts L, C and R with their runs as text{font}.
QString describe(const std::vector<HeaderLine>& lines) {
    // An empty header line adds an empty string to the list, so it shows up as nothing between two
    // separators. A title followed by one empty line reads "C:title{Arial 10} | ".
    QStringList out;
    for (const HeaderLine& line : lines) {
        QStringList parts;
        // The index of a part picks its letter: 0 is L, 1 is C, 2 is R.
        const char* names = "LCR";
        for (int p = 0; p < 3; ++p) {
            if (line.parts[size_t(p)].empty()) continue;
            QString s = QString(QChar(names[p])) + ":";
            for (const HeaderRun& r : line.parts[size_t(p)]) {
                // QString::number drops trailing zeros, so size 10 reads "10" and size 8.25 reads
                // "8.25".
                QString f = r.font.family + " " + QString::number(r.font.pointSize);
                // The flags come out in the fixed order b, i, u, whatever order the header code
                // set them in: "/fi1/fb1" still reads "b i".
                if (r.font.bold) f += " b";
                if (r.font.italic) f += " i";
                if (r.font.underline) f += " u";
                s += r.text + "{" + f + "}";
            }
            parts << s;
        }
        out << parts.join(' ');
    }
    return out.join(" | ");
}

// The text boxes of a page, with their tops, for order and position checks.
std::vector<std::pair<QString, int>> textTops(const Page& page) {
    std::vector<std::pair<QString, int>> out;
    // Items that are not text boxes are passed over, so positions in the result match page.items
    // only on a page made of text alone.
    for (const Item& item : page.items)
        if (const auto* t = std::get_if<TextBox>(&item)) out.emplace_back(t->text, t->rect.top());
    return out;
}

} // namespace

// Tests of the print layer that compare the laid-out document first and, where it matters, the PDF
// painted from it. The championship folder in m_dir also receives the PDFs the tests write.
class tst_printing : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    // Qt Test calls this before every test function and every data row, so the fencers one test
    // adds do not reach the next; the roster tests compare complete pages and depend on that. The
    // previous folder object is destroyed only after freshChampionship() has returned the new one.
    void init() { m_dir = testing_support::freshChampionship(); }

    // The expected column is written in the notation of describe(). Text without a font code shows
    // as Arial 10, the default font that headerCode() passes in.
    void headerCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain text") << "Pool 1"
                                    << "L:Pool 1{Arial 10}";
        QTest::newRow("double slash is a slash") << "Strip 3//4"
                                                 << "L:Strip 3/4{Arial 10}";
        // A slash with nothing after it has no code to form and stays in the text.
        QTest::newRow("slash at the end prints") << "a/"
                                                 << "L:a/{Arial 10}";
        QTest::newRow("unknown code prints as typed") << "a/xb"
                                                      << "L:a/xb{Arial 10}";
        // The size must stand in quotes. Without them no part of the code is consumed, so "/fz12"
        // stays in front of the "a".
        QTest::newRow("size without quotes prints as typed") << "/fz12a"
                                                             << "L:/fz12a{Arial 10}";
        // Returning to a section appends to it. Both left pieces have the same font, so they join
        // into the single run "leftmore".
        QTest::newRow("sections left, centre, right")
            << "left/cmiddle/rright/lmore"
            << "L:leftmore{Arial 10} C:middle{Arial 10} R:right{Arial 10}";
        // A line end resets the section to left, while the next row shows that it does not reset
        // the font.
        QTest::newRow("each line starts left") << "/cone/ntwo"
                                               << "C:one{Arial 10} | L:two{Arial 10}";
        // Bold is set once, on the first line, and still holds on the last; only the size changes.
        // The two line ends in a row give the empty third line.
        QTest::newRow("fonts carry over line ends")
            << "/c/fb1/fz\"24\"2025 ZEVA Championships/n/c/fz\"48\"Men's Saber/n/n/c/fz\"16\"Final"
            << "C:2025 ZEVA Championships{Arial 24 b} | C:Men's Saber{Arial 48 b} |  | C:Final{Arial 16 b}";
        // The code reaches its first line end before any text, so the expected value opens with an
        // empty line. In "/c(c)" only the first c is a code; the bracketed one is text.
        QTest::newRow("system footer") << "/fn\"Times New Roman\"/fz\"18\"/n/c/fi1/fb1ZEVA Fencing "
                                          "Championship Scoring System/n/fz\"14\"/c(c)"
                                       << " | C:ZEVA Fencing Championship Scoring System{Times New Roman 18 "
                                          "b i} | C:(c){Times New Roman 14 b i}";
        // Each change of font closes the current run, which gives six runs. The letter n after
        // each "0" is plain text, not a line end, because no slash stands before it.
        QTest::newRow("bold and underline off again")
            << "/fb1B/fb0n/fu1U/fu0n/fi1I/fi0n"
            << "L:B{Arial 10 b}n{Arial 10}U{Arial 10 u}n{Arial 10}I{Arial 10 i}n{Arial 10}";
        QTest::newRow("fractional size") << "/fz\"8.25\"x"
                                         << "L:x{Arial 8.25}";
        // The first line end closes the title line and the second closes one empty line. That
        // makes two lines, not three.
        QTest::newRow("a last line end opens no empty line") << "/ctitle/n/n"
                                                             << "C:title{Arial 10} | ";
        // Escaping and parsing must cancel out: the value contains "//n", and it has to come back
        // as those three characters rather than as a slash or a new line.
        QTest::newRow("escaped value") << "/r" + escapeHeaderText("3/4 //n") << "R:3/4 //n{Arial 10}";
    }
    void headerCode() {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(describe(parseHeaderCode(code, FontSpec{"Arial", 10})), expected);
    }

    // The header ends in a line end after an empty line, hence the closing separator in the
    // expected text. The third line is empty too and sets the titles apart from the table caption.
    void boutTableHeader() {
        const QString h = boutTableHeaderCode("2025", "Men's Saber", "Standings After Round 3");
        QCOMPARE(describe(parseHeaderCode(h, FontSpec{"Arial", 10})),
                 QString("C:2025 ZEVA Championships{Arial 24 b} | C:Men's Saber{Arial 48 b} |  | "
                         "C:Table and Standings After Round 3{Arial 16 b} | "));
        // The slash in a weapon name has to be doubled, or "/B" would reach the parser as the
        // start of a code.
        QVERIFY(boutTableHeaderCode("2025", "A/B", "Final Four In Progress").contains("A//B"));
    }

    void runtimeCodes_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        // Formatted with the default locale, as the expected date must follow the settings of the
        // machine the test runs on.
        const QString date = QLocale().toString(QDate(2025, 3, 7), QLocale::ShortFormat);
        QTest::newRow("page of pages") << "Page %p of %P"
                                       << "Page 2 of 5";
        QTest::newRow("date") << "Printed %D"
                              << "Printed " + date;
        // "%%" gives one percent sign, while the unknown "%q" and a percent sign standing alone
        // stay as typed.
        QTest::newRow("percent") << "100%% %q %"
                                 << "100% %q %";
    }
    void runtimeCodes() {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        QCOMPARE(expandRuntimeCodes(caption, 2, 5, QDate(2025, 3, 7)), expected);
    }

    // A synthetic layout: groups kept together, hidden sections and controls, new page before a group.
    void bandedEngine() {
        ReportLayout r;
        r.page.paper = QSize(12240, 4000); // a short page: body 720..3280 less header and footer
        r.reportHeader.height = 300;
        r.reportHeader.label("lReport", QRect(0, 0, 2000, 300), "REPORT", {});
        r.pageHeader.height = 200;
        r.pageHeader.label("lHead", QRect(0, 0, 2000, 200), "HEAD", {});
        // The label is hidden, not its section: "HEAD" must print and "HIDDEN" must be missing
        // from every page compared below.
        r.pageHeader.label("lHidden", QRect(0, 0, 2000, 200), "HIDDEN", {}).visible = false;
        GroupLevel g;
        g.keyFields = {"G"};
        // The header, all details and the footer of a group count together when the engine decides
        // whether the group still fits on the page.
        g.keepTogether = GroupLevel::KeepTogether::WholeGroup;
        g.header.height = 200;
        g.header.field("fG", QRect(0, 0, 2000, 200), "G", {});
        g.footer.height = 100;
        g.footer.label("lEnd", QRect(0, 0, 2000, 100), "END", {});
        r.groups.push_back(g);
        r.detail.height = 300;
        r.detail.field("fN", QRect(500, 0, 2000, 300), "N", {});
        r.pageFooter.height = 280;
        // The first page already has to show the total, "1/2", although the page count is known
        // only once the whole report has been laid out.
        r.pageFooter.label("lPage", QRect(0, 0, 2000, 280), "%p/%P", {});
        r.reportFooter.height = 100;
        r.reportFooter.label("lTotal", QRect(0, 0, 2000, 100), "TOTAL", {});
        // Hidden for the first run, so "TOTAL" must be absent there; it is switched on further
        // down.
        r.reportFooter.visible = false;

        ReportData data(QStringList{"G", "N"});
        for (auto [gr, n] :
             std::vector<std::pair<const char*, int>>{{"A", 1}, {"A", 2}, {"B", 3}, {"B", 4}, {"B", 5}})
            data.addRow({QString(gr), n});

        // Page 1: 720 + 300 + 200 = 1220; group A needs 200 + 600 + 100 = 900 -> 2120; group B 1200
        // would end at 3320 > 3000 (4000 - 720 - 280): it moves whole to page 2.
        Document doc = runBandedReport(r, data, RunOptions{"job", QDate(2025, 1, 1)});
        QCOMPARE(doc.jobName, QString("job"));
        QCOMPARE(int(doc.pages.size()), 2);
        // The report header comes before the page header and on the first page only. The page
        // footer is the last text of a page, which later checks rely on.
        QCOMPARE(doc.pages[0].texts(), (QStringList{"REPORT", "HEAD", "A", "1", "2", "END", "1/2"}));
        QCOMPARE(doc.pages[1].texts(), (QStringList{"HEAD", "B", "3", "4", "5", "END", "2/2"}));
        const auto tops = textTops(doc.pages[1]);
        QCOMPARE(tops[0].second, 720);                  // page header at the top margin
        QCOMPARE(tops[1].second, 920);                  // the group right under it
        QCOMPARE(tops.back().second, 4000 - 720 - 280); // page footer at the bottom
        // Item 3 is the detail "1", after REPORT, HEAD and A. Its left edge is the page margin of
        // 720 plus the control's own offset of 500.
        QCOMPARE(std::get<TextBox>(doc.pages[0].items[3]).rect.left(), 720 + 500); // detail offset

        // Painting leaves the model as it was: the same document paints twice to the same text.
        const QString a = m_dir->filePath("a.pdf"), b = m_dir->filePath("b.pdf");
        QVERIFY(writePdf(doc, a));
        QVERIFY(writePdf(doc, b));
        QCOMPARE(pdfText(a), pdfText(b));
        QCOMPARE(pdfPageCount(a), 2);

        // A visible report footer follows the last group; a new page before each group.
        r.reportFooter.visible = true;
        // The first group must not trigger a break, as that would leave page 1 with headers only.
        // Two pages, not three, show that it does not.
        r.groups[0].header.newPageBefore = true;
        // Switched off so that the break before group B can come only from newPageBefore. B then
        // ends at 920 + 1200 = 2120, which leaves room for the report footer on the same page.
        r.groups[0].keepTogether = GroupLevel::KeepTogether::None;
        doc = runBandedReport(r, data, RunOptions{"job", QDate(2025, 1, 1)});
        QCOMPARE(int(doc.pages.size()), 2);
        QCOMPARE(doc.pages[0].texts(), (QStringList{"REPORT", "HEAD", "A", "1", "2", "END", "1/2"}));
        QCOMPARE(doc.pages[1].texts(), (QStringList{"HEAD", "B", "3", "4", "5", "END", "TOTAL", "2/2"}));

        // A group taller than a page cannot be kept together: it runs on, breaking between details.
        for (int i = 6; i < 20; ++i)
            data.addRow({QString("C"), i});
        // Group C now has 14 details, 200 + 14 * 300 + 100 = 4500 high, while a page offers 3000 -
        // 920 = 2080 below its page header.
        r.groups[0].header.newPageBefore = false;
        r.groups[0].keepTogether = GroupLevel::KeepTogether::WholeGroup;
        doc = runBandedReport(r, data, RunOptions{"job", QDate(2025, 1, 1)});
        QStringList all = doc.texts();
        // The pattern is anchored at both ends, so page labels such as "1/2" do not match. What
        // remains is the 19 details, none lost or repeated at a page break.
        QCOMPARE(all.filter(QRegularExpression("^\\d+$")).size(), 19);
        for (const Page& p : doc.pages) { // a group header never ends a page without its first detail
            const QStringList t = p.texts();
            // The page footer is the last text, so the one before it is the last text of the body.
            // If that were a group name, the header would stand alone at the foot of the page.
            QVERIFY2(!QStringList({"A", "B", "C"}).contains(t[t.size() - 2]), qPrintable(t.join(',')));
        }
        // Page 2 has group B whole (1200) and room for C's header and first detail (500): C starts there.
        QCOMPARE(doc.pages[1].texts().mid(0, 8), (QStringList{"HEAD", "B", "3", "4", "5", "END", "C", "6"}));

        // No rows: one page with the headers and the footer.
        doc = runBandedReport(r, ReportData(QStringList{"G", "N"}), RunOptions{});
        QCOMPARE(int(doc.pages.size()), 1);
        QCOMPARE(doc.pages[0].texts(), (QStringList{"REPORT", "HEAD", "TOTAL", "1/1"}));
    }

    // The fencers go in out of alphabetical order and across weapons, because the report lists a
    // school's fencers by last name whatever their weapon and counts them together: four and two
    // make "6" entries.
    void completeRosters() {
        // School 5: four in men's saber, two in women's foil; school 2: one; school 7: none.
        addFencer(0, 0, 5, "Zeller", "Ann");
        addFencer(0, 1, 5, "Abbot", "Carl");
        addFencer(0, 2, 5, "Moss", "Dina");
        addFencer(0, 3, 5, "Baker", "Eve");
        addFencer(4, 0, 5, "Carter", "Finn");
        // The stray spaces are deliberate: the report must print "Gail Young", with both names
        // trimmed.
        addFencer(4, 1, 5, "Young ", " Gail ");
        addFencer(1, 0, 2, "Single", "Hal");
        // A null image asks for no logo of its own; the checks below find the built-in logo on the
        // page.
        const Document doc = CompleteRosters(Ctx().dbConn, "2010", QImage(), QDate(2025, 1, 1));
        QCOMPARE(int(doc.pages.size()), 1);
        const QStringList school2{schoolName(2), "1", "Entries", "Hal Single"};
        const QStringList school5{schoolName(5), "6",         "Entries",    "Carl Abbot", "Eve Baker",
                                  "Finn Carter", "Dina Moss", "Gail Young", "Ann Zeller"};
        QStringList expected{"List of Competitors"};
        // Schools are listed by name, not by number, so the names in the test database decide
        // which of the two comes first.
        expected << (schoolName(2) < schoolName(5) ? school2 + school5 : school5 + school2) << "Page 1 of 1";
        QCOMPARE(doc.pages[0].texts(), expected);

        // The title label gets the year but stays hidden: the logo takes its place.
        ReportLayout layout = CompleteRostersLayout();
        // Works on a layout of its own, because the finished document holds only what printed and
        // no longer shows the caption of a hidden label.
        setTitleAndLogo(layout, "2010", QImage());
        QCOMPARE(layout.control("lTournamentYear")->caption, QString("2010 ZEVA Championships"));
        QVERIFY(!layout.control("lTournamentYear")->visible);
        QCOMPARE(layout.control("imgLogo")->picture, builtInLogo());
        // A school without fencers gets no heading at all, rather than one with zero entries.
        QVERIFY(!doc.texts().contains(schoolName(7)));

        // The title label is hidden, the built-in logo is in its place.
        const QString pdf = m_dir->filePath("rosters.pdf");
        QVERIFY(writePdf(doc, pdf));
        const QString text = pdfText(pdf);
        QVERIFY(!text.contains("ZEVA Championships"));
        QVERIFY(text.contains("List of Competitors"));
        QVERIFY(text.contains("Carl Abbot"));
        // The count and the word are separate texts, so the amount of white space pdftotext puts
        // between them is left open.
        QVERIFY(text.contains(QRegularExpression("6\\s+Entries")));
        QVERIFY(text.contains("Page 1 of 1"));
        int images = 0;
        for (const Item& item : doc.pages[0].items)
            if (const auto* img = std::get_if<Image>(&item)) {
                ++images;
                QCOMPARE(img->image, builtInLogo());
            }
        QCOMPARE(images, 1);
        // Two null images compare equal, so without this check the comparisons with the built-in
        // logo would pass even if it failed to load.
        QVERIFY(!builtInLogo().isNull());
    }

    // The fencers of a school alternate between weapons 0 and 3, and the number s * 2 + i / 2
    // keeps each weapon and number pair unique: school 1 gets numbers 2 and 3 in both. Last names
    // run from LastA to LastD, so the sorted order within a school is known.
    void completeRostersPageBreaks() {
        // Twelve schools of four fencers: six schools fill a page, no school is split.
        for (int s = 0; s < 12; ++s)
            for (int i = 0; i < 4; ++i)
                addFencer(i % 2 ? 3 : 0, s * 2 + i / 2, s, QString("Last%1").arg(char('A' + i)),
                          QString("S%1").arg(s, 2, 10, QChar('0')));
        const Document doc = CompleteRosters(Ctx().dbConn, "2025", QImage(), QDate(2025, 1, 1));
        QCOMPARE(int(doc.pages.size()), 2);
        for (int p = 0; p < 2; ++p) {
            const QStringList texts = doc.pages[size_t(p)].texts();
            QCOMPARE(texts.last(), QString("Page %1 of 2").arg(p + 1));
            // "Entries" prints once per school heading, so counting it counts the schools on the
            // page.
            QCOMPARE(texts.count("Entries"), 6);
            // Every school's four fencers stand on the page of its header.
            for (int i = 0; i < texts.size(); ++i)
                if (texts[i] == "Entries")
                    for (int k = 1; k <= 4; ++k)
                        QVERIFY(texts[i + k].endsWith(QString("Last%1").arg(char('A' + k - 1))));
        }
        const QString pdf = m_dir->filePath("rosters.pdf");
        QVERIFY(writePdf(doc, pdf));
        QCOMPARE(pdfPageCount(pdf), 2);
        // The options -f and -l give pdftotext its first and last page, so each call reads a
        // single page and shows that the label stands on the right one.
        QVERIFY(pdfText(pdf, {"-f", "2", "-l", "2"}).contains("Page 2 of 2"));
        QVERIFY(pdfText(pdf, {"-f", "1", "-l", "1"}).contains("Page 1 of 2"));
    }

    // The expected column is the file name that logoFile() picks; an empty one means that no file
    // applies and reportLogo() falls back to the built-in logo.
    void logoRule_data() {
        QTest::addColumn<bool>("colourFile");
        QTest::addColumn<bool>("bwFile");
        QTest::addColumn<bool>("monochrome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both, colour printer") << true << true << false << "ZEVALogo.jpg";
        QTest::newRow("both, monochrome printer") << true << true << true << "ZEVALogoBW.jpg";
        // A monochrome printer prefers the black and white file but takes the colour one when it
        // is the only one there.
        QTest::newRow("colour only, monochrome printer") << true << false << true << "ZEVALogo.jpg";
        // The reverse does not hold: a colour printer gets the built-in logo rather than the black
        // and white file.
        QTest::newRow("black and white only, colour printer") << false << true << false << "";
        QTest::newRow("black and white only, monochrome") << false << true << true << "ZEVALogoBW.jpg";
        QTest::newRow("neither") << false << false << true << "";
    }
    void logoRule() {
        QFETCH(bool, colourFile);
        QFETCH(bool, bwFile);
        QFETCH(bool, monochrome);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        auto write = [&](const QString& name, const QColor& c) {
            QImage img(40, 10, QImage::Format_RGB32);
            // A QImage created from a size has undefined pixels until it is filled.
            img.fill(c);
            QVERIFY(img.save(folder.filePath(name), "JPG"));
        };
        if (colourFile) write("ZEVALogo.jpg", Qt::red);
        if (bwFile) write("ZEVALogoBW.jpg", Qt::black);
        const QString file = logoFile(monochrome, folder.path());
        QCOMPARE(file.isEmpty() ? QString() : QFileInfo(file).fileName(), expected);
        // JPEG does not keep pixels exactly, so a loaded logo is recognised by its size. Both
        // files are 40 by 10; which of them was chosen is settled by the name check above.
        const QImage logo = reportLogo(monochrome, folder.path());
        if (expected.isEmpty())
            QCOMPARE(logo, builtInLogo());
        else
            QCOMPARE(logo.size(), QSize(40, 10));
        QCOMPARE(championshipTitle("2010"), QString("2010 ZEVA Championships"));
    }

    void gridLayout() {
        Grid g(3, 4);
        // Width 0 hides a column, and height 0 below hides a row. Their texts are set all the same
        // and must not show up on the page.
        g.columnWidths = {3000, 0, 2000, 2000};
        g.rowHeights = {300, 300, 0};
        g.setText(0, 0, "Name");
        g.setText(0, 1, "hidden column");
        g.setText(0, 2, "V");
        g.cell(0, 2).align = Align::Center;
        // Merges one row by two columns starting at row 0, column 2. The text set in column 3 lies
        // under the merged cell and must not print.
        g.merge(0, 2, 1, 2);
        g.setText(0, 3, "covered");
        g.setText(1, 0, "Ann");
        g.cell(1, 2).background = QColor(0x80, 0x80, 0x80);
        g.setText(2, 0, "hidden row");
        GridPrintOptions o;
        o.jobName = "ZEVA Results - Men's Saber";
        o.header = boutTableHeaderCode("2025", "Men's Saber", "Standings After Round 3");
        // The slash in the legal text has to come out as typed, so the page must show "Legal 1/2".
        o.footer = systemFooterCode("Legal 1/2");
        o.page.orientation = QPageLayout::Landscape;
        o.fitToPage = true;
        Document doc = layoutGrid(g, o);
        QCOMPARE(int(doc.pages.size()), 1);
        QCOMPARE(doc.pages[0].texts(),
                 (QStringList{"2025 ZEVA Championships", "Men's Saber", "Table and Standings After Round 3",
                              "Name", "V", "Ann", "ZEVA Fencing Championship Scoring System", "Legal 1/2"}));
        // The merged heading spans the two last columns; the shaded cell is filled.
        const auto& items = doc.pages[0].items;
        int shaded = 0;
        for (const Item& item : items) {
            // The merged heading covers 2000 + 2000 = 4000. The bound of 3500 lies well above a
            // single column and leaves room for padding.
            if (const auto* t = std::get_if<TextBox>(&item); t && t->text == "V")
                QVERIFY(t->rect.width() > 3500);
            if (const auto* r = std::get_if<Rect>(&item); r && r->fill == QColor(0x80, 0x80, 0x80)) ++shaded;
        }
        QCOMPARE(shaded, 1);

        // A grid wider than the page is scaled down to fit it, never up.
        Grid wide(25, 34);
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 34; ++c)
                wide.setText(r, c, QString::number(c));
        // The columns add up to 34 * 900 = 30600, nearly twice the page width of 15840, so the
        // grid can fit only when scaled down.
        wide.columnWidths.assign(34, 900);
        doc = layoutGrid(wide, o);
        QCOMPARE(int(doc.pages.size()), 1);
        // The whole sheet, margins included, with the sides swapped for landscape. A text box
        // reaching beyond it would be lost in print.
        const QRect page(QPoint(0, 0), doc.setup.pageSize());
        QCOMPARE(doc.setup.pageSize(), QSize(15840, 12240));
        for (const Item& item : doc.pages[0].items)
            if (const auto* t = std::get_if<TextBox>(&item))
                QVERIFY2(page.contains(t->rect), qPrintable(t->text));
        const QString pdf = m_dir->filePath("grid.pdf");
        QVERIFY(writePdf(doc, pdf));
        const QString text = pdfText(pdf);
        QVERIFY(text.contains("Table and Standings After Round 3"));
        QVERIFY(text.contains("ZEVA Fencing Championship Scoring System"));

        // The plain print runs a tall grid over several pages, rows first.
        o.fitToPage = false;
        Grid tall(100, 2);
        for (int r = 0; r < 100; ++r)
            tall.setText(r, 0, QString("row%1").arg(r));
        doc = layoutGrid(tall, o);
        QVERIFY(doc.pages.size() > 1);
        // The header and footer texts do not match the pattern. A count of 100 with row0 first and
        // row99 last shows that the page breaks neither drop nor repeat a row.
        QStringList rowsSeen = doc.texts().filter(QRegularExpression("^row\\d+$"));
        QCOMPARE(rowsSeen.size(), 100);
        QCOMPARE(rowsSeen.first(), QString("row0"));
        QCOMPARE(rowsSeen.last(), QString("row99"));
    }

    // A text wider than its cell prints smaller, down to 70 % of its size; past that it keeps that size
    // and is cut at the cell's right edge, its start kept. A grid that lets texts run on keeps the size.
    void longTextsInGridCells_data() {
        QTest::addColumn<double>("room"); // the cell's text room, as a share of the text's width
        QTest::addColumn<int>("align");
        QTest::addColumn<double>("printed"); // the printed size, as a share of the font's
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits") << 1.2 << int(Align::Center) << 1.0 << false;
        QTest::newRow("a little too long") << 0.85 << int(Align::Center) << 0.85 << false;
        // Just above the 70 % limit, so shrinking alone still makes the text fit.
        QTest::newRow("just at the limit") << 0.71 << int(Align::Left) << 0.71 << false;
        // At 70 % of its size the text still needs about 0.7 of its full width and has only 0.4,
        // so it is cut.
        QTest::newRow("far too long, left") << 0.4 << int(Align::Left) << 0.7 << true;
        QTest::newRow("far too long, centred") << 0.4 << int(Align::Center) << 0.7 << true;
        QTest::newRow("far too long, right") << 0.2 << int(Align::Right) << 0.7 << true;
    }
    void longTextsInGridCells() {
        QFETCH(double, room);
        QFETCH(int, align);
        QFETCH(double, printed);
        QFETCH(bool, cut);
        const QString text = "First5 O'Brien-Smithersonington-Wolfeschlegel (KES)";
        Grid g(1, 1);
        const double full = QFontMetricsF(g.font.toQFont()).horizontalAdvance(text);
        // The padding is added on both sides, so the room left for the text is the wanted share of
        // its full width: a share of 0.4 leaves 40 %.
        g.columnWidths = {int(std::lround(full * room)) + 2 * g.cellPadding};
        g.setText(0, 0, text);
        g.cell(0, 0).align = Align(align);
        auto box = [&](const Grid& grid) {
            const Document doc = layoutGrid(grid, GridPrintOptions{});
            for (const Item& item : doc.pages[0].items)
                if (const auto* t = std::get_if<TextBox>(&item)) return *t;
            // Reached only if no text box was laid out; the empty text then fails the comparison
            // below.
            return TextBox{};
        };
        const TextBox t = box(g);
        // The box keeps the complete text even when it is cut, as the cutting is left to clipping
        // at paint time.
        QCOMPARE(t.text, text);
        QVERIFY2(std::abs(t.font.pointSize - g.font.pointSize * printed) < 0.02 * g.font.pointSize,
                 qPrintable(QString::number(t.font.pointSize)));
        QVERIFY(t.font.pointSize >= 0.7 * g.font.pointSize - 1e-9);
        // Clipping is on even for a text that fits, as long as the grid does not let texts run on.
        QVERIFY(t.clip);
        const double width = QFontMetricsF(t.font.toQFont()).horizontalAdvance(text);
        // Measured again at the printed size; the allowance of 1 keeps rounding from counting as a
        // cut.
        QCOMPARE(width > t.rect.width() + 1, cut);
        // A cut text starts at the cell's left edge, so its beginning is what stays.
        QCOMPARE(int(t.align), cut ? int(Align::Left) : align);

        // The same cell with run-on allowed: even with room for only a fifth of the text, neither
        // the size nor the text is reduced.
        g.overflow = true;
        const TextBox runOn = box(g);
        QCOMPARE(runOn.font.pointSize, g.font.pointSize);
        QVERIFY(!runOn.clip);
    }
};

// Fonts need a GUI application (offscreen); no widgets are linked.
QTEST_MAIN(tst_printing)
#include "tst_printing.moc"
