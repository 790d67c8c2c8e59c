// The HTML result page: a small championship's page against a golden file, the escaping of
// operator and workbook texts, the bracket with and without the bronze bout, the pool grids.
#include "TestSupport.h"
#include "core/app/HtmlNames.h"
#include "core/app/ZEVAMain.h"
#include "core/publish/ExportRun.h"
#include "core/publish/ResultFile.h"
#include "core/publish/ResultHtml.h"
#include "core/publish/StandingsProviders.h"
#include "core/results/XlsReader.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>

using namespace publish;

namespace {

// Builds one bracket entry. The tests pass htmlName as "Last, First", while fullName is in natural
// order and stays empty unless a test needs the fallback in BracketName.
standings::FinalistEntry finalist(int number, const QString& htmlName, const QString& touches,
                                  const QString& fullName = QString()) {
    standings::FinalistEntry e;
    e.fencerNumber = qint16(number);
    e.htmlName = htmlName;
    e.fullName = fullName;
    e.touches = touches;
    return e;
}

// A final four that has been fenced out. Each list opens with an empty entry, so the four fencers
// sit at indexes 1 to 4.
standings::FinalFourState decidedFinalFour() {
    standings::FinalFourState f;
    f.finalSeeds = {standings::FinalistEntry{}, finalist(1, "Berg, Anna", "15"),
                    finalist(2, "Chen, Bo", "11"), finalist(3, "Dunn, Cy", "15"),
                    finalist(4, "\u00C9tienne, Luc", "9")};
    f.finalBracket = {standings::FinalistEntry{}, finalist(1, "Berg, Anna", "15"),
                      finalist(3, "Dunn, Cy", "12"), finalist(2, "Chen, Bo", "15"),
                      finalist(4, "\u00C9tienne, Luc", "13")};
    f.finalPlaces = {standings::FinalistEntry{}, finalist(1, "Berg, Anna", ""), finalist(3, "Dunn, Cy", ""),
                     finalist(2, "Chen, Bo", ""), finalist(4, "\u00C9tienne, Luc", "")};
    f.finalFourInProgress = false;
    f.finalFourSummary = "Gold: Anna Berg\r\nSilver: Cy Dunn";
    return f;
}

// The one text given as htmlName serves twice: name keeps it raw, and htmlName holds what
// ToHtmlName makes of it, so "Berg, Anna" is stored as "Anna Berg". A test that changes a fencer's
// name later has to set both fields.
IndividualRowValues row(const QString& place, const QString& htmlName, const QString& school,
                        const QString& v, double pct, int ts, int tr) {
    IndividualRowValues r;
    r.place = place;
    r.name = htmlName;
    r.htmlName = ToHtmlName(htmlName, true);
    r.school = school;
    r.v = v;
    r.pct = pct;
    r.ts = ts;
    r.tr = tr;
    return r;
}

// Men's scope under injury rule 1 with a bronze bout: a weapon with a final four and two injured
// fencers, a weapon without one, and the team table.
ResultPage smallChampionship() {
    // The values in braces go by position, so a field added or moved in that struct changes what
    // they mean here.
    ResultPage page;
    page.page = {"2025", 1, 1, true, false};
    // Sections appear on the page in the order they are pushed, not by weapon number: weapon 2
    // comes before weapon 1 here, and other tests rely on sections[0], [1] and [2] being this
    // weapon, the foil and the teams.
    Section me;
    me.weapon = 2;
    me.abbreviation = "ME";
    me.reportName = "Men's Ep\u00E9e";
    me.lastRound = "Final Standings";
    me.finalFour = decidedFinalFour();
    me.finalFourSummary = me.finalFour.finalFourSummary;
    me.rows = {row("1", "Berg, Anna", "Kestrel College", "18", 18.0 / 23, 90, 60),
               row("2", "Dunn, Cy", "Marlow", "17", 17.0 / 23, 88, 61),
               row("3", "Chen, Bo", "Oakridge", "16", 16.0 / 23, 80, 70),
               row("4", "\u00C9tienne, Luc", "Oakridge", "15", 15.0 / 23, 75, 70),
               row("5T", "Fox, Di", "Marlow", "10", 0.5, 60, 60),
               row("5T", "Gray, Ed", "Kestrel College", "10", 0.5, 60, 66)};
    // Two names call for the plural note, "have withdrawn", while the foil's single name below
    // calls for "has withdrawn", so this page covers both wordings.
    me.injured = {"Di Fox (MAR)", "Ed Gray (KES)"};
    page.sections.push_back(me);
    Section mf;
    mf.weapon = 1;
    mf.abbreviation = "MF";
    mf.reportName = "Men's Foil";
    mf.lastRound = "Standings After Round 3";
    mf.rows = {row("1", "Hall, Ivo", "Marlow", "12", 0.8, 70, 50),
               row("2", "Ito, Jo", "Oakridge", "3", 0.2, 40, 60)};
    mf.injured = {"Jo Ito (OAK)"};
    page.sections.push_back(mf);
    Section t;
    t.team = true;
    t.abbreviation = "TM";
    t.reportName = "Teams";
    // The six weapon values add up to the total beside them: 10+9+8+7+6+5 is 45, and both
    // 9+8+7+6+10 and 9+9+8+7+6+1 are 40, hence the shared place 2T. One value is left empty to
    // cover a team without a result in that weapon.
    t.teamRows = {{"1", "Kestrel College", "45", {"10", "9", "8", "7", "6", "5"}, "2"},
                  {"2T", "Marlow", "40", {"", "9", "8", "7", "6", "10"}, "0"},
                  {"2T", "Oakridge", "40", {"9", "9", "8", "7", "6", "1"}, "-1"}};
    page.sections.push_back(t);
    return page;
}

// Counts whole lines equal to the given one, leading blanks included; a line that merely contains
// the text is not counted.
int count(const QStringList& lines, const QString& line) {
    return int(lines.count(line));
}

// A pool of 24 in which each cell names its own row, so a value written in the wrong place is easy
// to recognise. Rows are counted from 1, and the bout cells stay empty except for one bout.
bouttable::BoutTable smallBoutTable() {
    bouttable::BoutTable t;
    for (int r = 1; r <= 24; ++r) {
        t.cells[r][bouttable::NumberColumn] = QString::number(r);
        t.cells[r][bouttable::NameColumn] = "Fencer " + QString::number(r);
        t.cells[r][bouttable::SchoolColumn] = "S" + QString::number(r);
        t.cells[r][bouttable::VColumn] = "0";
        t.cells[r][bouttable::TSColumn] = "0";
        t.cells[r][bouttable::TRColumn] = "0";
        t.cells[r][bouttable::IndColumn] = "+0";
    }
    // Bout columns are counted from 0 while fencers are counted from 1, so the opponent n stands
    // at FirstBoutColumn + n - 1. Fencer 2 against 7 is therefore + 6, and the other side of the
    // same bout, 7 against 2, is + 1.
    t.cells[2][bouttable::FirstBoutColumn + 6] = "V5";
    t.cells[7][bouttable::FirstBoutColumn + 1] = "3";
    // Markup characters in a name show whether the grid escapes its cells; boutTableGrid() looks
    // for A&lt;b&gt;.
    t.cells[3][bouttable::NameColumn] = "A<b>";
    return t;
}

} // namespace

