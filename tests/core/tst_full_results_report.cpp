// The full results printout: the three levels laid out as a banded report, its page breaks, and the
// PDF read back with pdftotext.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/printing/FullResultsReport.h"
#include "core/printing/Logo.h"

#include <QRegularExpression>
#include <QTest>

using namespace print;

using testing_support::abbreviation;
using testing_support::pdfPageCount;
using testing_support::pdfText;

namespace {

void addResult(int weapon, int a, int b, int touchesA, int touchesB, bool aWon, bool bWon) {
    testing_support::storeResult(weapon, a, b, aWon, touchesA);
    testing_support::storeResult(weapon, b, a, bWon, touchesB);
}

QString schoolName(int team) {
    return Ctx().dbConn.scalar("SELECT FullTeamName FROM Teams WHERE Team = ?", {team}).toString();
}

int images(const Page& page) {
    int n = 0;
    for (const Item& item : page.items)
        n += std::holds_alternative<Image>(item) ? 1 : 0;
    return n;
}

} // namespace

class tst_full_results_report : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() { m_dir = testing_support::freshChampionship(); }

    // A group whose row has no detail still prints its headers and footers, and keeps them together.
    void groupWithoutDetail() {
        ReportLayout r;
        r.page.paper = QSize(12240, 2620); // body 720..1900
        GroupLevel g;
        g.keyFields = {"G"};
        g.header.height = 300;
        g.header.field("fG", QRect(0, 0, 2000, 300), "G", {});
        g.footer.height = 100;
        g.footer.label("lEnd", QRect(0, 0, 2000, 100), "END", {});
        r.groups.push_back(g);
        GroupLevel h = g;
        h.keyFields = {"H"};
        h.header.controls.clear();
        h.header.field("fH", QRect(0, 0, 2000, 300), "H", {});
        h.footer.controls.clear();
        r.groups.push_back(h);
        r.detail.height = 200;
        r.detail.field("fN", QRect(0, 0, 2000, 200), "N", {});
        r.detailPresenceField = "N";
        ReportData data(QStringList{"G", "H", "N"});
        data.addRow({"A", "a1", "1"});
        data.addRow({"A", "a2", QVariant()});
        data.addRow({"B", "b1", QVariant()});
        data.addRow({"B", "b2", "2"});
        // Page 1: A, a1, 1 and a1's empty footer end at 1620; a2 (300) would end below 1900. Page 2: a2,
        // its footer and END end at 1220; B goes with b1 (600), which has no detail, not with b2's detail.
        const Document doc = runBandedReport(r, data, RunOptions{"job", QDate(2025, 1, 1)});
        QCOMPARE(doc.texts(), (QStringList{"A", "a1", "1", "a2", "END", "B", "b1", "b2", "2", "END"}));
        QCOMPARE(int(doc.pages.size()), 3);
        QCOMPARE(doc.pages[0].texts(), (QStringList{"A", "a1", "1"}));
        QCOMPARE(doc.pages[1].texts(), (QStringList{"a2", "END", "B", "b1"}));
        QCOMPARE(doc.pages[2].texts(), (QStringList{"b2", "2", "END"}));
    }

    // A footer that shows nothing is space only: where it does not fit it starts no page of its own.
    void emptyFooterStartsNoPage_data() {
        QTest::addColumn<bool>("groupAfter");
        QTest::newRow("last group") << false;
        QTest::newRow("a group follows") << true;
    }
    void emptyFooterStartsNoPage() {
        QFETCH(bool, groupAfter);
        ReportLayout r;
        r.page.paper = QSize(12240, 2620); // body 720..1900
        GroupLevel g;
        g.keyFields = {"G"};
        g.header.height = 300;
        g.header.field("fG", QRect(0, 0, 2000, 300), "G", {});
        g.footer.height = 100; // nothing in it
        g.repeatHeader = true;
        r.groups.push_back(g);
        r.detail.height = 200;
        r.detail.field("fN", QRect(0, 0, 2000, 200), "N", {});
        ReportData data(QStringList{"G", "N"});
        for (const char* n :
             {"1", "2", "3", "4"}) // A and its four lines end at 1820: the footer would not fit
            data.addRow({"A", n});
        if (groupAfter) data.addRow({"B", "5"});
        const Document doc = runBandedReport(r, data, RunOptions{"job", QDate(2025, 1, 1)});
        QCOMPARE(int(doc.pages.size()), groupAfter ? 2 : 1);
        QCOMPARE(doc.pages[0].texts(), (QStringList{"A", "1", "2", "3", "4"}));
        if (groupAfter) QCOMPARE(doc.pages[1].texts(), (QStringList{"B", "5"})); // B's own header, no repeat
    }

    // A group that runs on to the next page opens it with its header again, with the group's fields.
    void repeatedGroupHeader() {
        ReportLayout r;
        r.page.paper = QSize(12240, 2620); // body 720..1900
        GroupLevel g;
        g.keyFields = {"G"};
        g.header.height = 300;
        g.header.field("fG", QRect(0, 0, 2000, 300), "G", {});
        g.repeatHeader = true;
        r.groups.push_back(g);
        r.detail.height = 200;
        r.detail.field("fN", QRect(0, 0, 2000, 200), "N", {});
        ReportData data(QStringList{"G", "N"});
        for (int n = 1; n <= 8; ++n)
            data.addRow({n <= 7 ? "A" : "B", QString::number(n)});
        const Document doc = runBandedReport(r, data, RunOptions{"job", QDate(2025, 1, 1)});
        QCOMPARE(int(doc.pages.size()), 3);
        QCOMPARE(doc.pages[0].texts(), (QStringList{"A", "1", "2", "3", "4"}));
        QCOMPARE(doc.pages[1].texts(), (QStringList{"A", "5", "6", "7"}));
        QCOMPARE(doc.pages[2].texts(), (QStringList{"B", "8"})); // B's header with its first line
        // Without the option the page continues with the lines alone.
        r.groups[0].repeatHeader = false;
        QCOMPARE(runBandedReport(r, data, RunOptions{"job", QDate(2025, 1, 1)}).pages[1].texts(),
                 (QStringList{"5", "6", "7", "B", "8"}));
    }

    // A small championship: two schools, one of them in two weapons, and a fencer without bouts.
    void pageModel() {
        auto& c = Ctx().dbConn;
        testing_support::seedDrawnWeapon(0, 2); // even fencers of school 0, odd of school 1
        testing_support::seedDrawnWeapon(4, 1); // all of school 0
        c.exec("DELETE FROM Roster WHERE (Weapon = 0 AND FencerNumber > 3) OR (Weapon = 4 AND FencerNumber > "
               "1)");
        addResult(0, 0, 1, 5, 3, true, false);  // group 0: the first round
        addResult(0, 0, 3, 2, 5, false, true);  // groups 0 and 1: the first round's pool
        addResult(0, 2, 1, 4, 4, false, false); // decided by neither: a blank result
        addResult(4, 1, 0, 5, 1, true, false);
        const QString s0 = schoolName(0), s1 = schoolName(1);
        const QString a0 = abbreviation(0), a1 = abbreviation(1);

        const Document doc = FullResults(fullresults::Read(c), QImage());
        QCOMPARE(doc.jobName, QString("ZEVA Full Results"));
        QCOMPARE(int(doc.pages.size()), 1);
        const QStringList head{"Round", "Opponent", "Result"};
        auto bout = [](const QString& opp, const char* vd, int ts, int tr) {
            return QStringList{"1", opp, vd, QString::number(ts), "-", QString::number(tr)};
        };
        QStringList school0 = QStringList{s0, "Men's Saber"} + QStringList{"Last0, First0"} + head +
                              bout("Last1, First1 (" + a1 + ")", "V", 5, 3) +
                              bout("Last3, First3 (" + a1 + ")", "D", 2, 5) + QStringList{"Last2, First2"} +
                              head + bout("Last1, First1 (" + a1 + ")", " ", 4, 4);
        school0 += QStringList{s0, "Women's Foil", "Last0, First0"} + head +
                   bout("Last1, First1 (" + a0 + ")", "D", 1, 5) + QStringList{"Last1, First1"} + head +
                   bout("Last0, First0 (" + a0 + ")", "V", 5, 1);
        const QStringList school1 =
            QStringList{s1, "Men's Saber", "Last1, First1"} + head +
            bout("Last0, First0 (" + a0 + ")", "D", 3, 5) + bout("Last2, First2 (" + a0 + ")", " ", 4, 4) +
            QStringList{"Last3, First3"} + head + bout("Last0, First0 (" + a0 + ")", "V", 5, 2);
        QCOMPARE(doc.pages[0].texts(),
                 s0.compare(s1, Qt::CaseInsensitive) < 0 ? school0 + school1 : school1 + school0);
        // No title line and no page numbers; the logo alone heads the page.
        QVERIFY(!doc.texts().join('|').contains("ZEVA Championships"));
        QVERIFY(!doc.texts().join('|').contains("Page"));
        QCOMPARE(images(doc.pages[0]), 1);
        QCOMPARE(std::get<Image>(doc.pages[0].items[0]).image, builtInLogo());

        // A fencer without bouts keeps his header and captions, with no bout line.
        c.exec("DELETE FROM Results WHERE Weapon = 4");
        const QStringList texts = FullResults(fullresults::Read(c), QImage()).texts();
        const int foil = int(texts.indexOf("Women's Foil"));
        const QStringList foilBlock =
            QStringList{"Women's Foil", "Last0, First0"} + head + QStringList{"Last1, First1"} + head;
        QCOMPARE(texts.mid(foil, 9), foilBlock);

        // A logo handed in replaces the built-in picture.
        QImage logo(40, 10, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QCOMPARE(std::get<Image>(FullResults(fullresults::Read(c), logo).pages[0].items[0]).image, logo);
    }

    // A whole weapon fenced: every fencer has 23 bouts, which stand on the page of his header.
    void pageBreaks() {
        testing_support::seedDrawnWeapon(0, 12); // twelve schools of two fencers
        testing_support::fenceRounds(0);
        const Document doc = FullResults(fullresults::Read(Ctx().dbConn), QImage());
        QVERIFY(doc.pages.size() >= 12); // a school's two fencers do not fit on one page together
        int fencers = 0;
        for (const Page& page : doc.pages) {
            QCOMPARE(images(page), 1);
            const QStringList t = page.texts();
            for (int i = 0; i < t.size(); ++i)
                if (t[i] == "Round") {
                    ++fencers;
                    QVERIFY(i + 2 + 23 * 6 <= t.size());
                    for (int k = 0; k < 23; ++k)
                        QCOMPARE(t[i + 3 + k * 6 + 4], QString("-"));
                }
            // A school header never ends a page.
            QVERIFY(t.size() < 2 || t[t.size() - 1] != "Men's Saber");
        }
        QCOMPARE(fencers, 24);
        const QString pdf = m_dir->filePath("full.pdf");
        QVERIFY(writePdf(doc, pdf));
        QCOMPARE(pdfPageCount(pdf), int(doc.pages.size()));
    }

    // Schools of fencers with 0 to 23 bouts in many mixes: a school's heading never ends a page, and
    // every page opens with the heading of the school it shows first, repeated where a school runs on.
    void schoolHeadingsAtPageBreaks_data() {
        QTest::addColumn<QList<int>>("bouts"); // per fencer, cycled; eight schools of five fencers
        QTest::newRow("full pools") << QList<int>{23};
        QTest::newRow("mixed") << QList<int>{23, 5, 0, 17, 11, 2};
        QTest::newRow("short") << QList<int>{3, 1, 4, 1, 5, 9, 2, 6};
        QTest::newRow("without bouts") << QList<int>{0, 0, 1};
        QTest::newRow("long and none") << QList<int>{20, 0, 21, 0, 19};
    }
    void schoolHeadingsAtPageBreaks() {
        QFETCH(QList<int>, bouts);
        std::vector<fullresults::Block> blocks;
        int cycle = 0;
        for (int school = 0; school < 8; ++school) {
            fullresults::Block b;
            b.team = school;
            b.fullTeamName = QStringLiteral("School %1").arg(school);
            b.weapon = 0;
            b.weaponName = "Men's Saber";
            for (int f = 0; f < 5; ++f) {
                fullresults::Fencer fencer;
                fencer.fencerNumber = school * 5 + f;
                fencer.fullName = QStringLiteral("Fencer %1").arg(fencer.fencerNumber);
                const int n = bouts[cycle++ % bouts.size()];
                for (int k = 0; k < n; ++k)
                    fencer.bouts.push_back({k + 1, QStringLiteral("Opponent %1").arg(k), "V", 5, 3});
                b.fencers.push_back(fencer);
            }
            blocks.push_back(b);
        }
        for (int offset = 0; offset < 12; ++offset) {
            // Shift the breaks through every position: a first school of 0 to 11 bouts more.
            std::vector<fullresults::Block> shifted = blocks;
            fullresults::Fencer& first = shifted[0].fencers[0];
            first.bouts.resize(size_t(std::min(23, int(first.bouts.size()) + offset)),
                               fullresults::Bout{1, "Opponent", "D", 2, 5});
            const Document doc = FullResults(shifted, QImage());
            QVERIFY(doc.pages.size() > 1);
            QString lastSchool;
            QStringList shownFencers;
            for (size_t p = 0; p < doc.pages.size(); ++p) {
                const QStringList t = doc.pages[p].texts();
                QVERIFY(t.size() >= 2);
                const QString where = QStringLiteral("offset %1, page %2").arg(offset).arg(p + 1);
                QVERIFY2(t[0].startsWith("School ") && t[1] == "Men's Saber", qPrintable(where));
                QVERIFY2(t[t.size() - 1] != "Men's Saber", qPrintable(where));
                // The heading a page opens with is the school of its first fencer.
                const int firstFencer = int(t.indexOf(QRegularExpression("Fencer \\d+")));
                QVERIFY2(firstFencer == 2, qPrintable(where));
                const int number = t[firstFencer].mid(7).toInt();
                QCOMPARE(t[0], QStringLiteral("School %1").arg(number / 5));
                if (!lastSchool.isEmpty() && t[0] == lastSchool)
                    QVERIFY2(!shownFencers.contains(t[firstFencer]), qPrintable(where));
                lastSchool = t[0];
                for (const QString& text : t)
                    if (text.startsWith("Fencer ")) shownFencers << text;
            }
            QCOMPARE(shownFencers.size(), 40); // each fencer once
        }
    }

    void pdfReadBack() {
        auto& c = Ctx().dbConn;
        testing_support::seedDrawnWeapon(3, 24);
        addResult(3, 4, 5, 5, 2, true, false);
        const Document doc = FullResults(fullresults::Read(c), QImage());
        const QString pdf = m_dir->filePath("full.pdf");
        QVERIFY(writePdf(doc, pdf));
        const QString text = pdfText(pdf);
        QVERIFY(text.contains(
            QRegularExpression(QRegularExpression::escape(schoolName(4)) + "\\s+Women's Saber")));
        QVERIFY(text.contains(QRegularExpression("Round\\s+Opponent\\s+Result")));
        QVERIFY(text.contains(QRegularExpression("1\\s+Last5, First5 \\(" +
                                                 QRegularExpression::escape(abbreviation(5)) +
                                                 "\\)\\s+V\\s+5\\s*-\\s*2")));
        QVERIFY(text.contains(QRegularExpression("1\\s+Last4, First4 \\(.*\\)\\s+D\\s+2\\s*-\\s*5")));
        QVERIFY(!text.contains("ZEVA Championships"));
    }
};

QTEST_MAIN(tst_full_results_report)
#include "tst_full_results_report.moc"
