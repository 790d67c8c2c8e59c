// The automatic export after a save of pool, dual and final-four results: the page with pool grids
// written from the standings service, and a failed export that never undoes or stops the save.
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "core/app/ZEVAMain.h"
#include "core/entry/FinalFour.h"
#include "core/publish/ExportRun.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/entry/frmEnterDual.h"
#include "gui/entry/frmEnterFinal4.h"
#include "gui/entry/frmEnterPool.h"
#include "gui/publish/Downloads.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
using testing_support::resultRowCount;
using testing_support::shownStartingWith;
bool resultsWindowLoaded() {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("frmShowResults")) return true;
    return false;
}
void key(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k);
}
void keyChar(char c) {
    QTest::keyClick(QApplication::focusWidget(), c);
}
const QString Failed = "The results could not be written.";
} // namespace

class tst_auto_export : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString page() const { return m_dir->filePath("ZEVA2025.HTML"); }

    // One pool result typed and saved with F5 in the pool window.
    void savePool() {
        Ctx().curRound = 0;
        frmEnterPool w(nullptr);
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w)) qWarning("the pool window did not become active");
        keyChar('5');
        w.lScore[10]->setFocus();
        keyChar('3');
        key(Qt::Key_F5);
    }
    // The nine bouts of round 1's first strip set saved in the dual window.
    bool saveDual() {
        Ctx().curRound = 1;
        frmEnterDual w(nullptr);
        const char* scores[] = {"5-3", "2-5", "3-1", "4-5", "5-0", "1-5", "5-4", "0-5", "5-2"};
        // Each score typed into its box and checked as leaving the box does.
        for (int i = 0; i < 9; ++i) {
            w.Score_GotFocus(i);
            w.Score[i]->setText(scores[i]);
            if (!w.Score_LostFocus(i)) return false;
        }
        return w.bSave_Click();
    }
    // The first semifinal decided and saved in the final-four window.
    bool saveFinal() {
        finalfour::SaveSeeding(Ctx().dbConn, 0, {1, 2, 3, 4});
        Ctx().curRound = 8;
        frmEnterFinal4 w(nullptr);
        w.lName_Click(0);
        return w.bSave_Click();
    }

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        m_dir = testing_support::drawnChampionship(0);
        ChildWindows::installDefaults();
        ResetExportNotices();
        Ctx().curWeapon = 0;
        Ctx().genderDownload = 0;
        Ctx().autoDownload = true;
    }
    void cleanup() {
        Ctx().autoDownload = false;
        Ctx().dbConn.close();
        m_dir.reset();
    }

    // Each save rewrites the page at once with what it stored; no results window is loaded for it.
    void eachSaveRewritesThePage_data() {
        QTest::addColumn<int>("kind"); // 0 pool, 1 dual, 2 final four
        QTest::newRow("pool") << 0;
        QTest::newRow("dual") << 1;
        QTest::newRow("final four") << 2;
    }
    void eachSaveRewritesThePage() {
        QFETCH(int, kind);
        if (kind == 2) testing_support::fenceRounds(0);
        ExportAfterSave(); // the page as it stood before the save
        const QByteArray before = readAll(page());
        QVERIFY(before.contains("First0 Last0"));
        const int stored = resultRowCount();
        const QString finalFour = testing_support::storedFinalFour(0);
        if (kind == 0) savePool();
        if (kind == 1) QVERIFY(saveDual());
        if (kind == 2) QVERIFY(saveFinal());
        if (kind < 2)
            QVERIFY(resultRowCount() > stored);
        else
            QVERIFY(testing_support::storedFinalFour(0) != finalFour);
        const QByteArray after = readAll(page());
        QVERIFY(after != before);
        QVERIFY(after.contains("class=gridhlj")); // with the pool grids
        QVERIFY(!resultsWindowLoaded());
        QCOMPARE(shownStartingWith(Failed), 0);
    }

    // A page that cannot be written: every save stands, what lies at the page's path stays, and the
    // operator is told once in the program's run which file and why.
    void failedExportNeverStopsTheSave() {
        QVERIFY(QDir(m_dir->path()).mkpath("ZEVA2025.HTML"));
        QFile old(page() + "/old.html");
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old page") == 8);
        old.close();
        savePool();
        const int afterPool = resultRowCount();
        QVERIFY(afterPool > 0);
        QVERIFY(saveDual());
        QVERIFY(resultRowCount() > afterPool);
        QCOMPARE(shownStartingWith(Failed), 1);
        const QString told = [] {
            for (const auto& r : MessageBoxes::history())
                if (r.text.startsWith(Failed)) return r.text;
            return QString();
        }();
        QVERIFY2(told.contains(QDir::toNativeSeparators(page())), qPrintable(told));
        QVERIFY(told.contains("The saved results stay saved."));
        QVERIFY(QFileInfo(page()).isDir());
        QCOMPARE(readAll(page() + "/old.html"), QByteArray("old page"));
        QCOMPARE(QDir(m_dir->path()).entryList({"ZEVA2025*"}, QDir::Files), QStringList{"ZEVA2025.mdb"});
    }

    // A weapon scored in the override workbook is written from it, as the results window shows it;
    // what its sheet left out is told once in the program's run, not after every save.
    void workbookWeapon() {
        QVERIFY(QFile::copy(ZEVA_TEST_DATA "/Override2025.xls", m_dir->filePath("Override2025.xls")));
        Ctx().dbConn.exec("UPDATE Weapons SET Override = -1 WHERE Weapon = 2");
        Ctx().weaponOverride[2] = true;
        QVERIFY(saveDual());
        const QByteArray written = readAll(page());
        QVERIFY(written.contains("Ann Arden"));
        QVERIFY(written.contains("Zed Last")); // sheet Grid2
        QVERIFY(saveDual());
        QCOMPARE(shownStartingWith("Sheet Data2 of the override workbook:"), 1);
        QCOMPARE(shownStartingWith(Failed), 0);
        Ctx().weaponOverride[2] = false;
    }

    // A marked weapon without its workbook: the page is written from the database without that weapon's
    // grid, and the operator is told once in the program's run.
    void workbookMissing() {
        Ctx().dbConn.exec("UPDATE Weapons SET Override = -1 WHERE Weapon = 2");
        Ctx().weaponOverride[2] = true;
        QVERIFY(saveDual());
        QVERIFY(saveDual());
        QVERIFY(readAll(page()).contains("First0 Last0"));
        QCOMPARE(shownStartingWith("The override workbook could not be read: the pool grid of"), 1);
        QCOMPARE(shownStartingWith(Failed), 0);
        Ctx().weaponOverride[2] = false;
    }

    // Automatic export off: a save writes no page.
    void offWritesNothing() {
        Ctx().autoDownload = false;
        QVERIFY(saveDual());
        QVERIFY(!QFileInfo::exists(page()));
    }
};

QTEST_MAIN(tst_auto_export)
#include "tst_auto_export.moc"
