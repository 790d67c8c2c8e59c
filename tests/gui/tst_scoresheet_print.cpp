// The scoresheet window printing for real: PDFs beside the database on a machine without a printer,
// and the printed barcodes, painted at printer resolution and scanned, opening the same pool or
// matchup through Go To in the entry windows.
#include "BarcodeReader.h"
#include "KeyboardTestSupport.h"
#include "PrintTestSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "gui/app/MessageBoxes.h"
#include "gui/entry/frmChooseRefNum.h"
#include "gui/entry/frmEnterDual.h"
#include "gui/entry/frmEnterPool.h"
#include "gui/printing/PrintTarget.h"
#include "gui/printing/frmPrintScoresheets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {

// What a scanner reads off one printed page, painted at 300 dots per inch: the scan line runs
// across the whole paper at the middle of the bars.
QString scanPage(const print::Document& doc, size_t page) {
    const int dpi = 300;
    const QImage image = renderPage(doc, page, dpi);
    for (const print::Item& item : doc.pages[page].items)
        if (const auto* r = std::get_if<print::Rect>(&item); r && r->fill == QColor(Qt::white))
            return decodeScanLine(image, r->rect.center().y() * dpi / print::TwipsPerInch);
    return "no barcode";
}

// Answers the Go To chooser with the scanned text, as the scanner types it, once the chooser is open
// (the dual window lets pending messages run before it opens it).
void scanIntoChooser(const QString& text, int attempts = 200) {
    QTimer::singleShot(5, [text, attempts] {
        auto* dlg = qobject_cast<frmChooseRefNum*>(testing_support::topWindow());
        if (!dlg) {
            if (attempts > 0) scanIntoChooser(text, attempts - 1);
            return;
        }
        QTest::keyClicks(dlg->tRefNum, text);
        QTest::keyClick(dlg->tRefNum, Qt::Key_Return);
    });
}

} // namespace

class tst_scoresheet_print : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<print::Document> m_jobs;

    void print(const QList<int>& rounds, const QList<int>& finalFour = {}) {
        frmPrintScoresheets w(nullptr);
        for (int r : rounds)
            w.cbRound[size_t(r)]->setChecked(true);
        for (int f : finalFour)
            w.cbFinalFour[size_t(f)]->setChecked(true);
        w.bPrint->click();
        QVERIFY(!w.cbRound[0]->isChecked());
    }

