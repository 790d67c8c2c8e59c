// The download dialog: its defaults, its answers, and the scope setting written only on a change.
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "gui/app/MessageBoxes.h"
#include "gui/publish/Downloads.h"
#include "gui/publish/frmChooseDownload.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// Runs the dialog and lets act drive it once it is shown.
std::optional<publish::DownloadRequest> runDialog(const std::function<void(frmChooseDownload&)>& act) {
    // The zero timer is queued first because Choose blocks in the dialog's own event loop, and the
    // lambda runs inside that loop. act is captured by value and must end by closing the dialog,
    // or Choose does not come back.
    QTimer::singleShot(0, [=] {
        auto* dlg = qobject_cast<frmChooseDownload*>(QApplication::activeModalWidget());
        if (!dlg) qFatal("the download dialog is not shown");
        act(*dlg);
    });
    return frmChooseDownload::Choose(nullptr);
}

// Each call builds a new QSettings, which sees at once what another object in this process has
// set. A missing key reads as "none", which differs from the marker and from the stored digits, so
// the three cases can't be mixed up. toString lets the tests compare with "0" or "2" whether a
// number or a text was stored.
QString storedScope() {
    return QSettings("Marovane", "ZEVA").value("GenderDownload", "none").toString();
}

void storeScope(const QString& value) {
    QSettings("Marovane", "ZEVA").setValue("GenderDownload", value);
}
} // namespace

