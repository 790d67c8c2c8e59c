// The scoresheet pages: the pool sheet's grid and its footer barcode, the dual and final-four
// reports, and the bars of a page painted at printer resolution read back as a scanner reads them.
#include "BarcodeReader.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "core/entry/RefNum.h"
#include "core/printing/Code128.h"
#include "core/printing/PoolScoresheet.h"
#include "core/printing/PoolScoresheetLayout.h"
#include "core/printing/ScoresheetReports.h"
#include "core/setup/BoutOrder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace testing_support;

namespace {

// The locale is fixed to English so that the expected date texts hold on any machine. The false
// keeps the given day, and true moves to the next one.
const SheetDate Day = ScoresheetDate(QDate(2025, 3, 14), false, QLocale(QLocale::English));

// This is a function and not a constant like Day because the year comes from the context, which
// must be read when a test runs and not during static initialization.
PoolSheetTexts texts() {
    return {Ctx().championshipYear, "Men's Saber", Day, LegalNotice()};
}

// Items are variants, and get_if gives null for the other kinds, so only text boxes are copied
// out, in page order.
std::vector<print::TextBox> boxes(const print::Page& page) {
    std::vector<print::TextBox> out;
    for (const print::Item& item : page.items)
        if (const auto* t = std::get_if<print::TextBox>(&item)) out.push_back(*t);
    return out;
}

// The texts whose boxes start at x, top to bottom.
QStringList column(const print::Page& page, int x) {
    std::vector<print::TextBox> col;
    // The match on x is exact, so a box indented by a single twip belongs to another column. Tests
    // take x from a heading or name they have found instead of writing the number down.
    for (const print::TextBox& t : boxes(page))
        if (t.rect.x() == x) col.push_back(t);
    // The sort is stable, so boxes at the same height keep their page order and the result is the
    // same on every run.
    std::stable_sort(col.begin(), col.end(), [](const print::TextBox& a, const print::TextBox& b) {
        return a.rect.y() < b.rect.y();
    });
    QStringList l;
    for (const print::TextBox& t : col)
        l << t.text;
    return l;
}

// The whole text must match, and the first such box in page order wins. The pointer leads into
// page.items, so it is valid only while the document lives; null means no such text.
const print::TextBox* find(const print::Page& page, const QString& text) {
    for (const print::Item& item : page.items)
        if (const auto* t = std::get_if<print::TextBox>(&item); t && t->text == text) return t;
    return nullptr;
}

// The barcode of a page: its white ground (bars and quiet zones) and its black bars.
struct Bars {
    QRect ground;
    std::vector<QRect> bars;
};
// The barcode is recognized by fill color alone. This works as long as no other rectangle on the
// page is filled pure white or pure black: a later white one would replace the ground, and a black
// one would be counted as a bar. A page without a barcode gives an empty list.
Bars bars(const print::Page& page) {
    Bars b;
    for (const print::Item& item : page.items)
        if (const auto* r = std::get_if<print::Rect>(&item)) {
            if (r->fill == QColor(Qt::white))
                b.ground = r->rect;
            else if (r->fill == QColor(Qt::black))
                b.bars.push_back(r->rect);
        }
    return b;
}

// What a scanner reads across the whole width of the paper at the height of the bars, at three heights.
QString scan(const print::Document& doc, size_t page, int dpi) {
    // The whole page is painted, so the scan line also crosses whatever else stands at that
    // height, as it would on paper.
    const QImage image = renderPage(doc, page, dpi);
    const QRect g = bars(doc.pages[page]).ground;
    QString read;
    for (double f : {0.2, 0.5, 0.8}) {
        // Layout positions are in twips, 1440 to the inch, and are scaled to pixels here. At 300
        // dots per inch a bar module of 15 twips is 3.125 pixels wide, so bar edges seldom fall on
        // whole pixels.
        const int y = int((g.top() + f * g.height()) * dpi / print::TwipsPerInch);
        const QString line = decodeScanLine(image, y);
        // The test macros return without a value and cannot be used in a function that returns a
        // string. A disagreement is therefore returned as text, which fails the caller's
        // comparison and shows both readings.
        if (!read.isEmpty() && line != read) return "lines differ: " + read + " / " + line;
        read = line;
    }
    return read;
}

// Go To reads the scanned text: the slash dropped, the rest a number naming round, weapon, strip set.
QString goTo(const QString& scanned) {
    // The number goes through the same two calls as a typed one: "/0132" becomes 132, then round
    // 0, weapon 2 and strip set 1, given back as "0.2.1".
    const auto n = ReadRefNumText(scanned.mid(1));
    if (!scanned.startsWith('/') || !n) return "unreadable";
    const DecodedRef r = DecodeRefNum(int(*n));
    return QStringLiteral("%1.%2.%3").arg(r.round).arg(r.weapon).arg(r.stripset);
}

} // namespace

