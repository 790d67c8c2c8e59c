// The results window with a weapon scored outside the program: the override workbook beside the
// championship, its rows on screen and in the team tables, and "&Download" writing them.
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/printing/ResultsReports.h"
#include "core/publish/ExportRun.h"
#include "gui/app/MessageBoxes.h"
#include "gui/publish/frmChooseDownload.h"
#include "gui/results/StandingsModels.h"
#include "gui/results/frmShowResults.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {
QString cell(QTableView* g, int row, int col) {
    return g->model()->index(row, col).data().toString();
}
QStringList column(QTableView* g, int col) {
    QStringList out;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        out << cell(g, r, col);
    return out;
}
// The victories shown for a school in one weapon's column of the team table.
QString weaponOfTeam(const frmShowResults& w, int team, int weapon) {
    const auto& rows = w.teams().rows;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].team == team) return cell(w.fpResults[1], int(r), TeamTableModel::Weapon0 + weapon);
    return "no row";
}
using testing_support::shownStartingWith;
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Answers the download dialog once it is shown: the given type button, then "&Run".
void answerDownload(QRadioButton* frmChooseDownload::*type) {
    QTimer::singleShot(0, [type] {
        auto* dlg = qobject_cast<frmChooseDownload*>(QApplication::activeModalWidget());
        if (!dlg) qFatal("the download dialog is not shown");
        (dlg->*type)->setChecked(true);
        dlg->bRun->click();
    });
}
const QString LeftOut = "Sheet Data2 of the override workbook: 5 rows were left out.";
} // namespace