private slots:
    void initTestCase() { initTestEnvironment(); }
    void init() {
        m_dir = drawnChampionship(0);
        Ctx().curWeapon = 0;
        Ctx().maxRound = 6;
        Ctx().maxStripset = 3;
        m_jobs.clear();
    }
    void cleanup() { print::setTarget(nullptr); }

    // No printer: "Round 1" and "Round 4" leave four pool sheets and the four dual sheets as PDFs
    // beside the database, named after their jobs; the operator is told where once.
    void roundsOneAndFourLeavePdfs() {
        print::setTarget(std::make_unique<print::SystemPrintTarget>([] { return false; }));
        MessageBoxes::clear();
        print({0, 3});
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().startsWith("No printer is installed."));
        const QDir dir(m_dir->path());
        QCOMPARE(dir.entryList({"*.pdf"}, QDir::Files, QDir::Name),
                 QStringList({"ZEVA Dual Scoresheets - Men's Saber - Round 4.pdf",
                              "ZEVA Pool Scoresheet - Men's Saber - Pool 1.pdf",
                              "ZEVA Pool Scoresheet - Men's Saber - Pool 2.pdf",
                              "ZEVA Pool Scoresheet - Men's Saber - Pool 3.pdf",
                              "ZEVA Pool Scoresheet - Men's Saber - Pool 4.pdf"}));
        for (int pool = 1; pool <= 4; ++pool) {
            const QString text = pdfText(
                dir.filePath(QStringLiteral("ZEVA Pool Scoresheet - Men's Saber - Pool %1.pdf").arg(pool)));
            QVERIFY2(text.contains(QStringLiteral("Ref #2025-11%1").arg(pool)), qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("Round 1, Pool %1").arg(pool)));
            QVERIFY(text.contains("2025 ZEVA Championships"));
            QVERIFY(text.contains("Men's Saber"));
            QVERIFY(text.contains(QRegularExpression("Standard\\s+Bout Order")));
            QVERIFY(text.contains("Referee Signature"));
            QVERIFY(text.contains("ZEVA Fencing Championship Scoring System"));
            QCOMPARE(text.count('\f'), 1);
        }
        const QString duals = pdfText(dir.filePath("ZEVA Dual Scoresheets - Men's Saber - Round 4.pdf"));
        QCOMPARE(duals.count('\f'), 4);
        const QStringList pages = duals.split('\f');
        for (int set = 1; set <= 4; ++set) {
            QVERIFY2(
                pages[set - 1].contains(QRegularExpression(QStringLiteral("Ref #2025-\\s*41%1").arg(set))),
                qPrintable(pages[set - 1]));
            QVERIFY(pages[set - 1].contains(QRegularExpression(QStringLiteral("Pool:\\s+%1").arg(set))));
            QVERIFY(pages[set - 1].contains(QRegularExpression("Round:\\s+4")));
        }
        QVERIFY(duals.contains("Referee Signature"));
    }

    // The printed bars read "/0" and the number; scanned into Go To they open that pool in the pool
    // window and that matchup in the dual window.
    void barcodesOpenTheSamePoolOrMatchup() {
        print::setTarget(std::make_unique<RecordingTarget>(&m_jobs));
        Ctx().curWeapon = 0;
        print({0, 3});
        QCOMPARE(m_jobs.size(), size_t(5));

        Ctx().curRound = 0;
        Ctx().curStripset = 0;
        frmEnterPool pool(nullptr);
        pool.show();
        QVERIFY(QTest::qWaitForWindowActive(&pool));
        for (int set = 3; set >= 0; --set) {
            const QString scanned = scanPage(m_jobs[size_t(set)], 0);
            QCOMPARE(scanned, QStringLiteral("/011%1").arg(set + 1));
            scanIntoChooser(scanned);
            pool.mGoto_Click();
            QCOMPARE(pool.lRefNum->text(), QStringLiteral("Ref #11%1").arg(set + 1));
            QCOMPARE(Ctx().curStripset, qint16(set));
        }
        pool.close();

        Ctx().curRound = 1;
        Ctx().curStripset = 0;
        frmEnterDual dual(nullptr);
        dual.show();
        QVERIFY(QTest::qWaitForWindowActive(&dual));
        const print::Document& duals = m_jobs[4];
        QCOMPARE(duals.pages.size(), size_t(4));
        for (size_t page = 0; page < 4; ++page) {
            const QString scanned = scanPage(duals, page);
            QCOMPARE(scanned, QStringLiteral("/041%1").arg(page + 1));
            scanIntoChooser(scanned);
            dual.mGoto_Click();
            QCOMPARE(dual.lRefNum->text(), QStringLiteral("Ref #41%1").arg(page + 1));
            QCOMPARE(Ctx().curRound, qint16(3));
            QCOMPARE(Ctx().curStripset, qint16(page));
        }
        QCOMPARE(MessageBoxes::count(), 0);
    }

    // Final-four sheets: blank with the bouts' names before seeding, the fencers' names after.
    void finalFourBeforeAndAfterSeeding() {
        print::setTarget(std::make_unique<RecordingTarget>(&m_jobs));
        Ctx().bronzeBout = true;
        print({}, {0, 1});
        QCOMPARE(m_jobs.size(), size_t(1));
        QCOMPARE(m_jobs[0].jobName, QString("ZEVA Final Four Scoresheets - Men's Saber"));
        QStringList t = m_jobs[0].texts();
        for (const char* bout : {"Semifinal A", "Semifinal B", "Gold Medal Bout", "Bronze Medal Bout"})
            QCOMPARE(t.count(bout), 1);
        QVERIFY(!t.join(' ').contains("Last"));

        finalfour::SaveSeeding(Ctx().dbConn, 0, {1, 2, 3, 4});
        Ctx().bronzeBout = false;
        print({}, {0, 1});
        QCOMPARE(m_jobs.size(), size_t(2));
        t = m_jobs[1].texts();
        for (const char* name : {"First1 Last1", "First4 Last4", "First3 Last3", "First2 Last2"})
            QCOMPARE(t.count(name), 1);
        QCOMPARE(t.count("Gold Medal Bout"), 1);
        QCOMPARE(t.count("Bronze Medal Bout"), 0);
    }

    // A print that fails is told once; the jobs after it are not printed.
    void failedPrintStopsTheRest() {
        openInVanishedFolder(m_dir->filePath("gone"));
        print::setTarget(std::make_unique<print::SystemPrintTarget>([] { return false; }));
        MessageBoxes::clear();
        print({0, 3});
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().contains("\"ZEVA Pool Scoresheet - Men's Saber - Pool 1\""));
        QVERIFY(QDir(m_dir->path()).entryList({"*.pdf"}).isEmpty());
    }
};

QTEST_MAIN(tst_scoresheet_print)
#include "tst_scoresheet_print.moc"
