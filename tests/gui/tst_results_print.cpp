// The results window's "&Print" and "&Grid Only": the dialog and the letterhead question, the jobs in
// order, the commands greyed while the run goes, failures named, the PDFs beside the database, and the
// awards script instead of printing.
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "core/publish/Awards.h"
#include "gui/app/MessageBoxes.h"
#include "gui/printing/PrintTarget.h"
#include "gui/publish/Downloads.h"
#include "gui/results/frmChooseResults.h"
#include "gui/results/frmShowResults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace testing_support;

namespace {

struct Job {
    QString name;
    bool commandsEnabled; // any of the window's commands, while the job printed
};

// Keeps the jobs and whether the window's commands could be used while each printed.
class RecordingTarget : public print::PrintTarget {
public:
    RecordingTarget(std::vector<Job>* jobs, frmShowResults** window) : m_jobs(jobs), m_window(window) {}
    bool monochrome() const override { return false; }
    bool print(const print::Document& doc) override {
        bool enabled = false;
        if (frmShowResults* w = *m_window)
            for (bool on : {w->bPrint[0]->isEnabled(), w->bPrint[1]->isEnabled(), w->bExit->isEnabled(),
                            w->mPrint[0]->isEnabled(), w->mPrint[1]->isEnabled(), w->hsReport[0]->isEnabled(),
                            w->tabCategory->isEnabled()})
                enabled = enabled || on;
        m_jobs->push_back({doc.jobName, enabled});
        return true;
    }

private:
    std::vector<Job>* m_jobs;
    frmShowResults** m_window;
};

// Answers the print-choice dialog once it is up.
void answerDialog(const std::function<void(frmChooseResults*)>& act) {
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<frmChooseResults*>(QApplication::activeModalWidget());
        QVERIFY(d);
        act(d);
    });
}

QStringList names(const std::vector<Job>& jobs) {
    QStringList out;
    for (const Job& j : jobs)
        out << j.name;
    return out;
}

} // namespace

class tst_results_print : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<Job> m_jobs;
    frmShowResults* m_window = nullptr;