class tst_results_workbook : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    void placeWorkbook(const QString& fixture) {
        QFile::remove(m_dir->filePath("Override2025.xls"));
        if (!fixture.isEmpty())
            QVERIFY(QFile::copy(QStringLiteral(ZEVA_TEST_DATA "/") + fixture,
                                m_dir->filePath("Override2025.xls")));
    }

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::freshChampionship();
        // Weapon 2 fenced in the database as well, so a database weapon is told from a workbook one.
        testing_support::seedDrawnWeapon(2, 8);
        testing_support::fenceRounds(2, 0);
        testing_support::seedDrawnWeapon(0, 8);
        testing_support::fenceRounds(0, 0);
        Ctx().dbConn.exec("UPDATE Weapons SET Override = -1 WHERE Weapon = 2");
        Ctx().weaponOverride[2] = true;
        Ctx().curWeapon = 2;
        Ctx().genderDownload = 0;
        MessageBoxes::setTestMode(true);
    }
    void cleanup() {
        Ctx().dbConn.close();
        m_dir.reset();
    }

    // The sheet's rows on screen, told once what it left out; the team tables add its victories.
    void workbookWeaponOnScreen() {
        placeWorkbook("Override2025.xls");
        frmShowResults w(nullptr);
        QCOMPARE(w.options().overrideList, QString("2"));
        QCOMPARE(w.lLastRound->text(), QString("Pool Standings"));
        const QStringList names = column(w.fpResults[0], 1);
        // Excluded false or 0 shows the fencer; true, 1 and an empty cell keep him out.
        for (const char* in : {"Ann Arden", "Bea Birch", "Cara Cole", "Eve Elm"})
            QVERIFY2(names.contains(in), in);
        for (const char* out : {"Dee Dunn", "Fay Fox", "Gus Gale", "First0 Last0"})
            QVERIFY2(!names.contains(out), out);
        QCOMPARE(cell(w.fpResults[0], names.indexOf("Ann Arden"), 0), QString("1"));
        QCOMPARE(cell(w.fpResults[0], names.indexOf("Cara Cole"), 0), QString("3T"));
        QCOMPARE(shownStartingWith(LeftOut), 1);

        // Team 3: Arden 20, Elm 10 and Jory 4 (his text TS does not matter to the teams); Hal Hart's
        // 2.5 and the rows of school 99 and weapon 7 are left out. Excluded fencers count for teams.
        w.tabCategory->setCurrentIndex(1);
        QCOMPARE(weaponOfTeam(w, 3, 2), QString("34"));
        QCOMPARE(weaponOfTeam(w, 4, 2), QString("27"));
        QCOMPARE(weaponOfTeam(w, 6, 2), QString("15"));
        QCOMPARE(shownStartingWith(LeftOut), 1); // once per load, not at every computation
        w.hsReport[1]->setValue(1);              // the men's table holds weapon 2 too
        QCOMPARE(weaponOfTeam(w, 5, 2), QString("23"));
    }

    // Without a readable workbook the marked weapon is computed from the database; a missing workbook is
    // silent, one that is there but cannot be read (looped sector chains among them) is told once.
    void noReadableWorkbook_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << ""
                                 << "";
        QTest::newRow("damaged") << "OverrideDamaged.xls"
                                 << "The workbook is damaged.";
        QTest::newRow("not a workbook") << "OverrideForeign.xls"
                                        << "The file is not an Excel 97-2003 workbook.";
        QTest::newRow("looped allocation table") << "workbook_corpus/LoopedFat4096.xls"
                                                 << "The workbook is damaged.";
        QTest::newRow("looped extra chain") << "workbook_corpus/LoopedDifat4096.xls"
                                            << "The workbook is damaged.";
    }
    void noReadableWorkbook() {
        QFETCH(QString, fixture);
        QFETCH(QString, reason);
        placeWorkbook(fixture);
        const int before = MessageBoxes::count();
        frmShowResults w(nullptr);
        QCOMPARE(w.options().overrideList, QString());
        QVERIFY(w.lLastRound->text() != QString("Pool Standings"));
        QCOMPARE(w.fpResults[0]->model()->rowCount(), 24);
        QVERIFY(column(w.fpResults[0], 1).contains("First0 Last0"));
        QCOMPARE(MessageBoxes::count(), before + (reason.isEmpty() ? 0 : 1));
        if (!reason.isEmpty())
            QCOMPARE(MessageBoxes::lastText(), "The override workbook could not be read: " + reason +
                                                   " The standings are computed from the database.");
        w.tabCategory->setCurrentIndex(1);
        QVERIFY(weaponOfTeam(w, 3, 2) != QString("34"));
        QCOMPARE(MessageBoxes::count(), before + (reason.isEmpty() ? 0 : 1));
    }

    // Removing the workbook between two loads turns weapon 2 back into a database weapon.
    void removedBetweenLoads() {
        placeWorkbook("Override2025.xls");
        {
            frmShowResults w(nullptr);
            QCOMPARE(w.lLastRound->text(), QString("Pool Standings"));
        }
        placeWorkbook("");
        frmShowResults w(nullptr);
        QCOMPARE(w.options().overrideList, QString());
        QVERIFY(column(w.fpResults[0], 1).contains("First0 Last0"));
    }

    // The workbook has no bouts: a double-click on a name opens no confirmation sheet there, while a
    // database weapon's name still opens it.
    void doubleClickRefusedOnAWorkbookWeapon() {
        placeWorkbook("Override2025.xls");
        frmShowResults w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        int opened = 0;
        auto watch = [&] {
            QTimer::singleShot(0, [&] {
                if (QWidget* m = QApplication::activeModalWidget()) {
                    ++opened;
                    m->close();
                }
            });
        };
        watch();
        w.fpResults_DblClick(0, 2, 1);
        QTest::qWait(20);
        QCOMPARE(opened, 0);
        w.hsReport[0]->setValue(0);
        watch();
        w.fpResults_DblClick(0, 2, 1);
        QTRY_COMPARE(opened, 1);
    }

    // "&Download" writes the screen's figures beside the database: the text file and the page with
    // the workbook weapon's pool grid from its Grid sheet.
    void downloadWritesTheWorkbookRows() {
        placeWorkbook("Override2025.xls");
        frmShowResults w(nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.bDownload->isEnabled());
        answerDownload(&frmChooseDownload::rbText);
        w.bDownload->click();
        const QByteArray text = readAll(m_dir->filePath("ZEVA2025.TXT"));
        QVERIFY(text.contains("Ann Arden"));
        QVERIFY(!text.contains("Dee Dunn"));
        QVERIFY(text.contains("First0 Last0")); // weapon 0 from the database

        answerDownload(&frmChooseDownload::rbHTMLGrid);
        w.mDownload->trigger();
        const QByteArray page = readAll(m_dir->filePath("ZEVA2025.HTML"));
        QVERIFY(page.contains("Ann Arden"));
        QVERIFY(page.contains("Zed Last")); // a line of sheet Grid2
        QVERIFY(page.contains("S25"));
        QCOMPARE(shownStartingWith(LeftOut),
                 1); // the run reuses the window's rows, it reads the sheet no more
        QCOMPARE(shownStartingWith("The results could not be written."), 0);
        // The window shows what it showed before, computed again, and no longer the covering label.
        QVERIFY(w.tabCategory->isVisible() && !w.Label1->isVisible());
        QCOMPARE(w.hsReport[0]->value(), 2);
        QCOMPARE(w.lLastRound->text(), QString("Pool Standings"));
    }

    // A marked weapon whose workbook has gone: its grid is left out and the run says so.
    void downloadWithoutTheWorkbook() {
        placeWorkbook("");
        frmShowResults w(nullptr);
        answerDownload(&frmChooseDownload::rbHTMLGrid);
        w.bDownload->click();
        const QByteArray page = readAll(m_dir->filePath("ZEVA2025.HTML"));
        QVERIFY(page.contains("First0 Last0"));
        QCOMPARE(shownStartingWith("The override workbook could not be read: the pool grid of"), 1);
        QVERIFY(MessageBoxes::lastText().contains(Ctx().weaponNames[2]));
    }

    // The workbook changed while the window is open: the screen follows at the next weapon shown, and
    // the printout and the download use the file as it is now.
    void workbookChangedWhileOpen() {
        placeWorkbook("Override2025.xls");
        frmShowResults w(nullptr);
        QVERIFY(column(w.fpResults[0], 1).contains("Ann Arden"));
        auto printed = [&] {
            standings::PrintChoice choice;
            choice.weapons[2] = true;
            QStringList texts;
            (void)print::RunResultsPrint(Ctx().dbConn, choice, w.options(), {},
                                         [&](const print::Document& d) {
                                             texts << d.texts();
                                             return true;
                                         });
            return texts;
        };
        auto downloaded = [&] {
            answerDownload(&frmChooseDownload::rbText);
            w.bDownload->click();
            return readAll(m_dir->filePath("ZEVA2025.TXT"));
        };

        placeWorkbook("");
        QVERIFY(column(w.fpResults[0], 1).contains("Ann Arden")); // nothing computed yet
        w.hsReport[0]->setValue(0);
        w.hsReport[0]->setValue(2);
        QCOMPARE(w.options().overrideList, QString());
        QVERIFY(!column(w.fpResults[0], 1).contains("Ann Arden"));
        QVERIFY(column(w.fpResults[0], 1).contains("First0 Last0"));
        QVERIFY(!printed().contains("Ann Arden"));
        QVERIFY(!downloaded().contains("Ann Arden"));

        // Put back without the window computing anything: the printout and the file read it again.
        placeWorkbook("Override2025.xls");
        QVERIFY(printed().contains("Ann Arden"));
        QCOMPARE(w.options().overrideList, QString("2"));
        placeWorkbook("");
        QVERIFY(!downloaded().contains("Ann Arden"));
        placeWorkbook("Override2025.xls");
        QVERIFY(downloaded().contains("Ann Arden"));
        w.hsReport[0]->setValue(0);
        w.hsReport[0]->setValue(2);
        QVERIFY(column(w.fpResults[0], 1).contains("Ann Arden"));
    }
};

QTEST_MAIN(tst_results_workbook)
#include "tst_results_workbook.moc"
