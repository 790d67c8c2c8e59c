// The print target on a machine without a printer, and the roster window's "&Print All" through it.
#include "PrintTestSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/PrintSetup.h"
#include "gui/printing/PrintTarget.h"
#include "gui/setup/frmEditRosters.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {

print::Document oneLine(const QString& job, const QString& text) {
    print::Document doc;
    doc.jobName = job;
    print::Page page;
    print::TextBox t;
    t.rect = QRect(1440, 1440, 8000, 400);
    t.text = text;
    page.items.emplace_back(t);
    doc.pages.push_back(page);
    return doc;
}

} // namespace

class tst_print_target : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { initTestEnvironment(); }
    void init() {
        m_dir = freshChampionship();
        print::setTarget(std::make_unique<print::SystemPrintTarget>([] { return false; }));
    }
    void cleanup() { print::setTarget(nullptr); }

    void pdfFileNames_data() {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "ZEVA Results - Men's Saber"
                               << "ZEVA Results - Men's Saber.pdf";
        QTest::newRow("slash and colon") << "ZEVA Results - A/B: C"
                                         << "ZEVA Results - A_B_ C.pdf";
        QTest::newRow("empty") << ""
                               << "ZEVA.pdf";
    }
    void pdfFileNames() {
        QFETCH(QString, job);
        QFETCH(QString, file);
        QCOMPARE(print::pdfPathForJob("/meets/ZEVA2025.mdb", job), QString("/meets/") + file);
    }

    // Without a printer each job is a PDF beside the database; the operator is told where once.
    void noPrinterWritesPdfsBesideTheDatabase() {
        QVERIFY(!print::currentTarget().monochrome());
        QVERIFY(print::printDocument(oneLine("ZEVA Results - Men's Saber", "first job")));
        const QString first = m_dir->filePath("ZEVA Results - Men's Saber.pdf");
        QVERIFY(QFile::exists(first));
        QVERIFY(pdfText(first).contains("first job"));
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().contains(QDir::toNativeSeparators(m_dir->path())));
        // The folder stands on a line of its own, not broken at its first "/".
        QVERIFY(MessageBoxes::lastText().endsWith(":\n\n" + QDir::toNativeSeparators(m_dir->path())));
        QCOMPARE(MessageBoxes::lastStyle().icon, MessageBoxes::Icon::Information);

        QVERIFY(print::printDocument(oneLine("ZEVA Results - Men's Foil", "second job")));
        QVERIFY(pdfText(m_dir->filePath("ZEVA Results - Men's Foil.pdf")).contains("second job"));
        QCOMPARE(MessageBoxes::count(), 1); // told once
    }

    void unwritableFolderNamesTheJob() {
        openInVanishedFolder(m_dir->filePath("gone"));
        QVERIFY(!print::printDocument(oneLine("ZEVA Rosters", "lost")));
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().contains("\"ZEVA Rosters\""));
        QVERIFY(MessageBoxes::lastText().contains("could not be written"));
        QCOMPARE(MessageBoxes::lastStyle().icon, MessageBoxes::Icon::Warning);
        QVERIFY(!QDir(m_dir->filePath("gone")).exists());
        // The folder comes back: the next job is written and the operator is told where.
        QVERIFY(QDir(m_dir->path()).mkdir("gone"));
        QVERIFY(print::printDocument(oneLine("ZEVA Rosters", "found")));
        QVERIFY(pdfText(m_dir->filePath("gone/ZEVA Rosters.pdf")).contains("found"));
        QCOMPARE(MessageBoxes::count(), 2);
    }

    // With a printer set up, jobs go to it with their own orientation; its settings come back after.
    void chosenPrinterGetsTheJob() {
        QPrinter& printer = DefaultPrinter();
        const QString out = m_dir->filePath("printer-output.pdf");
        printer.setOutputFileName(out);
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setColorMode(QPrinter::GrayScale);
        print::setTarget(std::make_unique<print::SystemPrintTarget>()); // asks the printer itself
        QVERIFY(print::currentTarget().monochrome());
        print::Document doc = oneLine("ZEVA Results - Men's Saber", "on the printer");
        doc.setup.orientation = QPageLayout::Landscape;
        const bool ok = print::printDocument(doc);
        const QPageLayout::Orientation after = printer.pageLayout().orientation();
        printer.setOutputFileName(QString());
        printer.setColorMode(QPrinter::Color);
        QVERIFY(ok);
        QCOMPARE(after, QPageLayout::Portrait);
        QVERIFY(pdfText(out).contains("on the printer"));
        QVERIFY(!QFile::exists(m_dir->filePath("ZEVA Results - Men's Saber.pdf")));
        QCOMPARE(MessageBoxes::count(), 0);
    }

    // Print Setup on a machine without a printer: it says where the printouts go and changes nothing,
    // so each later job is still its own PDF beside the championship file.
    void printSetupWithoutAPrinter() {
        const QTemporaryDir home;
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        setInstalledPrinters([] { return QStringList(); });
        print::setTarget(std::make_unique<print::SystemPrintTarget>()); // asks the printer itself
        // A dialog, if one opens, is confirmed as the operator would.
        bool dialogShown = false;
        QTimer confirm;
        confirm.setInterval(20);
        QObject::connect(&confirm, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogShown = true;
                d->accept();
            }
        });
        confirm.start();
        ShowPrintSetup(nullptr);
        confirm.stop();

        QVERIFY(print::printDocument(oneLine("ZEVA Results - Men's Saber", "first job")));
        QVERIFY(print::printDocument(oneLine("ZEVA Rosters", "second job")));
        setInstalledPrinters({});
        qputenv("HOME", savedHome);

        QVERIFY(!dialogShown);
        QVERIFY(pdfText(m_dir->filePath("ZEVA Results - Men's Saber.pdf")).contains("first job"));
        QVERIFY(pdfText(m_dir->filePath("ZEVA Rosters.pdf")).contains("second job"));
        QVERIFY(QDir(home.path()).entryList(QDir::Files).isEmpty());
        QVERIFY(DefaultPrinter().outputFileName().isEmpty());
        // Print Setup said where the printouts go, the folder on a line of its own.
        QVERIFY(MessageBoxes::count() >= 1);
        const QString said = MessageBoxes::history().first().text;
        QVERIFY2(said.contains("PDF files beside the championship file"), qPrintable(said));
        QVERIFY2(said.endsWith(":\n\n" + QDir::toNativeSeparators(m_dir->path())), qPrintable(said));
        QCOMPARE(MessageBoxes::history().first().style.icon, MessageBoxes::Icon::Information);
    }

    // With printers installed, the dialog's PDF pseudo-printer is not kept: the printouts stay where
    // they went, and the operator is told.
    void printSetupKeepsNoPdfFile() {
        const QTemporaryDir home;
        const QByteArray savedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        setInstalledPrinters([] { return QStringList{"Office"}; });
        QPrinter& printer = DefaultPrinter();
        const QString before = printer.printerName();
        bool dialogShown = false, okShown = false;
        QTimer confirm;
        confirm.setInterval(20);
        QObject::connect(&confirm, &QTimer::timeout, [&] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                dialogShown = true;
                // The setup dialog prints nothing: its button says OK, not Print.
                QStringList buttons;
                for (const QDialogButtonBox* box : d->findChildren<QDialogButtonBox*>())
                    for (const QAbstractButton* b : box->buttons())
                        buttons << b->text();
                okShown = buttons.contains("OK") && !buttons.contains("&Print");
                // The offscreen machine has no printer of its own: the dialog can only offer its PDF file.
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(home.filePath("print.pdf"));
                d->accept();
            }
        });
        confirm.start();
        ShowPrintSetup(nullptr);
        confirm.stop();
        setInstalledPrinters({});
        qputenv("HOME", savedHome);

        QVERIFY(dialogShown);
        QVERIFY(okShown);
        QVERIFY(printer.outputFileName().isEmpty());
        QCOMPARE(printer.printerName(), before);
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().startsWith("Print Setup chooses a printer."));
        // This machine has no printer, so the job is a PDF beside the championship file, not print.pdf.
        print::setTarget(std::make_unique<print::SystemPrintTarget>());
        QVERIFY(print::printDocument(oneLine("ZEVA Rosters", "after setup")));
        QVERIFY(pdfText(m_dir->filePath("ZEVA Rosters.pdf")).contains("after setup"));
        QVERIFY(!QFile::exists(home.filePath("print.pdf")));
    }

    void gridPrintsLandscapeFitted() {
        std::vector<print::Document> jobs;
        print::setTarget(std::make_unique<RecordingTarget>(&jobs));
        print::Grid g(2, 40);
        g.columnWidths.assign(40, 1000); // far wider than the page
        g.setText(0, 0, "Name");
        QVERIFY(print::printGridFitLandscape(
            g, print::boutTableHeaderCode("2025", "Men's Saber", "Final Standings"),
            print::systemFooterCode(LegalNotice()), "ZEVA Results - Men's Saber", 2));
        QCOMPARE(int(jobs.size()), 2); // each copy is one job
        QCOMPARE(jobs[0].jobName, QString("ZEVA Results - Men's Saber"));
        QCOMPARE(jobs[0].setup.orientation, QPageLayout::Landscape);
        QCOMPARE(int(jobs[0].pages.size()), 1);
        QVERIFY(jobs[0].texts().contains("Final Table and Standings"));
        QVERIFY(jobs[0].texts().contains(LegalNotice()));
    }

    // "&Print All" of the roster window, as a new user tries it on a machine without a printer.
    void rosterPrintAll() {
        seedDrawnWeapon(0, 12);
        seedDrawnWeapon(3, 12);
        frmEditRosters w(nullptr);
        w.show();
        QVERIFY(w.bPrint->isEnabled());
        QVERIFY(w.mPrint->isEnabled());
        w.bPrint->click();
        const QString pdf = m_dir->filePath("ZEVA Rosters.pdf");
        QVERIFY(QFile::exists(pdf));
        const QString text = pdfText(pdf);
        QVERIFY(text.contains("List of Competitors"));
        QVERIFY(text.contains("First0 Last0"));
        QVERIFY(text.contains(QRegularExpression("4\\s+Entries")));
        QVERIFY(text.contains("Page 1 of 2"));
        QVERIFY(text.contains("Page 2 of 2"));
        QCOMPARE(MessageBoxes::count(), 1);

        QFile::remove(pdf);
        w.mPrint->trigger(); // the menu item does the same, without telling again
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(MessageBoxes::count(), 1);
    }

    // A database that refuses the report's query: the operator is told, nothing is printed.
    void rosterPrintDatabaseError() {
        frmEditRosters w(nullptr);
        Ctx().dbConn.exec("DROP VIEW vRosterReport");
        w.bPrint->click();
        QCOMPARE(MessageBoxes::count(), 1);
        QCOMPARE(MessageBoxes::lastTitle(), QString("Database Error"));
        QVERIFY(MessageBoxes::lastText().startsWith("The list of competitors could not be printed."));
        QVERIFY(!QFile::exists(m_dir->filePath("ZEVA Rosters.pdf")));
    }
};

QTEST_MAIN(tst_print_target)
#include "tst_print_target.moc"