private slots:
    void initTestCase() { initTestEnvironment(); }
    void init() {
        m_dir = freshChampionship();
        Ctx().championshipYear = "2025";
        seedDrawnWeapon(0, 12);
        fenceRounds(0, 1);
        m_jobs.clear();
        m_window = nullptr;
        print::setTarget(std::make_unique<RecordingTarget>(&m_jobs, &m_window));
    }
    void cleanup() {
        print::setTarget(nullptr);
        awards::DocumentOpener() = {};
    }

    // "&Grid Only": no dialog, no question, the shown weapon's bout table alone, the commands greyed
    // while it prints and usable again afterwards.
    void gridOnly() {
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        m_window = &w;
        w.Form_Activate();
        MessageBoxes::clear();
        w.bPrint[1]->click();
        QCOMPARE(names(m_jobs), QStringList{"ZEVA Results - Men's Saber"});
        QVERIFY(!m_jobs[0].commandsEnabled);
        QCOMPARE(MessageBoxes::count(), 0);
        QVERIFY(w.printChoice());
        QVERIFY(w.printChoice()->grid);
        QCOMPARE(w.printChoice()->teams, (std::array<bool, 3>{}));
        QCOMPARE(w.printChoice()->weaponList(), std::vector<int>{0});
        QCOMPARE(w.reportTitle(), QString("Standings After Round 2"));
        QVERIFY(w.bPrint[0]->isEnabled() && w.bPrint[1]->isEnabled() && w.bExit->isEnabled());
        QVERIFY(w.tabCategory->isEnabled() && w.hsReport[0]->isEnabled());
        // The places of the bout table came from a refilled scratch table.
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM ResultsScratchpad WHERE Weapon = 0").toInt(), 24);
        // The menu item runs the same command.
        w.mPrint[1]->trigger();
        QCOMPARE(m_jobs.size(), size_t(2));
    }

    // "&Grid Only" is greyed on the team tab and for a weapon marked for override; the menu item stays.
    void gridOnlyEnabling() {
        Ctx().weaponOverride[1] = true;
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        w.Form_Activate();
        QVERIFY(w.bPrint[1]->isEnabled());
        w.hsReport[0]->setValue(1);
        QVERIFY(!w.bPrint[1]->isEnabled());
        QVERIFY(w.mPrint[1]->isEnabled());
        m_window = &w;
        w.mPrint[1]->trigger();
        QVERIFY(m_jobs.empty()); // the weapon's table comes from the workbook: no bout table
        w.hsReport[0]->setValue(0);
        QVERIFY(w.bPrint[1]->isEnabled());
        w.tabCategory->setCurrentIndex(1);
        QVERIFY(!w.bPrint[1]->isEnabled());
    }

    // "&Print": the dialog, the letterhead question, then the jobs in order; the view is as it was.
    void printRun_data() {
        QTest::addColumn<MessageBoxes::Answer>("answer");
        QTest::addColumn<bool>("letterhead");
        QTest::newRow("letterhead") << MessageBoxes::Answer::Yes << true;
        QTest::newRow("plain paper") << MessageBoxes::Answer::No << false;
    }
    void printRun() {
        QFETCH(MessageBoxes::Answer, answer);
        QFETCH(bool, letterhead);
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        m_window = &w;
        w.Form_Activate();
        MessageBoxes::clear();
        answerDialog([](frmChooseResults* d) {
            d->cbTeam[2]->click();
            d->bPrint[0]->click();
        });
        MessageBoxes::answerNext(answer);
        w.bPrint[0]->click();
        QCOMPARE(MessageBoxes::history().first().text,
                 QString("Do you want to print these results onto ZEVA letterhead?"));
        QCOMPARE(MessageBoxes::history().first().title, QString("Print Results"));
        QCOMPARE(MessageBoxes::history().first().style,
                 MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question);
        QCOMPARE(w.printOnLetterhead(), letterhead);
        QCOMPARE(names(m_jobs),
                 (QStringList{"ZEVA Team Results - Teams", "ZEVA Team Results - Women's Teams",
                              "ZEVA Individual Results - Men's Saber", "ZEVA Results - Men's Saber"}));
        for (const Job& j : m_jobs)
            QVERIFY2(!j.commandsEnabled, qPrintable(j.name));
        QCOMPARE(w.tabCategory->currentIndex(), 0);
        QCOMPARE(w.hsReport[0]->value(), 0);
        QVERIFY(w.bPrint[0]->isEnabled());
    }

    // Cancel asks nothing, prints nothing and keeps the earlier answer.
    void cancelKeepsTheAnswer() {
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        m_window = &w;
        w.Form_Activate();
        answerDialog([](frmChooseResults* d) { d->bPrint[0]->click(); });
        MessageBoxes::answerNext(MessageBoxes::Answer::No);
        w.bPrint[0]->click();
        const auto before = w.printChoice();
        QVERIFY(before);
        m_jobs.clear();
        MessageBoxes::clear();
        answerDialog([](frmChooseResults* d) {
            d->cbIndSlot[3]->click();
            d->bCancel->click();
        });
        w.bPrint[0]->click();
        QVERIFY(m_jobs.empty());
        QCOMPARE(MessageBoxes::count(), 0);
        QCOMPARE(w.printChoice(), before);
    }

    // "Create &Announcement Script": nothing printed; the script is written and opened. A weapon whose
    // final four is not decided is asked about first, default No.
    void announcementScript_data() {
        QTest::addColumn<bool>("decided");
        QTest::addColumn<MessageBoxes::Answer>("answer");
        QTest::newRow("final four decided") << true << MessageBoxes::Answer::No;
        QTest::newRow("undecided, go on") << false << MessageBoxes::Answer::Yes;
        QTest::newRow("undecided, stop") << false << MessageBoxes::Answer::No;
    }
    void announcementScript() {
        QFETCH(bool, decided);
        QFETCH(MessageBoxes::Answer, answer);
        finalfour::SaveSeeding(Ctx().dbConn, 0, {20, 21, 22, 23});
        // Both semifinals fenced; the gold bout only in the decided case (no bronze bout).
        for (const auto& [bout, top, bottom, winner] : std::vector<std::array<int, 4>>{
                 {0, 20, 23, 20}, {1, 22, 21, 21}, {10, 20, 21, decided ? 20 : 99}})
            Ctx().dbConn.exec(
                "INSERT OR REPLACE INTO FinalFour (Weapon, Bout, TopFencer, BottomFencer, Winner, "
                "Score) VALUES (0, ?, ?, ?, ?, ?)",
                {bout, top, bottom, winner, winner == 99 ? "" : "15-9"});
        Ctx().bronzeBout = false;
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        m_window = &w;
        w.Form_Activate();
        QUrl opened;
        awards::DocumentOpener() = [&](const QUrl& url) {
            opened = url;
            return true;
        };
        MessageBoxes::clear();
        answerDialog([](frmChooseResults* d) { d->bPrint[1]->click(); });
        if (!decided) MessageBoxes::answerNext(answer);
        w.bPrint[0]->click();
        QVERIFY(m_jobs.empty());
        const QString path = m_dir->filePath("ZEVA2025 Awards Script.fodt");
        if (decided) {
            QCOMPARE(MessageBoxes::count(), 0);
        } else {
            QCOMPARE(MessageBoxes::count(), 1);
            QVERIFY2(MessageBoxes::lastText().startsWith("The final four is not decided in Men's Saber:"),
                     qPrintable(MessageBoxes::lastText()));
            QCOMPARE(MessageBoxes::lastStyle(), MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question |
                                                    MessageBoxes::Default::Second);
            QCOMPARE(MessageBoxes::defaultAnswer(MessageBoxes::lastStyle()), MessageBoxes::Answer::No);
        }
        if (answer == MessageBoxes::Answer::No && !decided) {
            QVERIFY(opened.isEmpty());
            QVERIFY(!QFile::exists(path));
            return;
        }
        QCOMPARE(opened, QUrl::fromLocalFile(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString doc = QString::fromUtf8(f.readAll());
        QVERIFY(doc.contains("AWARDS CEREMONY SCRIPT"));
        QVERIFY(doc.contains("MEN'S SABER"));
        const standings::IndividualStandings s =
            standings::ShowIndividual(Ctx().dbConn, 0, standings::optionsFromContext(Ctx().dbConn));
        QVERIFY(doc.contains(s.rows[0].name.toHtmlEscaped()));
    }

    // A PDF that cannot be written is named in a message; the run stops and the window is usable again.
    void unwritablePdf() {
        print::setTarget(std::make_unique<print::SystemPrintTarget>([] { return false; }));
        QVERIFY(QDir(m_dir->path()).mkdir("ZEVA Results - Men's Saber.pdf")); // a folder in the file's way
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        w.Form_Activate();
        MessageBoxes::clear();
        w.bPrint[1]->click();
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY2(MessageBoxes::lastText().contains("\"ZEVA Results - Men's Saber\""),
                 qPrintable(MessageBoxes::lastText()));
        QVERIFY(w.bPrint[0]->isEnabled() && w.bPrint[1]->isEnabled() && w.bExit->isEnabled());
    }

    // While a message of the printout waits for the operator (where the PDFs went, a job that could not
    // be written), nothing is held on the file: another program's write goes through.
    void noLockWhileAMessageWaits_data() {
        QTest::addColumn<bool>("pdfInTheWay");
        QTest::newRow("where the PDFs went") << false;
        QTest::newRow("PDF not written") << true;
    }
    void noLockWhileAMessageWaits() {
        QFETCH(bool, pdfInTheWay);
        print::setTarget(std::make_unique<print::SystemPrintTarget>([] { return false; }));
        if (pdfInTheWay) QVERIFY(QDir(m_dir->path()).mkdir("ZEVA Results - Men's Saber.pdf"));
        db::setBusyTimeoutMs(100);
        db::Connection other;
        other.open(m_dir->filePath("ZEVA2025.mdb"));
        db::setBusyTimeoutMs(db::DefaultBusyTimeoutMs);
        QStringList refused; // one entry per box: empty when the write went through
        MessageBoxes::setTestMode(false);
        MessageBoxes::setHandler([&](const MessageBoxes::Request& r) {
            try {
                other.exec("UPDATE Teams SET Extras = Extras + 0");
                refused << QString();
            } catch (const db::Error& e) {
                refused << e.message();
            }
            return MessageBoxes::defaultAnswer(r.style);
        });
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        w.Form_Activate();
        MessageBoxes::clear();
        w.bPrint[1]->click();
        MessageBoxes::setHandler({});
        MessageBoxes::setTestMode(true);
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().contains(pdfInTheWay ? "could not be written" : "No printer"));
        QCOMPARE(refused, QStringList{QString()});
    }

    // A weapon marked for override without its workbook prints the database's standings under their own
    // heading, as the screen shows them, and the operator is told once in this run of the program.
    void markedWeaponWithoutWorkbook() {
        ResetExportNotices();
        print::setTarget(std::make_unique<print::SystemPrintTarget>([] { return false; }));
        Ctx().weaponOverride[0] = true; // and no Override2025.xls beside the database
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        w.Form_Activate();
        QCOMPARE(w.lLastRound->text(), QString("Standings After Round 2"));
        const QString notice = "The override workbook could not be read: the individual results of "
                               "Men's Saber are printed from the database.";
        const QDir dir(m_dir->path());
        for (int run = 0; run < 2; ++run) {
            MessageBoxes::clear();
            answerDialog([](frmChooseResults* d) { d->bPrint[0]->click(); });
            MessageBoxes::answerNext(MessageBoxes::Answer::No);
            w.bPrint[0]->click();
            QCOMPARE(shown(notice), run == 0 ? 1 : 0);
            const QString text = pdfText(dir.filePath("ZEVA Individual Results - Men's Saber.pdf"));
            QVERIFY2(text.contains("Standings After Round 2"), qPrintable(text));
            QVERIFY(!text.contains("Pool Standings"));
            QVERIFY(text.contains("First0 Last0"));
            QVERIFY(QFile::remove(dir.filePath("ZEVA Individual Results - Men's Saber.pdf")));
        }
        QCOMPARE(w.reportTitle(), QString("Standings After Round 2"));
    }

    // On a machine without a printer: every box ticked leaves PDFs beside the database that read right.
    void pdfsBesideTheDatabase_data() { printRun_data(); }
    void pdfsBesideTheDatabase() {
        QFETCH(MessageBoxes::Answer, answer);
        QFETCH(bool, letterhead);
        print::setTarget(std::make_unique<print::SystemPrintTarget>([] { return false; }));
        Ctx().curWeapon = 0;
        frmShowResults w(nullptr);
        w.Form_Activate();
        MessageBoxes::clear();
        answerDialog([](frmChooseResults* d) {
            d->bSelectAllInd->click();
            d->cbTeam[1]->click();
            d->cbTeam[2]->click();
            d->bPrint[0]->click();
        });
        MessageBoxes::answerNext(answer);
        w.bPrint[0]->click();
        const QDir dir(m_dir->path());
        const QStringList pdfs = dir.entryList({"*.pdf"}, QDir::Files, QDir::Name);
        QCOMPARE(pdfs.size(), 3 + 6 + 6);
        // The operator was told once where the files went.
        QCOMPARE(MessageBoxes::history().size(), 2);
        QVERIFY(MessageBoxes::lastText().contains(QDir::toNativeSeparators(m_dir->path())));
        const QString results = pdfText(dir.filePath("ZEVA Individual Results - Men's Saber.pdf"));
        for (const char* s : {"Men's Saber", "Standings After Round 2", "Place", "Name", "First0 Last0"})
            QVERIFY2(results.contains(s), s);
        QCOMPARE(results.contains("ZEVA Fencing Championship Scoring System"), !letterhead);
        QCOMPARE(results.contains("ZEVA2025"), !letterhead);
        const QString table = pdfText(dir.filePath("ZEVA Results - Men's Saber.pdf"));
        for (const char* s : {"2025 ZEVA Championships", "Table and Standings After Round 2",
                              "ZEVA Fencing Championship Scoring System"})
            QVERIFY2(table.contains(s), s);
        const QString teams = pdfText(dir.filePath("ZEVA Team Results - Men's Teams.pdf"));
        QVERIFY(teams.contains("Men's Teams"));
        QVERIFY(pdfText(dir.filePath("ZEVA Individual Results - Women's Epée.pdf"))
                    .contains("NO DATA AVAILABLE"));
    }
};

QTEST_MAIN(tst_results_print)
#include "tst_results_print.moc"