// Every test starts from scope 1 in Ctx() and the text "marker" in the settings, so a write to
// either shows up as a different value.
class tst_download_dialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    void init() {
        testing_support::resetState();
        // A marker the dialog would overwrite if it wrote the scope unasked.
        storeScope("marker");
        // Scope 1 is also an index of the scope box: a test that chooses 0 or 2 makes a change,
        // one that chooses 1 does not.
        Ctx().genderDownload = 1;
    }

    // The dialog is built but not run here, so these are the values its constructor sets; index 1
    // of the scope box comes from the value init() put into Ctx().
    void defaults() {
        frmChooseDownload dlg(nullptr);
        QCOMPARE(dlg.windowTitle(), "Choose Download Type");
        QVERIFY(dlg.rbHTMLGrid->isChecked());
        QCOMPARE(dlg.rbHTMLGrid->text(), "HTML file with &Grid");
        QCOMPARE(dlg.rbHTML->text(), "&HTML file");
        QCOMPARE(dlg.rbText->text(), "&Text file");
        QCOMPARE(dlg.cbGender->currentIndex(), 1);
        QCOMPARE(dlg.cbGender->itemText(0), "Men & Women");
        QCOMPARE(dlg.cbGender->itemText(2), "Women Only");
        QVERIFY(!dlg.cbMagic->isChecked());
        QCOMPARE(dlg.cbMagic->text(), "Include &Magic Numbers");
        QVERIFY(dlg.bRun->isDefault());
    }

    void cancelled_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }
    // However it is left without Run, the dialog answers nothing and changes nothing.
    void cancelled() {
        QFETCH(int, how);
        // Scope and type are both altered before leaving, so a dialog that stored a choice at the
        // moment it was made would leave 2 instead of 1 in Ctx() and replace the marker.
        const auto answer = runDialog([how](frmChooseDownload& dlg) {
            dlg.cbGender->setCurrentIndex(2);
            dlg.rbText->setChecked(true);
            if (how == 0)
                dlg.bCancel->click();
            else if (how == 1)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                dlg.close();
        });
        QVERIFY(!answer);
        QCOMPARE(Ctx().genderDownload, 1);
        QCOMPARE(storedScope(), "marker");
    }

    void run_data() {
        QTest::addColumn<int>("type"); // 0 grid, 1 html, 2 text
        QTest::addColumn<int>("scope");
        QTest::addColumn<bool>("magic");
        QTest::addColumn<QString>("expectedType");
        QTest::addColumn<QString>("stored");
        // Scope 1 equals the value from init(), so the marker is expected to survive although Run
        // was pressed; the two other rows move to 0 and 2 and expect these as text.
        QTest::newRow("defaults: page with grids, the scope unchanged") << 0 << 1 << false << "HTMLG"
                                                                        << "marker";
        QTest::newRow("page, all weapons") << 1 << 0 << true << "HTML"
                                           << "0";
        QTest::newRow("text, women") << 2 << 2 << false << "TXT"
                                     << "2";
    }
    void run() {
        QFETCH(int, type);
        QFETCH(int, scope);
        QFETCH(bool, magic);
        QFETCH(QString, expectedType);
        QFETCH(QString, stored);
        // The data values are captured by copy, and the dialog is driven to its end by the click
        // on Run, which makes Choose return the request.
        const auto answer = runDialog([=](frmChooseDownload& dlg) {
            (type == 0 ? dlg.rbHTMLGrid : type == 1 ? dlg.rbHTML : dlg.rbText)->setChecked(true);
            dlg.cbGender->setCurrentIndex(scope);
            dlg.cbMagic->setChecked(magic);
            dlg.bRun->click();
        });
        QVERIFY(answer);
        QCOMPARE(answer->type, expectedType);
        QCOMPARE(int(answer->genderDownload), scope);
        QCOMPARE(answer->magic, magic);
        QCOMPARE(int(Ctx().genderDownload), scope);
        QCOMPARE(storedScope(), stored);
    }

    // Return goes to the dialog and not to a button, so this relies on Run being the default
    // button; the type is then that of the preselected grid choice.
    void enterRuns() {
        const auto answer = runDialog([](frmChooseDownload& dlg) { QTest::keyClick(&dlg, Qt::Key_Return); });
        QVERIFY(answer);
        QCOMPARE(answer->type, "HTMLG");
    }
    // The save's entry point writes the page only while automatic export is on; "&Download" asks first.
    void entryPoints() {
        auto dir = testing_support::freshChampionship();
        publish::ExportProviders providers;
        providers.individual = [](int w) {
            standings::IndividualStandings s;
            s.weapon = w;
            return s;
        };
        providers.teams = [] { return standings::TeamTable{}; };
        const QString page = dir->filePath("ZEVA2025.HTML");
        Ctx().autoDownload = false;
        // With automatic export off the returned optional is empty, which differs from an export
        // that ran and failed: that one has a value whose ok() is false.
        QVERIFY(!ExportAfterSave(providers));
        QVERIFY(!QFileInfo::exists(page));
        // Queues one answer for the next dialog. The timer fires once, so this has to be called
        // again before each DownloadResults.
        auto answer = [](bool run) {
            QTimer::singleShot(0, [run] {
                auto* dlg = qobject_cast<frmChooseDownload*>(QApplication::activeModalWidget());
                if (!dlg) qFatal("the download dialog is not shown");
                if (run) dlg->rbText->setChecked(true);
                (run ? dlg->bRun : dlg->bCancel)->click();
            });
        };
        answer(false);
        QVERIFY(!DownloadResults(nullptr, providers));
        // The pattern covers every extension, so the database being the single match shows that
        // the cancelled download left no page and no text file.
        QVERIFY(QDir(dir->path()).entryList({"ZEVA2025.*"}) == QStringList{"ZEVA2025.mdb"});
        answer(true);
        const auto manual = DownloadResults(nullptr, providers);
        QVERIFY(manual && manual->ok());
        QVERIFY(QFileInfo::exists(dir->filePath("ZEVA2025.TXT")));
        Ctx().autoDownload = true;
        const auto r = ExportAfterSave(providers);
        QVERIFY(r && r->ok());
        QVERIFY(QFileInfo::exists(page));

        // A download the operator asked for says every time that it failed; the export after a save
        // says it once in the program's run.
        QVERIFY(QFile::remove(dir->filePath("ZEVA2025.TXT")));
        // A directory can't be opened as a file for writing, so one at the output's path makes the
        // export fail. The real file has to go first, or mkdir would return false.
        QVERIFY(QDir(dir->path()).mkdir("ZEVA2025.TXT"));
        QVERIFY(QFile::remove(page));
        QVERIFY(QDir(dir->path()).mkdir("ZEVA2025.HTML"));
        // Clears the record of what was already told and the message history, so the counts below
        // come from the loop alone.
        ResetExportNotices();
        MessageBoxes::clear();
        for (int i = 0; i < 2; ++i) {
            answer(true);
            QVERIFY(!DownloadResults(nullptr, providers)->ok());
            QVERIFY(!ExportAfterSave(providers)->ok());
        }
        int told = 0, toldAfterSave = 0;
        for (const auto& box : MessageBoxes::history()) {
            QVERIFY(box.text.startsWith("The results could not be written."));
            // The closing sentence tells the two kinds of notice apart. Two passes give two
            // failures each, yet three boxes: two for the downloads and one for the exports after
            // a save.
            ++(box.text.endsWith("The saved results stay saved.") ? toldAfterSave : told);
        }
        QCOMPARE(told, 2);
        QCOMPARE(toldAfterSave, 1);
        // Closed while the directory still exists: dir deletes it at the end of the scope, and
        // Windows does not delete a database file that is open.
        Ctx().dbConn.close();
    }
};

QTEST_MAIN(tst_download_dialog)
#include "tst_download_dialog.moc"