// Each private slot is one test for Qt Test, and a slot ending in _data supplies the rows on which
// the test of the same name is run. Most tests build a page in memory, turn it into lines and look
// for whole lines, so a change of indentation or attribute order in the output fails them too.
class tst_result_html : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the tests. The entity table is built here because the fixtures
    // themselves call ToHtmlName through row().
    void initTestCase() {
        testing_support::initTestEnvironment();
        BuildHtmlEntityTable();
    }

    // Reviewed once line by line against the page's description; any change shows here.
    void pageMatchesGoldenFile() {
        const QByteArray bytes =
            EncodeResultLines(ResultHtmlLines(smallChampionship()), Unencodable::CharacterReference);
        const QString golden = QStringLiteral(ZEVA_TEST_DATA) + "/result_page.html";
        // With the variable set, the golden file is rewritten from the current output and then
        // compared with itself, so such a run passes whatever the page looks like. The new file
        // has to be read through before it is kept.
        if (qEnvironmentVariableIsSet("ZEVA_UPDATE_GOLDEN")) {
            // The file object lives only in this block, so it is flushed and closed before the
            // same path is opened for reading below.
            QFile out(golden);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        QFile in(golden);
        QVERIFY2(in.open(QIODevice::ReadOnly), qPrintable(golden));
        const QByteArray expected = in.readAll();
        if (bytes != expected) {
            // Comparing line by line makes the failure show the first line that differs instead of
            // two whole pages. If all the common lines agree, one page is longer, and the
            // comparison of the sizes fails.
            const QList<QByteArray> a = bytes.split('\n'), b = expected.split('\n');
            for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
                QCOMPARE(a[i], b[i]);
            QCOMPARE(a.size(), b.size());
        }
    }

    // The file's bytes, built from sections kept from the last page, are those of the page's lines
    // encoded whole: after a change of one section, of the page's flags, of the number of sections, and
    // with a character the code page cannot hold.
    void pageBytesFollowEveryChange() {
        ResultPage page = smallChampionship();
        // The page is captured by reference, so each call encodes it as it stands at that moment,
        // without going through ResultHtmlBytes.
        auto expected = [&] {
            return EncodeResultLines(ResultHtmlLines(page), Unencodable::CharacterReference);
        };
        QCOMPARE(ResultHtmlBytes(page), expected());
        // The second call on an unchanged page checks the bytes put together from kept sections;
        // the first may have had to build them.
        QCOMPARE(ResultHtmlBytes(page), expected());
        page.sections[0].rows[1].name = "Dunn, \u0141ukasz";
        page.sections[0].rows[1].htmlName = "\u0141ukasz Dunn";
        const QByteArray changed = ResultHtmlBytes(page);
        QVERIFY(changed.contains("&#321;ukasz"));
        QCOMPARE(changed, expected());
        page.page.wdRule = 3;
        QCOMPARE(ResultHtmlBytes(page), expected());
        // The team section goes, so a kept section beyond the new end must not be written any
        // more.
        page.sections.pop_back();
        QCOMPARE(ResultHtmlBytes(page), expected());
        // More sections than any page before: the kept ones grow while the page's bytes are gathered.
        const std::vector<Section> some = page.sections;
        for (int i = 0; i < 6; ++i)
            page.sections.insert(page.sections.end(), some.begin(), some.end());
        QCOMPARE(ResultHtmlBytes(page), expected());
        const QString golden = QStringLiteral(ZEVA_TEST_DATA) + "/result_page.html";
        QFile in(golden);
        QVERIFY(in.open(QIODevice::ReadOnly));
        // After all these changes a fresh copy of the first page must again give the golden bytes,
        // so nothing of the altered sections may linger.
        QCOMPARE(ResultHtmlBytes(smallChampionship()), in.readAll());
    }

    // The parts of a page kept between pages (a section's head, each row of its table, each row of its
    // pool grid, its injury note) follow every change of what they are made of.
    void gridPageBytesFollowEveryChange() {
        ResultPage page = smallChampionship();
        page.page.gridFlag = true;
        page.sections[0].boutTable = smallBoutTable();
        // Both weapons get the same table, so their grid rows start out identical, and a later
        // change in one section must not show in the other.
        page.sections[1].boutTable = smallBoutTable();
        auto expected = [&] {
            return EncodeResultLines(ResultHtmlLines(page), Unencodable::CharacterReference);
        };
        // The changes add up: each one works on the page left by those before it, so their order
        // matters. The steps that touch workbookGrid->rows need the step that sets the grid, and
        // have to come before the one that resets it.
        const std::vector<std::function<void()>> changes = {
            [] {},
            [&] { page.sections[0].boutTable->cells[2][bouttable::FirstBoutColumn + 6] = "4"; },
            [&] { page.sections[1].boutTable->cells[7][bouttable::VColumn] = "1"; },
            [&] { page.sections[1].boutTable->cells[24][bouttable::NameColumn] = "\u0141ukasz"; },
            [&] { std::swap(page.sections[0].rows[4], page.sections[0].rows[5]); },
            [&] { page.sections[0].rows.pop_back(); },
            [&] { page.sections[1].rows.push_back(page.sections[0].rows[0]); },
            [&] { page.sections[0].finalFourSummary.clear(); },
            [&] { page.sections[1].injured.clear(); },
            [&] { page.sections[2].teamRows[1].weapon[5] = "11"; },
            [&] { page.page.wdRule = 1; },
            [&] { page.page.bronzeBout = false; },
            [&] {
                // The section already has a bout table, and now gets a workbook grid as well. The
                // later reset() leaves the bout table alone again, so the choice between the two
                // sources is tested in both directions.
                WorkbookGrid g;
                WorkbookGridRow r;
                r.name = "Sheet Fencer";
                r.fnum = "1";
                g.rows.push_back(r);
                g.count = 1;
                page.sections[1].workbookGrid = g;
            },
            [&] { page.sections[1].workbookGrid->rows[0].school = "S&1"; },
            [&] { page.sections[1].workbookGrid.reset(); },
            [&] { page.page.gridFlag = false; },
            [&] { page.page.gridFlag = true; },
        };
        for (size_t i = 0; i < changes.size(); ++i) {
            changes[i]();
            const QByteArray held = ResultHtmlBytes(page);
            QCOMPARE(held, expected());
            // A page still held is not written over by the next one.
            const QByteArray again = ResultHtmlBytes(page);
            // Comparing the two results alone would not do: if both shared one buffer that had
            // been overwritten, they would still be equal. Hence held is compared once more with a
            // fresh encoding.
            QCOMPARE(held, again);
            QCOMPARE(held, expected());
        }
    }

    void styleSheet() {
        const QStringList sheet = HtmlStyleSheetLines();
        // A rule is counted by its selector line, the only kind that is neither empty nor
        // indented. A selector list spread over two unindented lines would count as two.
        int rules = 0;
        for (const QString& line : sheet)
            if (!line.isEmpty() && !line.startsWith(' ')) ++rules;
        QCOMPARE(rules, 47);
        QCOMPARE(sheet.first(), "@page");
        QCOMPARE(sheet[1], "   {margin:1.0in .75in 1.0in .75in;");
        QCOMPARE(sheet.last(), "   {border-bottom:1.5pt solid black;}");
        const auto fill = sheet.indexOf(".fill, .fillb");
        QCOMPARE(sheet.mid(fill, 6), QStringList({".fill, .fillb", "   {", "   vertical-align:bottom;",
                                                  "   background:silver;", "   }", ""}));
        // A null QString equals an empty one, so this counts the blank lines of the sheet.
        QCOMPARE(sheet.count(QString()), 11);
        // The pool grid's name cells keep a long name inside them (the table's layout is fixed).
        const auto names = sheet.indexOf(".gridlj, .gridljb");
        QVERIFY(names > 0);
        QCOMPARE(sheet.mid(names, 3), QStringList({".gridlj, .gridljb", "   {overflow:hidden;}", ""}));
    }

    // Gender 0 asks for all weapons, 1 for the men's and 2 for the women's, and with 0 the men's
    // links come first.
    void index_data() {
        QTest::addColumn<int>("gender");
        QTest::addColumn<QStringList>("links");
        const QStringList men = {"<LI><A HREF=\"#MS\">Men's Saber</A></LI>",
                                 "<LI><A HREF=\"#MF\">Men's Foil</A></LI>",
                                 "<LI><A HREF=\"#ME\">Men's &Eacute;p&eacute;e</A></LI>"};
        const QStringList women = {"<LI><A HREF=\"#WS\">Women's Saber</A></LI>",
                                   "<LI><A HREF=\"#WF\">Women's Foil</A></LI>",
                                   "<LI><A HREF=\"#WE\">Women's &Eacute;p&eacute;e</A></LI>"};
        QTest::newRow("all") << 0 << men + women;
        QTest::newRow("men") << 1 << men;
        QTest::newRow("women") << 2 << women;
    }
    void index() {
        QFETCH(int, gender);
        QFETCH(QStringList, links);
        // The page has no sections at all, so the links depend on the gender alone and not on what
        // the page contains.
        ResultPage page;
        page.page.genderDownload = gender;
        const QStringList lines = ResultHtmlLines(page);
        const auto ul = lines.indexOf("<UL>");
        const QStringList expected = links + QStringList{"<P><LI><A HREF=\"#TM\">Teams</A></LI>", "</UL>"};
        // The slice runs from the line after <UL> up to and including </UL>, so a missing, extra
        // or misplaced link shifts the rest and fails the comparison.
        QCOMPARE(lines.mid(ul + 1, expected.size()), expected);
    }

    // Operator texts are text on the page; a stored HTML name keeps its well-formed references.
    void escaping() {
        ResultPage page;
        page.page.year = "2025";
        Section s;
        s.abbreviation = "MS";
        // The heading is put in capitals, but its references must stay in small letters: < becomes
        // &lt; and not &LT;. The text therefore has to be in capitals before it is escaped.
        s.reportName = "Men's <Saber> & \"Co\"";
        s.rows = {row("1", "Ko&#322;o, <b>Jan</b>", "A & B <School>", "1", 1, 5, 0)};
        // Replaces the HTML name made by row(), while the raw name keeps its <b>. The last check
        // of this test then shows that the raw name does not reach the page unescaped. In the new
        // name the known references survive, and the & of "&bogus", which has no semicolon,
        // becomes &amp;.
        s.rows[0].htmlName = ToHtmlName("&eacute;mile &amp; co, R&oacute;za &bogus", true);
        s.injured = {"Ann <i>Lee</i> (A&B)"};
        page.sections.push_back(s);
        const QStringList lines = ResultHtmlLines(page);
        QVERIFY(lines.contains("<h2><A NAME=\"MS\">MEN'S &lt;SABER&gt; &amp; &quot;CO&quot;</A></h2>"));
        QVERIFY(lines.contains("    <td class=thickljo>R&oacute;za &amp;bogus &eacute;mile &amp; co</td>"));
        QVERIFY(lines.contains("    <td class=thickljo>A &amp; B &lt;School&gt;</td>"));
        QVERIFY(lines.contains("<p><i>Ann &lt;i&gt;Lee&lt;/i&gt; (A&amp;B) has withdrawn due to injury</i>"));
        QVERIFY(!lines.join('\n').contains("<b>"));
    }

    // The bronze bout adds four visible rows to the bracket, 11 instead of 7.
    void bracket_data() {
        QTest::addColumn<bool>("bronze");
        QTest::addColumn<int>("visibleRows");
        QTest::newRow("without the bronze bout") << false << 7;
        QTest::newRow("with the bronze bout") << true << 11;
    }
    void bracket() {
        QFETCH(bool, bronze);
        QFETCH(int, visibleRows);
        const QStringList lines = HtmlBracketLines(decidedFinalFour(), bronze);
        // Visible rows are recognised by their height of 21, with or without a leading blank; the
        // single hidden row has height 0 and is counted separately.
        int rows = 0;
        for (const QString& l : lines)
            if (l.startsWith("<tr height=21") || l.startsWith(" <tr height=21")) ++rows;
        QCOMPARE(rows, visibleRows);
        QCOMPARE(count(lines, " <tr height=0 style='display:none'>"), 1);
        QCOMPARE(lines.contains("  <td colspan=2 class=lbronze>Bronze Medalist</td>"), bronze);
        QVERIFY(lines.contains("  <td colspan=2 class=gold>Anna Berg</td>"));
        QVERIFY(lines.contains("  <td class=sfname>&Eacute;tienne Luc</td>") ==
                false); // the swap joins first name then last name
        QVERIFY(lines.contains("  <td class=sfname>Luc &Eacute;tienne</td>"));
        QCOMPARE(lines.mid(lines.size() - 3), QStringList({"</table>", "&nbsp;", ""}));
    }

    // A finalist whose HTML name is empty is named by first and last name; nobody known stays empty.
    void bracketNameFallsBackToFullName() {
        // The full name is used as it stands, since it is already in natural order, while an HTML
        // name is turned round at the comma. In the last case the existing reference &#322; is
        // kept and the angle brackets are escaped.
        QCOMPARE(BracketName(finalist(5, "", "", "Anna Berg")), "Anna Berg");
        QCOMPARE(BracketName(finalist(5, "Berg, Anna", "", "Anna Berg")), "Anna Berg");
        QCOMPARE(BracketName(standings::FinalistEntry{}), "");
        QCOMPARE(BracketName(finalist(5, "Ko&#322;o, <Jan>", "")), "&lt;Jan&gt; Ko&#322;o");
    }

    void boutTableGrid() {
        // The narrow columns are one for the fencer's number and 24 for the bouts, which gives the
        // span of 25 and the 25 empty cells counted at the end.
        const QStringList lines = PoolGridLines(smallBoutTable());
        QVERIFY(lines.contains(
            " <col width=23 span=25 style='mso-width-source:userset;mso-width-alt:841;width:17pt'>"));
        QVERIFY(lines.contains("  <td class=gridh width=23 style='width:17pt'>24</td>"));
        QVERIFY(!lines.contains("  <td class=gridh width=23 style='width:17pt'>25</td>"));
        // Row 5: the row starts at the school cell, its own column is the fifth bout cell.
        const auto row5 =
            lines.indexOf("  <td height=19 class=gridrjlb style='height:14.25pt'>S5&nbsp;&nbsp;</td>");
        QVERIFY(row5 > 0);
        QCOMPARE(lines[row5 + 1], "  <td class=gridlj>Fencer 5</td>");
        QCOMPARE(lines[row5 + 2], "  <td class=grid>5</td>");
        QCOMPARE(lines[row5 + 3 + 4], "  <td class=fill>&nbsp;</td>");
        QCOMPARE(lines[row5 + 3 + 23], "  <td class=gridsmb>&nbsp;</td>");
        QCOMPARE(lines[row5 + 3 + 24], "  <td class=gridrj>0&nbsp;</td>");
        QCOMPARE(lines[row5 + 3 + 27], "  <td class=gridrjb>+0&nbsp;</td>");
        // A bout won 5 to 3: V5 in the winner's row, 3 in the loser's.
        const auto row2 = lines.indexOf("  <td class=gridlj>Fencer 2</td>");
        QCOMPARE(lines[row2 + 1 + 7], "  <td class=grid>V5</td>");
        const auto row7 = lines.indexOf("  <td class=gridlj>Fencer 7</td>");
        QCOMPARE(lines[row7 + 1 + 2], "  <td class=grid>3</td>");
        QVERIFY(lines.contains("  <td class=gridlj>A&lt;b&gt;</td>"));
        // Row 24 closes the table with the "b" classes.
        const auto row24 =
            lines.indexOf("  <td height=19 class=gridrjlbb style='height:14.25pt'>S24&nbsp;&nbsp;</td>");
        QCOMPARE(lines[row24 + 1], "  <td class=gridljb>Fencer 24</td>");
        QCOMPARE(lines[row24 + 2], "  <td class=gridb>24</td>");
        QCOMPARE(lines[row24 + 3], "  <td class=gridb>&nbsp;</td>");
        // For fencer 24 the last bout column is also his own cell, so the fill class takes the
        // place of the one for the last column.
        QCOMPARE(lines[row24 + 3 + 23], "  <td class=fillb>&nbsp;</td>");
        QCOMPARE(lines[row24 + 3 + 24], "  <td class=gridrjbb>0&nbsp;</td>");
        QCOMPARE(lines[row24 + 3 + 27], "  <td class=gridrjbrb>+0&nbsp;</td>");
        QCOMPARE(count(lines, "  <td width=23 style='width:17pt'></td>"), 25);
        QCOMPARE(lines.mid(lines.size() - 4), QStringList({" </tr>", " <![endif]>", "</table>", ""}));
    }

    void workbookGrid_data() {
        QTest::addColumn<int>("fencers");
        QTest::newRow("25 numbered fencers") << 25;
        QTest::newRow("fewer lines than 25") << 3;
    }
    // The sheet's rows as they come: "NAME" and rows without a name left out, an empty name written;
    // every row has as many bout cells as the head has numbers.
    void workbookGrid() {
        QFETCH(int, fencers);
        WorkbookGrid g;
        g.count = fencers;
        WorkbookGridRow head;
        head.name = "NAME";
        g.rows.push_back(head);
        for (int f = 1; f <= fencers; ++f) {
            WorkbookGridRow r;
            r.name = "Fencer <" + QString::number(f) + ">";
            r.school = "S&" + QString::number(f);
            r.fnum = QString::number(f);
            // Every bout cell starts as "X", which is written as a blank. From the second fencer
            // on, the bout against fencer 1 is "V5", so one column holds visible results.
            r.c.fill("X");
            r.c[0] = f == 1 ? "X" : "V5";
            r.v = "2";
            r.ts = "40";
            // The indicator is worked out from the touches: 40 - 35 is written "+ 5" with a blank
            // after the sign, and fencer 2's 40 - 45 is written "-5" without one.
            r.tr = f == 2 ? "45" : "35";
            g.rows.push_back(r);
        }
        g.rows.push_back(WorkbookGridRow{}); // no value: skipped
        WorkbookGridRow blank;
        // An empty name is a value and gets its row, unlike the missing name just above. That
        // makes fencers + 1 rows in all.
        blank.name = "";
        g.rows.push_back(blank);

        const QStringList lines = WorkbookGridLines(g);
        QVERIFY(lines.contains(QStringLiteral(" <col width=23 span=%1 style='mso-width-source:userset;"
                                              "mso-width-alt:841;width:17pt'>")
                                   .arg(fencers + 1)));
        QCOMPARE(count(lines, " <tr height=18 style='height:13.5pt;mso-yfti-irow:22'>"), fencers + 1);
        QVERIFY(!lines.contains("  <td class=gridlj>NAME</td>"));
        QVERIFY(lines.contains("  <td class=gridlj></td>"));
        // Offsets from the name cell: + 1 is the number, + 1 + n the bout against n, then V, TS,
        // TR and the indicator at + 2 to + 5 + fencers, and the end of the row at + 6 + fencers.
        const auto first = lines.indexOf("  <td class=gridlj>Fencer &lt;1&gt;</td>");
        QCOMPARE(lines[first - 1],
                 "  <td height=19 class=gridrjlb style='height:14.25pt'>S&amp;1&nbsp;&nbsp;</td>");
        QCOMPARE(lines[first + 2], "  <td class=fill>&nbsp;</td>");
        QCOMPARE(lines[first + 3], "  <td class=grid>&nbsp;</td>");
        QCOMPARE(lines[first + 1 + fencers], "  <td class=gridsmb>&nbsp;</td>");
        QCOMPARE(lines[first + 2 + fencers], "  <td class=gridrj>2&nbsp;</td>");
        QCOMPARE(lines[first + 5 + fencers], "  <td class=gridrjb>+ 5&nbsp;</td>");
        QCOMPARE(lines[first + 6 + fencers], " </tr>");
        const auto second = lines.indexOf("  <td class=gridlj>Fencer &lt;2&gt;</td>");
        QCOMPARE(lines[second + 2], "  <td class=grid>V5</td>");
        QCOMPARE(lines[second + 5 + fencers], "  <td class=gridrjb>-5&nbsp;</td>");
        // The last numbered fencer closes the table.
        const auto last =
            lines.indexOf("  <td class=gridljb>Fencer &lt;" + QString::number(fencers) + "&gt;</td>");
        QVERIFY(last > 0);
        QCOMPARE(lines[last + 1 + fencers], "  <td class=fillb>&nbsp;</td>");
        QCOMPARE(lines[last + 2 + fencers], "  <td class=gridrjbb>2&nbsp;</td>");
        QCOMPARE(lines[last + 5 + fencers], "  <td class=gridrjbrb>+ 5&nbsp;</td>");
        QCOMPARE(count(lines, "  <td width=23 style='width:17pt'></td>"), fencers + 1);
    }

    // A sheet of six fencers numbered 1 to 5 and 25, read from the workbook: one bout column per number
    // up to 25, every result against 25 under its column, 25's row closing the table; a cell without a
    // value empty, an empty text and "X" a blank.
    void workbookGridNumberedBeyondItsCount() {
        const Outcome<xls::Workbook> workbook =
            xls::Workbook::open(QStringLiteral(ZEVA_TEST_DATA) + "/GridNumbers.xls");
        QVERIFY2(workbook, qPrintable(workbook.reason()));
        const std::optional<WorkbookGrid> g = ReadWorkbookGridFrom(&workbook.value(), 1);
        QVERIFY(g);
        // Six fencers were read, but the columns follow the highest number, 25. The two would be
        // the same in a sheet numbered without gaps.
        QCOMPARE(g->count, 6);

        const QStringList lines = WorkbookGridLines(*g);
        QVERIFY(lines.contains(
            " <col width=23 span=26 style='mso-width-source:userset;mso-width-alt:841;width:17pt'>"));
        QVERIFY(lines.contains("  <td class=gridh width=23 style='width:17pt'>25</td>"));
        QCOMPARE(count(lines, " <tr height=18 style='height:13.5pt;mso-yfti-irow:22'>"), 6);
        // Each row: school, name, number, 25 bout cells, V, TS, TR, indicator.
        auto row = [&](int number) {
            const QString b = number == 25 ? "b" : "";
            const auto at =
                lines.indexOf("  <td class=gridlj" + b + ">Fencer " + QString::number(number) + "</td>");
            return at < 0 ? QStringList() : lines.mid(at - 1, 3 + 25 + 4 + 1);
        };
        for (int number : {1, 2, 3, 4, 5, 25}) {
            const QStringList r = row(number);
            QCOMPARE(r.size(), 3 + 25 + 4 + 1);
            QCOMPARE(r.last(), " </tr>");
            QCOMPARE(
                count(r, number == 25 ? "  <td class=fillb>&nbsp;</td>" : "  <td class=fill>&nbsp;</td>"), 1);
            // The fill cell has to stand under the fencer's own number, for 25 as well, although
            // he is only the sixth row.
            QVERIFY(r[2 + number].contains("class=fill"));
        }
        const QStringList first = row(1), third = row(3), fourth = row(4), last = row(25);
        QCOMPARE(first[2 + 2], "  <td class=grid>V5</td>");
        QCOMPARE(first[2 + 6], "  <td class=grid></td>"); // no fencer 6: no value
        QCOMPARE(first[2 + 25], "  <td class=gridsmb>V5</td>");
        QCOMPARE(third[2 + 4], "  <td class=grid></td>");        // not fenced: no value
        QCOMPARE(fourth[2 + 3], "  <td class=grid>&nbsp;</td>"); // an empty text
        // Fencer 25's row carries the closing classes and his results.
        QCOMPARE(last[0], "  <td height=19 class=gridrjlbb style='height:14.25pt'>S25&nbsp;&nbsp;</td>");
        QCOMPARE(last[2], "  <td class=gridb>25</td>");
        QCOMPARE(last[2 + 1], "  <td class=gridb>3</td>");
        QCOMPARE(last[2 + 5], "  <td class=gridb>3</td>");
        QCOMPARE(last[2 + 25], "  <td class=fillb>&nbsp;</td>");
        QCOMPARE(last[2 + 26], "  <td class=gridrjbb>5&nbsp;</td>");
        QCOMPARE(last[2 + 29], "  <td class=gridrjbrb>+ 5&nbsp;</td>");
        QCOMPARE(count(lines, "  <td width=23 style='width:17pt'></td>"), 26);
    }

    void gridsOnlyWithTheGridFlag_data() {
        QTest::addColumn<bool>("gridFlag");
        QTest::newRow("HTML") << false;
        QTest::newRow("HTMLG") << true;
    }
    void gridsOnlyWithTheGridFlag() {
        QFETCH(bool, gridFlag);
        ResultPage page = smallChampionship();
        page.page.gridFlag = gridFlag;
        // The two weapons take their grids from different sources, a bout table and a workbook.
        // Both are set in either run, so with the flag off the test shows that grids which are at
        // hand are still not written.
        page.sections[0].boutTable = smallBoutTable();
        WorkbookGrid g;
        g.count = 1;
        WorkbookGridRow r;
        r.name = "Only";
        r.fnum = "1";
        g.rows.push_back(r);
        page.sections[1].workbookGrid = g;
        const QStringList lines = ResultHtmlLines(page);
        // This column line occurs once in each grid, so its count is the number of grids on the
        // page.
        QCOMPARE(
            count(lines,
                  " <col width=31 span=3 style='mso-width-source:userset;mso-width-alt:1133;width:23pt'>"),
            gridFlag ? 2 : 0);
        if (gridFlag) {
            // Each grid follows its weapon's injury note, before the next section.
            const auto note =
                lines.indexOf("<p><i>Di Fox (MAR), Ed Gray (KES) have withdrawn due to injury</i>");
            QVERIFY(lines[note + 1].startsWith("<p><table x:str border=0"));
            const auto onlyRow = lines.indexOf("  <td class=gridljb>Only</td>");
            QVERIFY(onlyRow >
                    lines.indexOf("<h2><A NAME=\"MF\">MEN'S FOIL - Standings After Round 3</A></h2>"));
            QVERIFY(onlyRow < lines.indexOf("<h2><A NAME=\"TM\">TEAMS</A></h2>"));
            // With a single bout column the indicator is six lines after the name. No touches were
            // given, so the cell is blank rather than +0.
            QCOMPARE(lines[onlyRow + 6], "  <td class=gridrjbrb>&nbsp;</td>");
        }
    }
    // The automatic export on a championship file: the page with grids beside the database, the
    // injury note and the bout table from the file, no magic numbers; an override weapon whose
    // workbook cannot be read loses its grid, and the run says what went wrong.
    void automaticExport() {
        auto dir = testing_support::freshChampionship();
        testing_support::seedDrawnWeapon(0);
        auto& conn = Ctx().dbConn;
        // One bout is stored from both sides. Victory is -1 for true, so fencer 1's row with 5
        // touches has to show as V5 in the grid.
        conn.exec("INSERT INTO Results (Weapon,FencerNumber,Opponent,Victory,Touches) VALUES "
                  "(0,1,6,-1,5),(0,6,1,0,3)");
        // The first name contains markup, so the injury note read from the database has to be
        // escaped as well.
        conn.exec("UPDATE Roster SET Injury = -1, FName = 'Zo<e>' WHERE Weapon = 0 AND FencerNumber = 4");
        const QString abbreviation = conn.scalar("SELECT Abbreviation FROM Teams WHERE Team = 4").toString();
        ExportContext context = ExportContextFromCtx();
        context.year = "2025";
        // Weapon 2 is to take its grid from a workbook, but the provider below returns none. So
        // the run leaves out that grid, names the weapon in gridsLeftOut and still writes the
        // page; weapons 0 and 1 account for the two grids counted later.
        context.weaponOverride[2] = true;
        ExportProviders providers;
        providers.individual = [](int w) {
            standings::IndividualStandings s;
            s.weapon = w;
            s.reportName = QStringLiteral("Weapon %1").arg(w);
            return s;
        };
        providers.teams = [] {
            standings::TeamTable t;
            t.reportName = "Teams";
            t.rows = {standings::TeamRow{}, standings::TeamRow{}};
            t.rows[0].place = "1";
            t.rows[0].school = "Lead School";
            t.rows[1].place = "2";
            // The number in brackets after the school must not reach the page, where the cell
            // reads just "Some School".
            t.rows[1].school = "Some School (4)";
            return t;
        };
        providers.workbookGrid = [](int) { return std::optional<WorkbookGrid>(); };

        const auto r = RunAutomaticExport(conn, 1, context, providers);
        QVERIFY2(r, qPrintable(r.reason()));
        QCOMPARE(r->path, dir->filePath("ZEVA2025.HTML"));
        QCOMPARE(r->gridsLeftOut, std::vector<int>{2});
        QVERIFY(GridsLeftOutText(r.value()).contains("Weapon 2"));

        QFile f(r->path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString page = QString::fromLatin1(f.readAll());
        // Closed before the rename further down, since Windows does not rename a file that is open
        // in this way.
        f.close();
        QVERIFY(page.contains("<h2><A NAME=\"MS\">WEAPON 0</A></h2>\r\n"));
        QVERIFY(page.contains("<p><i>Zo&lt;e&gt; Last4 (" + abbreviation +
                              ") has withdrawn due to injury</i>\r\n"));
        QVERIFY(page.contains("  <td class=grid>V5</td>\r\n"));
        QCOMPARE(page.count("<p><table x:str border=0 cellpadding=0 cellspacing=0 width=902"), 2);
        QVERIFY(page.contains("    <td class=thicklje>Some School</td>\r\n"));
        QVERIFY(!page.contains("WEAPON 3"));

        // The page cannot be replaced: the run fails, says where, and the old page stays.
        const QByteArray before = [&] {
            QFile g(r->path);
            g.open(QIODevice::ReadOnly);
            return g.readAll();
        }();
        QVERIFY(QFile::rename(r->path, r->path + ".keep"));
        // A directory now has the name of the page, so no file can be written there. The automatic
        // run and the explicit HTML export both have to report a failure.
        QVERIFY(QDir(dir->path()).mkdir("ZEVA2025.HTML"));
        const auto failed = RunAutomaticExport(conn, 1, context, providers);
        QVERIFY(!failed);
        QVERIFY(failed.reason().contains("ZEVA2025.HTML"));
        QVERIFY(!RunExport(conn, {"HTML", 1, false}, context, providers));
        QFile kept(r->path + ".keep");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), before);
        conn.close();
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_result_html)
#include "tst_result_html.moc"