// Most tests follow one path: seed the database, read the sheet data, lay it out as a
// print::Document, then search the items of its pages. The scans go one step further and paint the
// page.
class TestScoresheetLayout : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { initTestEnvironment(); }
    // Qt Test calls init() before each test function and again for each data row, so the roster
    // changes one test makes do not reach the next. Only weapons 0, 2 and 5 are seeded, and a test
    // that reads another weapon must seed it here.
    void init() {
        m_dir = freshChampionship();
        for (int w : {0, 2, 5})
            seedDrawnWeapon(w);
    }

    void barRects() {
        const std::vector<int> s = RefNumSymbols(0, 0, 0);
        // The box runs from x 1000 to 4000. The symbol is 79 modules, plus 10 of quiet zone at
        // each side, so at 15 twips it takes 1485 and starts at 2515.
        const auto rects = code128::barRects(QRect(1000, 500, 3000, 400), print::Align::Right, s, 15);
        // The ground covers bars and both quiet zones and ends at the box's right edge.
        QCOMPARE(rects.front().rect, QRect(4000 - (79 + 20) * 15, 500, (79 + 20) * 15, 400));
        QCOMPARE(rects.front().fill, QColor(Qt::white));
        // One ground, three bars for each of the six 11-module symbols, and four bars for the stop
        // symbol make 23 rectangles.
        QCOMPARE(rects.size(), size_t(1 + 6 * 3 + 4));
        // The first bar starts ten modules, 150 twips, inside the ground. The next check asks the
        // same at the right end, where 1 is added because QRect::right() is the last unit inside
        // the rectangle.
        QCOMPARE(rects[1].rect.left(), rects.front().rect.left() + 10 * 15);
        QCOMPARE(rects.back().rect.right() + 1, rects.front().rect.right() + 1 - 10 * 15);
        // Every bar must be a whole number of modules wide. Index 0 is the ground and is left out.
        for (size_t i = 1; i < rects.size(); ++i)
            QCOMPARE(rects[i].rect.width() % 15, 0);
        const auto left = code128::barRects(QRect(1000, 500, 3000, 400), print::Align::Left, s, 15);
        QCOMPARE(left.front().rect.left(), 1000);
    }

    // The digits in names are fencer numbers in the order the sheet prints them. Both the teammate
    // and the stored special case trade the places of fencers 1 and 3, but under different
    // captions.
    void poolSheetPage_data() {
        QTest::addColumn<bool>("storedSpecial");
        QTest::addColumn<bool>("thirdsTeammates");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("names");
        QTest::newRow("standard") << false << false << "Standard"
                                  << "0 1 2 3 4 5";
        QTest::newRow("teammates") << false << true << "Teammate"
                                   << "0 3 2 1 4 5";
        QTest::newRow("stored special") << true << false << "Special"
                                        << "0 3 2 1 4 5";
    }
    void poolSheetPage() {
        QFETCH(bool, storedSpecial);
        QFETCH(bool, thirdsTeammates);
        QFETCH(QString, label);
        QFETCH(QString, names);
        // Only the first of the four orders varies, since the sheet read below is that of strip
        // set 0.
        BuildBoutOrder(0, {storedSpecial ? TeammateSiblingOrder : StandardOrder, StandardOrder, StandardOrder,
                           StandardOrder});
        // This change comes after the bout order is stored but before the sheet is read, so the
        // "Teammate" caption has to come from the roster as it stands at reading time.
        if (thirdsTeammates) Ctx().dbConn.exec("UPDATE Roster SET Team=2 WHERE Weapon=0 AND FencerNumber=5");
        const auto sheets = ReadPoolScoresheets(Ctx().dbConn, 0, 0, texts());
        QCOMPARE(sheets.size(), size_t(1));
        const print::Document doc = print::LayoutPoolScoresheet(sheets[0], "Men's Saber");
        QCOMPARE(doc.pages.size(), size_t(1));
        QCOMPARE(doc.jobName, QString("ZEVA Pool Scoresheet - Men's Saber - Pool 1"));
        QCOMPARE(doc.setup.marginLeft, 480);
        QCOMPARE(doc.setup.marginRight, 480);
        const print::Page& page = doc.pages[0];

        // The fencer block: the heading and the six names by sheet number, in the first column.
        const print::TextBox* heading = find(page, "Name");
        QVERIFY(heading);
        QStringList expected{"Name"};
        for (const QString& n : names.split(' '))
            expected << QStringLiteral("First%1 Last%1").arg(n);
        // The heading and six names are the top seven boxes of the column; mid() drops whatever
        // else starts at the same x further down.
        QCOMPARE(column(page, heading->rect.x()).mid(0, 7), expected);
        // The order caption reads as one: the label right-aligned against "Bout Order".
        const print::TextBox* order = find(page, label);
        const print::TextBox* caption = find(page, "Bout Order");
        QVERIFY(order && caption);
        QCOMPARE(order->align, print::Align::Right);
        // The two captions are 80 twips apart, 40 on each side. The 1 turns the inclusive right()
        // into the edge.
        QCOMPARE(order->rect.right() + 1 + 2 * 40, caption->rect.left());
        QCOMPARE(order->rect.y(), caption->rect.y());
        // The caption row carries no rules; the fencer block and the bout list are ruled.
        const auto ruledAt = [&](const QPoint& p) {
            for (const print::Item& item : page.items)
                if (const auto* r = std::get_if<print::Rect>(&item);
                    r && r->border.isValid() && r->rect.contains(p))
                    return true;
            return false;
        };
        QVERIFY(!ruledAt(caption->rect.center()));
        QVERIFY(!ruledAt(order->rect.center()));
        QVERIFY(ruledAt(heading->rect.center()));
        // The fifteen bouts under their heading, each with both short names.
        const print::TextBox* bout = find(page, "Bout");
        QVERIFY(bout);
        QStringList labels = column(page, bout->rect.x());
        // Six fencers who each meet once give 6 * 5 / 2 = 15 bouts, and the heading makes 16.
        QCOMPARE(labels.size(), 16);
        QStringList printed;
        for (const PoolSheetBout& b : sheets[0].bouts)
            printed << b.label;
        QCOMPARE(labels.mid(1), printed);
        for (const char* t : {"Signature", "Warnings", "Touches", "Competitor", "V", "No.", "School"})
            QVERIFY2(find(page, t), t);
        // Everything stays within the page's margins.
        for (const print::TextBox& t : boxes(page)) {
            // The page is 12240 by 15840 twips, which is 8.5 by 11 inches, with side margins of
            // 480. The right side allows 3 twips of slack; the bottom is checked only against the
            // paper's edge.
            QVERIFY2(t.rect.left() >= 480 && t.rect.right() <= 12240 - 480 + 3, qPrintable(t.text));
            QVERIFY2(t.rect.bottom() < 15840, qPrintable(t.text));
        }
    }

    // The footer: the reference text, and the barcode as bars at the right margin below the grid
    // (no text in the barcode face is left to print).
    void poolFooterBarcode_data() {
        QTest::addColumn<int>("weapon");
        QTest::addColumn<int>("stripset");
        QTest::addColumn<QString>("ref");
        // The first digit is the round, which is 1 for every pool sheet; weapon and strip set
        // follow, each raised by one.
        QTest::newRow("weapon 1 pool 1") << 0 << 0 << "111";
        QTest::newRow("weapon 3 pool 2") << 2 << 1 << "132";
        QTest::newRow("weapon 6 pool 4") << 5 << 3 << "164";
    }
    void poolFooterBarcode() {
        QFETCH(int, weapon);
        QFETCH(int, stripset);
        QFETCH(QString, ref);
        const auto sheets = ReadPoolScoresheets(Ctx().dbConn, weapon, stripset, texts());
        QCOMPARE(sheets.size(), size_t(1));
        const print::Document doc = print::LayoutPoolScoresheet(sheets[0], "Men's Saber");
        const print::Page& page = doc.pages[0];
        const print::TextBox* refText = find(page, "Ref #2025-" + ref);
        QVERIFY(refText);
        for (const print::TextBox& t : boxes(page))
            QVERIFY(t.font.family != code128::FontFamily);
        const Bars b = bars(page);
        QCOMPARE(b.bars.size(), size_t(6 * 3 + 4));
        // The ground, quiet zone included, ends exactly at the right margin, x 11760. Its width of
        // 99 modules at 15 twips is 1485.
        QCOMPARE(b.ground.right() + 1, 12240 - 480);
        QCOMPARE(b.ground.width(), (code128::BarModules(RefNumSymbols(0, weapon, stripset)) + 20) * 15);
        QVERIFY(b.ground.bottom() < refText->rect.top());
        const print::TextBox* lastBout = find(page, sheets[0].bouts[14].label);
        // Together with the check above, this fixes the order down the page: last bout, barcode,
        // reference text.
        QVERIFY(lastBout && b.ground.top() > lastBout->rect.bottom());
        // Rendered at printer resolution, the bars read as the slash, a zero and the reference
        // number, and Go To opens that pool.
        QCOMPARE(scan(doc, 0, 300), "/0" + ref);
        // At 200 dots per inch a module is only about 2.08 pixels wide, so this is the harder
        // reading of the two.
        QCOMPARE(goTo(scan(doc, 0, 200)), QStringLiteral("0.%1.%2").arg(weapon).arg(stripset));
    }

    // A real scanner's reader, where one is installed, reads the whole page.
    void pageReadByZbar() {
        const QString zbar = QStandardPaths::findExecutable("zbarimg");
        if (zbar.isEmpty()) QSKIP("zbarimg is not installed");
        const auto pools = ReadPoolScoresheets(Ctx().dbConn, 2, 1, texts());
        // Round 6, weapon 5 and strip set 3 count from 0 and print as 764. Naming a strip set
        // narrows the round to one matchup, which the next line confirms.
        const auto duals = ReadDualScoresheets(Ctx().dbConn, 5, {6}, 3, "2025", Day);
        QCOMPARE(duals.matchups.size(), size_t(1));
        const std::vector<std::pair<print::Document, QString>> pages{
            {print::LayoutPoolScoresheet(pools[0], "Men's Epée"), "/0132"},
            {print::LayoutDualScoresheets(duals, QImage(), "x"), "/0764"}};
        for (const auto& [doc, expected] : pages) {
            // Both pages use the same file name. This works because each zbarimg run has finished
            // before the next page is saved.
            const QString file = m_dir->filePath("page.png");
            QVERIFY(renderPage(doc, 0, 300).save(file));
            QProcess p;
            // The order of the switches matters: the first turns every symbology off, the second
            // turns Code 128 back on. The ruled lines of the sheet then cannot be reported as some
            // other kind of barcode, which would add lines to the output.
            p.start(zbar, {"--raw", "-q", "-Sdisable", "-Scode128.enable", file});
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(QString::fromLatin1(p.readAllStandardOutput()).trimmed(), expected);
        }
    }

    void dualSheetPages() {
        const SheetDate tomorrow = ScoresheetDate(QDate(2025, 3, 14), true, QLocale(QLocale::English));
        // Both roster changes must come before the read below, because the layout sees only what
        // ReadDualScoresheets returned.
        Ctx().dbConn.exec("UPDATE Roster SET Excluded=-1 WHERE Weapon=0 AND FencerNumber=1");
        Ctx().dbConn.exec(
            "UPDATE Roster SET ScoresheetText='SPECTATOR YELLOW' WHERE Weapon=0 AND FencerNumber=0");
        // Without a strip set, every pool of the two rounds is read: 2 * 4 = 8 matchups. Rounds 1
        // and 3 count from 0, so the job name says 2 and 4.
        const auto data = ReadDualScoresheets(Ctx().dbConn, 0, {1, 3}, std::nullopt, "2025", tomorrow);
        QCOMPARE(data.matchups.size(), size_t(8));
        const QString job = print::DualScoresheetsJobName("Men's Saber", {1, 3}, std::nullopt);
        QCOMPARE(job, QString("ZEVA Dual Scoresheets - Men's Saber - Rounds 2, 4"));
        const print::Document doc = print::LayoutDualScoresheets(data, QImage(), job);
        QCOMPARE(doc.jobName, job);
        // One page per matchup, each with its own number and bars.
        QCOMPARE(doc.pages.size(), size_t(8));
        for (size_t i = 0; i < doc.pages.size(); ++i) {
            const print::Page& page = doc.pages[i];
            const DualMatchupSheet& m = data.matchups[i];
            QVERIFY(find(page, "Ref #2025-"));
            // The number is a box of its own, apart from the "Ref #2025-" caption, so find() has
            // to look for each by itself.
            QVERIFY(find(page, m.refNum));
            QVERIFY(find(page, m.leftGroup) && find(page, m.rightGroup) && find(page, "&"));
            QVERIFY(find(page, m.stripName));
            QCOMPARE(bars(page).bars.size(), size_t(6 * 3 + 4));
            for (const print::TextBox& t : boxes(page))
                QVERIFY(t.font.family != code128::FontFamily);
            // Three subrounds of three bouts.
            QCOMPARE(page.texts().count("V/D"), 6);
            QCOMPARE(page.texts().count("TS"), 6);
        }
        const print::Page& first = doc.pages[0];
        for (const char* t : {"Event:", "Men's Saber", "Date:", "Saturday, March 15, 2025", "Round:", "2",
                              "Pool:", "1", "Strip(s):", "Referees:", "Referee Signature"})
            QVERIFY2(find(first, t), t);
        // Round 2, pool 1 is group A against group E; the first subround's left fencers are the order
        // numbers 3, 1 and 2.
        const print::TextBox* leftName = find(first, "First0 Last0");
        QVERIFY(leftName);
        QCOMPARE(leftName->align, print::Align::Right);
        const QStringList left = column(first, leftName->rect.x());
        // Other boxes may start at the same x above the names, so the three are taken from the
        // first name onward. The third fencer is the excluded one, and the word stands in place of
        // the name.
        QCOMPARE(left.mid(left.indexOf("First0 Last0"), 3),
                 QStringList({"First0 Last0", "First2 Last2", "EXCLUDED"}));
        const QStringList orders = column(first, find(first, "3")->rect.x());
        QCOMPARE(orders.mid(0, 3), QStringList({"3", "1", "2"}));
        QVERIFY(find(first, "SPECTATOR YELLOW"));
        QCOMPARE(scan(doc, 0, 300), QString("/0211"));
        // The last page is round 3 and strip set 3, so this also shows that pages follow the order
        // of rounds and pools.
        QCOMPARE(goTo(scan(doc, 7, 300)), QString("3.0.3"));
    }

    void dualDateKeepsItsYear() {
        // The day after September 23, 2025 is Wednesday, September 24. It joins the longest
        // English weekday name to the longest month name, so it is the date most likely to outgrow
        // its field.
        const SheetDate wednesday = ScoresheetDate(QDate(2025, 9, 23), true, QLocale(QLocale::English));
        const QString shown = print::DualScoresheetsDate(wednesday);
        QVERIFY(shown.endsWith("2025"));
        const QFontMetricsF fm(print::FontSpec{"Times New Roman", 12}.toQFont());
        QVERIFY(fm.horizontalAdvance(shown) <= DualDateFieldTwips);
        // A date that fits is shown in full and unchanged.
        QCOMPARE(print::DualScoresheetsDate(Day), QString("Friday, March 14, 2025"));
        // A single round and a single pool give the singular wording, both raised by one: 4 and 2
        // print as Round 5, Pool 3.
        QCOMPARE(print::DualScoresheetsJobName("Men's Foil", {4}, 2),
                 QString("ZEVA Dual Scoresheets - Men's Foil - Round 5, Pool 3"));
    }

    void finalFourSheets() {
        const QDate day(2025, 3, 16);
        // Unlike the other sheets, these take no locale, so the expected text is built from the
        // system's own long format and the test holds under any language setting.
        const QString date = QLocale::system().toString(day, QLocale::LongFormat);
        const auto blank = ReadFinalFourScoresheets(Ctx().dbConn, 0, {0, 1, 10, 11}, day);
        const print::Document before = print::LayoutFinalFourScoresheets(
            blank, QImage(), print::FinalFourScoresheetsJobName("Men's Saber"));
        QCOMPARE(before.jobName, QString("ZEVA Final Four Scoresheets - Men's Saber"));
        // Two sheets to a page; a bout not yet known is a blank sheet with its name.
        QCOMPARE(before.pages.size(), size_t(2));
        const QStringList t = before.texts();
        for (const char* name : {"Semifinal A", "Semifinal B", "Gold Medal Bout", "Bronze Medal Bout"})
            QCOMPARE(t.count(name), 1);
        QCOMPARE(t.count("Men's Saber"), 4);
        QCOMPARE(t.count(date), 4);
        QCOMPARE(t.count("Strip #"), 4);
        // Each of the four sheets has this line twice, once for each fencer.
        QCOMPARE(t.count("Y    R    G3R   Black"), 8);
        QCOMPARE(t.count("29"), 4);
        // Seeded fencers are named "First" and a number, so the absence of that word shows that no
        // name was printed.
        QVERIFY(!t.join(' ').contains("First"));
        for (const print::Page& p : before.pages)
            QVERIFY(bars(p).bars.empty());

        // The order of the list is the seeding, and the first semifinal pairs its first with its
        // last entry: fencer 1 on top, fencer 4 below.
        finalfour::SaveSeeding(Ctx().dbConn, 0, {1, 2, 3, 4});
        const auto seeded = ReadFinalFourScoresheets(Ctx().dbConn, 0, {0, 1, 10}, day);
        const print::Document after = print::LayoutFinalFourScoresheets(seeded, QImage(), "x");
        // Three sheets at two to a page leave the gold medal bout alone on the second page.
        QCOMPARE(after.pages.size(), size_t(2));
        const print::Page& p = after.pages[0];
        const print::TextBox* top = find(p, "First1 Last1");
        const print::TextBox* bottom = find(p, "First4 Last4");
        QVERIFY(top && bottom);
        QVERIFY(top->rect.y() < bottom->rect.y());
        QVERIFY(find(p, seeded[0].topTeam) && find(p, seeded[0].bottomTeam));
        QCOMPARE(seeded[0].topTeam, seeded[0].topTeam.toUpper());
        QVERIFY(find(after.pages[1], "Gold Medal Bout"));
        // The seeding settles only the semifinals, so the gold medal bout still has no names.
        QVERIFY(!after.pages[1].texts().join(' ').contains("First"));
    }

    // A line given from its top right end to its bottom left end is drawn rising, as given.
    void reportLineEitherWay() {
        print::ReportLayout r;
        r.detail.height = 1000;
        r.detail.line("a", QPoint(900, 100), QPoint(100, 900));
        r.detail.line("b", QPoint(100, 100), QPoint(900, 900));
        print::ReportData d({"x"});
        // One row of data prints the detail band once, so each line of the layout appears exactly
        // once.
        d.addRow({1});
        const print::Document doc = print::runBandedReport(r, d, {});
        std::vector<print::Line> lines;
        for (const print::Item& item : doc.pages[0].items)
            if (const auto* l = std::get_if<print::Line>(&item)) lines.push_back(*l);
        QCOMPARE(lines.size(), size_t(2));
        const int x0 = r.page.marginLeft;
        const int y0 = r.page.marginTop;
        const auto ends = [&](const print::Line& l) {
            // Taking off the margins gives positions within the band, and the swap puts the left
            // end first, so the check does not depend on the direction in which a line was stored.
            QPoint a = l.from - QPoint(x0, y0), b = l.to - QPoint(x0, y0);
            if (a.x() > b.x()) std::swap(a, b);
            return std::pair{a, b};
        };
        // y grows downward, so a rising line has the larger y at its left end: 900 against 100 for
        // line "a". Line "b" falls, and there the comparison turns round.
        QCOMPARE(ends(lines[0]).first.y() > ends(lines[0]).second.y(), true);
        QCOMPARE(ends(lines[1]).first.y() < ends(lines[1]).second.y(), true);
    }
};

// Fonts need a GUI application (offscreen); no widgets are linked.
QTEST_MAIN(TestScoresheetLayout)
#include "tst_scoresheet_layout.moc"
