// The main window: start-up, File > New and Open, the enabling rule and the result-entry loop.
#include "KeyboardTestSupport.h"
#include "TestSupport.h"
#include "core/app/ZEVAMain.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/FileDialogs.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/frmAbout.h"
#include "gui/app/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {
// Leaves out bPrintSchedule and bPrintScoresheets, because firstStartWithoutDatabase expects those
// two enabled while no database is open. A button added here comes under each allEnabled check in
// the tests below.
QList<QPushButton*> databaseButtons(frmMain& w) {
    return {w.bCalculateResults, w.bEnterResults, w.bConfirm, w.bEditRosters, w.bExit,
            w.bUnreported,       w.bUtilities};
}
// Stand-ins for the three ways a window's opening ends.
struct OpensWindow : QDialog {
    // The answer is posted with a zero timer, so it is given once an event loop runs, here the one
    // inside exec(). Calling done() directly in the constructor would be lost, because
    // QDialog::exec() resets the result to 0 before it shows the window.
    explicit OpensWindow(QWidget* owner, int answer) : QDialog(owner), answer(answer) {
        QTimer::singleShot(0, this, [this] { done(this->answer); });
    }
    int answer;
};
// Throws while it is being constructed, so openWindow never gets an object to run or hand back.
// C++ destroys the finished QDialog base during the unwinding.
struct RefusedByTheEngine : QDialog {
    explicit RefusedByTheEngine(QWidget* owner) : QDialog(owner) { throw db::Error("disk I/O error"); }
};
// Shows its own message while being constructed and then reports through loaded() that there is
// nothing to show. QDialog has no loaded(), and OpensWindow declares none, so openWindow has to
// work with window types of both kinds.
struct ToldTheOperatorItself : QDialog {
    explicit ToldTheOperatorItself(QWidget* owner) : QDialog(owner) { MsgBox("No schedule yet."); }
    bool loaded() const { return false; }
    // Counts before running the dialog, so a mere attempt to show the window is recorded.
    int exec() override {
        ++runs;
        return QDialog::exec();
    }
    // Static, because the test gets no window back that it could ask. Nothing sets it back to 0,
    // so a second test that runs this dialog would have to compare against the count it started
    // with.
    static inline int runs = 0;
};

// With enabled false this asks that each button is disabled, which is more than the opposite of
// allEnabled(w, true): a mixture of enabled and disabled buttons gives false for both questions.
bool allEnabled(frmMain& w, bool enabled) {
    for (auto* b : databaseButtons(w))
        if (b->isEnabled() != enabled) return false;
    return true;
}
} // namespace

class tst_mainwindow : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase() { testing_support::initTestEnvironment(); }
    // The shared state is reset while the directory of the test before still exists. The
    // assignment then destroys that directory, since m_dir is its sole owner, and each test starts
    // with a fresh one.
    void init() {
        testing_support::resetState();
        m_dir = testing_support::makeTempDir();
    }

    void firstStartWithoutDatabase() {
        frmMain w;
        // Called by hand: these tests never show the main window, so they run the start-up and
        // activation steps themselves. Tests that skip this call begin with File > New or Open
        // instead.
        w.Form_Load();
        QVERIFY(allEnabled(w, false));
        QVERIFY(w.bPrintSchedule->isEnabled());
        QVERIFY(w.bPrintScoresheets->isEnabled());
        QVERIFY(w.mExit->isEnabled());
        QCOMPARE(w.windowTitle(), QString("ZEVA Championships"));
        // In a Qt button text a single & marks the shortcut letter and && stands for one visible
        // ampersand, so the operator reads "Utilities & Reports" with U as the shortcut.
        QCOMPARE(w.bUtilities->text(), QString("&Utilities && Reports"));
    }

    void newThenRestartReopens() {
        const QString path = m_dir->filePath("ZEVA2027.mdb");
        {
            // The first window lives in its own block, so it is destroyed before the second one is
            // built, as at a real restart.
            frmMain w;
            w.Form_Load();
            // The file name is set before the action is triggered, because the action asks for it
            // while it runs. The tests set it anew before each New or Open.
            FileDialogs::setNextFileName(path);
            w.mNew->trigger();
            QVERIFY(allEnabled(w, true));
            QCOMPARE(w.windowTitle(), "ZEVA Championships - " + path);
            QCOMPARE(Ctx().databasePath, path);
            // The year comes out as the digits in the name of the new file, ZEVA2027.mdb.
            QCOMPARE(Ctx().championshipYear, QString("2027"));
            QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM Teams WHERE Extras = 0").toInt(), 47);
        }
        // The connection belongs to Ctx() and outlives the window. Left open, it could make the
        // second window look right without the remembered path having been used.
        Ctx().dbConn.close();
        MessageBoxes::clear();
        frmMain again;
        again.Form_Load();
        // Reopening the remembered database has to be silent, hence the clearing of the boxes just
        // before.
        QCOMPARE(MessageBoxes::count(), 0);
        QVERIFY(allEnabled(again, true));
        QCOMPARE(again.windowTitle(), "ZEVA Championships - " + path);
        // The caption prefix is exactly 21 characters: the export reads the path from the 22nd on.
        QCOMPARE(again.windowTitle().mid(21), path);
    }

    void newOverTheOpenDatabaseStartsAfresh() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        frmMain w;
        FileDialogs::setNextFileName(path);
        w.mNew->trigger();
        // A marker row. A new database has 5 regions, so a count of 6 after the second New would
        // mean that the old file had been kept, and 5 means that it was replaced although it was
        // the one open.
        Ctx().dbConn.exec("INSERT INTO Regions VALUES (9, 'Gone soon')");
        FileDialogs::setNextFileName(path);
        w.mNew->trigger();
        QVERIFY(allEnabled(w, true));
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM Regions").toInt(), 5);
    }

    void newRefusesAReadOnlyFile() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        frmMain w;
        FileDialogs::setNextFileName(path);
        w.mNew->trigger();
        // The marker row must survive: it is read again at the end to show that the refused New
        // left the contents of the file alone.
        Ctx().dbConn.exec("INSERT INTO Regions VALUES (9, 'Kept')");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
        FileDialogs::setNextFileName(path);
        w.mNew->trigger();
        QVERIFY(MessageBoxes::lastText().startsWith("The new database could not be created."));
        QVERIFY2(MessageBoxes::lastText().contains("read-only"), qPrintable(MessageBoxes::lastText()));
        // A failed New does not fall back to the database that was open before it. The caption
        // loses its path and the buttons go off together, so the window never names a file that is
        // not open.
        QCOMPARE(w.windowTitle(), QString("ZEVA Championships"));
        QVERIFY(allEnabled(w, false));
        // Made writable again before the file is reopened, so that the last check deals with the
        // contents alone and not with the read-only notice of File > Open.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        FileDialogs::setNextFileName(path);
        w.mOpen->trigger();
        QCOMPARE(Ctx().dbConn.scalar("SELECT RegionName FROM Regions WHERE Region = 9").toString(),
                 QString("Kept"));
    }

    // A read-only file opens, and the operator is told once that nothing can be saved.
    void aReadOnlyFileIsToldOnceAtOpen() {
        const QString path = m_dir->filePath("ZEVA2025.mdb");
        frmMain w;
        FileDialogs::setNextFileName(path);
        w.mNew->trigger();
        // Closed before the permissions change, so that the Open below makes its connection to a
        // file that is already read-only.
        Ctx().dbConn.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
        // Compared as a difference, so that boxes shown during the preparation do not matter and
        // exactly one further box is required.
        const int before = MessageBoxes::count();
        FileDialogs::setNextFileName(path);
        w.mOpen->trigger();
        QCOMPARE(MessageBoxes::count(), before + 1);
        QCOMPARE(MessageBoxes::lastText(),
                 QString("The database was opened read only: results cannot be saved."));
        QCOMPARE(w.windowTitle(), "ZEVA Championships - " + path);
        // Read-only does not count as closed: the buttons stay enabled and the regions can still
        // be read.
        QVERIFY(allEnabled(w, true));
        QCOMPARE(Ctx().dbConn.scalar("SELECT COUNT(*) FROM Regions").toInt(), 5);
        // Write permission is given back so that the temporary directory can be removed; Windows
        // refuses to delete a read-only file.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    void failedOpenClosesAndForgetsTheCaption() {
        const QString good = m_dir->filePath("ZEVA2025.mdb");
        frmMain w;
        FileDialogs::setNextFileName(good);
        w.mNew->trigger();
        QVERIFY(allEnabled(w, true));

        // The name has the right ending but the content is five bytes of plain text, so the
        // refusal has to come from looking inside the file.
        const QString text = m_dir->filePath("Notes.mdb");
        QFile f(text);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("hello");
        // Closing writes the buffered text out; until then the program could find an empty file.
        f.close();
        FileDialogs::setNextFileName(text);
        w.mOpen->trigger();
        QCOMPARE(MessageBoxes::lastText(), QString("The database is not the proper version."));
        QVERIFY(allEnabled(w, false));
        QCOMPARE(w.windowTitle(), QString("ZEVA Championships"));
        // The good database was open when the bad file was chosen, and it is closed as well. A
        // failed Open therefore ends with no database, whereas a cancelled one keeps the old
        // database, as cancelledOpenChangesNothing shows.
        QVERIFY(!Ctx().dbConn.isOpen());
        // The program goes on: File > Open of the good file works again.
        FileDialogs::setNextFileName(good);
        w.mOpen->trigger();
        QVERIFY(allEnabled(w, true));
    }

    void cancelledOpenChangesNothing() {
        const QString good = m_dir->filePath("ZEVA2025.mdb");
        frmMain w;
        FileDialogs::setNextFileName(good);
        w.mNew->trigger();
        // An empty name is what a Qt file dialog returns when the operator cancels it.
        FileDialogs::setNextFileName(QString());
        w.mOpen->trigger();
        QVERIFY(allEnabled(w, true));
        QVERIFY(Ctx().dbConn.isOpen());
        QCOMPARE(w.windowTitle(), "ZEVA Championships - " + good);
    }

    void rememberedPathThatIsGone() {
        // The block ends the QSettings object, which writes the value out before the window reads
        // its settings.
        const QString gone = m_dir->filePath("moved/ZEVA2025.mdb");
        {
            QSettings s("Marovane", "ZEVA");
            // The folder "moved" is never created, so the remembered file cannot exist.
            s.setValue("Database", gone);
        }
        frmMain w;
        w.Form_Load();
        QVERIFY(allEnabled(w, false));
        QVERIFY(Ctx().databasePath.isEmpty());
        QCOMPARE(MessageBoxes::count(), 0);
        // SQLite creates a missing file on opening unless told not to. The start must not leave an
        // empty database behind at the remembered path.
        QVERIFY(!QFile::exists(gone));
    }

    void activationEnablesTheRest() {
        frmMain w;
        FileDialogs::setNextFileName(m_dir->filePath("ZEVA2025.mdb"));
        w.mNew->trigger();
        // Two buttons are switched off by hand so that Form_Activate has something to put right;
        // after a successful New they are all enabled already.
        w.bEnterResults->setEnabled(false);
        w.bUtilities->setEnabled(false);
        w.Form_Activate();
        QVERIFY(allEnabled(w, true));
        // Whether a database is open is asked of the connection, not of a button.
        w.bCalculateResults->setEnabled(false);
        w.Form_Activate();
        QVERIFY(allEnabled(w, true));
        // With the connection closed, Form_Activate must leave the disabled button as it is. The
        // other buttons are not looked at here, because closing the connection directly does not
        // go through the window.
        Ctx().dbConn.close();
        w.bEnterResults->setEnabled(false);
        w.Form_Activate();
        QVERIFY(!w.bEnterResults->isEnabled());
    }

    void entryLoopHandsOver() {
        frmMain w;
        QStringList shown;
        // The dual window hands over to the pool round, the pool window to the final four,
        // and the final-four window is closed by the operator.
        ChildWindows::EnterDual = [&](QWidget* owner) -> std::optional<int> {
            // On failure QCOMPARE executes a plain return, which does not compile in a lambda that
            // returns a std::optional. The inner lambda returns nothing and so can hold the check;
            // the outer one carries on after a failure.
            [&] { QCOMPARE(owner, &w); }();
            shown << QStringLiteral("dual %1").arg(Ctx().curRound);
            return 0;
        };
        ChildWindows::EnterPool = [&](QWidget*) -> std::optional<int> {
            shown << "pool";
            return 8;
        };
        ChildWindows::EnterFinal4 = [&](QWidget*) -> std::optional<int> {
            shown << "final";
            return std::nullopt;
        };
        // Round 3 opens the dual window, whose 0 leads to the pool window, whose 8 leads to the
        // final four, whose nullopt ends the loop. curRound is left at 8, the last round handed
        // over.
        Ctx().curRound = 3;
        w.bEnterResults_Click();
        QCOMPARE(shown, QStringList({"dual 3", "pool", "final"}));
        QCOMPARE(Ctx().curRound, qint16(8));
        // The three functions hold references to locals of this test, so they must not stay
        // installed after it returns.
        ChildWindows::EnterDual = nullptr;
        ChildWindows::EnterPool = nullptr;
        ChildWindows::EnterFinal4 = nullptr;
    }

    void aWindowsDatabaseErrorStopsAtTheMainWindow() {
        frmMain w;
        // The installed function is kept and put back, so that the throwing one does not reach a
        // later test. The restoring statement is reached because bUtilities_Click catches the
        // exception itself.
        const ChildWindows::Show kept = ChildWindows::Utilities;
        ChildWindows::Utilities = [](QWidget*) { throw db::Error("disk I/O error"); };
        w.bUtilities_Click();
        ChildWindows::Utilities = kept;
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().startsWith("The window could not be opened."));
        QVERIFY(MessageBoxes::lastText().contains("disk I/O error"));
    }

    void buttonsSetTheirRequests() {
        frmMain w;
        int results = 0, confirm = 0;
        ChildWindows::ShowResults = [&](QWidget*) { ++results; };
        ChildWindows::ConfirmInd = [&](QWidget*) { ++confirm; };
        w.bCalculateResults_Click();
        w.bConfirm_Click();
        QCOMPARE(results, 1);
        QCOMPARE(confirm, 1);
        // Emptied again because both functions refer to counters that end with this test.
        ChildWindows::ShowResults = nullptr;
        ChildWindows::ConfirmInd = nullptr;
    }

    void openWindowRunsOrTellsWhy() {
        // The 7 is passed on to the constructor of OpensWindow after the owner and comes back as
        // the result of the dialog.
        const auto opened = openWindow<OpensWindow>(nullptr, "The window could not be opened.", 7);
        QVERIFY(opened);
        QCOMPARE(opened->result(), 7); // run modally, and handed back for what it answered
        QCOMPARE(MessageBoxes::count(), 0);

        // The text given here is the beginning of the message, and the text of the exception
        // follows it. The box count goes from 0 to 1.
        QVERIFY(!openWindow<RefusedByTheEngine>(nullptr, "The roster window could not be opened."));
        QCOMPARE(MessageBoxes::count(), 1);
        QVERIFY(MessageBoxes::lastText().startsWith("The roster window could not be opened."));
        QVERIFY(MessageBoxes::lastText().contains("disk I/O error"));

        // A window that told the operator itself is not told about twice, nor shown.
        QVERIFY(!openWindow<ToldTheOperatorItself>(nullptr, "The schedule window could not be opened."));
        // The second box is the window's own. A third would mean that openWindow had added its
        // "could not be opened" text to a message already given.
        QCOMPARE(MessageBoxes::count(), 2);
        QCOMPARE(MessageBoxes::lastText(), QString("No schedule yet."));
        QCOMPARE(ToldTheOperatorItself::runs, 0);
    }

    // Every button opens its window through the default slots, owned by the main window.
    void everyButtonOpensItsWindow_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("round");
        QTest::addColumn<QString>("window");
        QTest::newRow("results") << "bCalculateResults" << 0 << "frmShowResults";
        QTest::newRow("confirm") << "bConfirm" << 0 << "frmConfirmInd";
        QTest::newRow("rosters") << "bEditRosters" << 0 << "frmEditRosters";
        QTest::newRow("missing") << "bUnreported" << 0 << "frmFindMissing";
        QTest::newRow("schedules") << "bPrintSchedule" << 0 << "frmPrintSchedule";
        QTest::newRow("scoresheets") << "bPrintScoresheets" << 0 << "frmPrintScoresheets";
        QTest::newRow("utilities") << "bUtilities" << 0 << "frmUtilities";
        // The last two rows press the same button: round 0 has to lead to the pool window and
        // round 1 to the dual window.
        QTest::newRow("pool entry") << "bEnterResults" << 0 << "frmEnterPool";
        QTest::newRow("dual entry") << "bEnterResults" << 1 << "frmEnterDual";
    }
    void everyButtonOpensItsWindow() {
        QFETCH(QString, button);
        QFETCH(int, round);
        QFETCH(QString, window);
        // Declared before the window, so it is destroyed after it and the database files outlast
        // everything that uses them.
        const auto dir = testing_support::drawnChampionship(0);
        ChildWindows::installDefaults();
        frmMain w;
        // No File > New or Open runs here, so this call has to enable the buttons from the open
        // connection; a disabled button would ignore click().
        w.Form_Activate();
        Ctx().curRound = qint16(round);
        QString shown;
        QWidget* owner = nullptr;
        QTimer poll;
        // click() does not return while the modal window is up, so the timer does the work from
        // inside that window's event loop. Early ticks that find no visible window are skipped,
        // and closing the window lets click() return.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* m = testing_support::topWindow();
            if (!m || !m->isVisible()) return;
            shown = m->metaObject()->className();
            // Class name and owner are noted before close(), after which the window may be gone.
            owner = m->parentWidget();
            poll.stop();
            m->close();
        });
        poll.start(10);
        auto* b = w.findChild<QPushButton*>(button);
        QVERIFY(b && b->isEnabled());
        b->click();
        QCOMPARE(shown, window);
        // QCOMPARE needs both sides to be of the same type, hence the cast. The pointers are
        // compared, not followed.
        QCOMPARE(owner, static_cast<QWidget*>(&w));
        QCOMPARE(MessageBoxes::count(), 0);
    }

    void aboutBoxOwnedByTheMainWindow() {
        frmMain w;
        QWidget* shownParent = nullptr;
        // The box lets pending events run while it loads, so wait until it is really shown.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // Goes through the top-level windows by object name, so that another window which
            // happens to be up is neither closed nor taken for the about box.
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->objectName() == "frmAbout" && top->isVisible()) {
                    shownParent = top->parentWidget();
                    top->close();
                    poll.stop();
                }
        });
        poll.start(10);
        w.mAbout->trigger();
        QCOMPARE(shownParent, static_cast<QWidget*>(&w));
    }

    void aboutBox() {
        frmAbout about;
        QCOMPARE(about.windowTitle(), QString("About - ZEVA Scoring System"));
        QCOMPARE(about.lblAppInfo->text(),
                 QString("Corvellia\nChampionship Scoring System\nVer. 5.0 (Build 1)"));
        // The key press is posted first because exec() blocks; it is delivered once the dialog's
        // event loop runs. Escape rejects a QDialog, and the same object can be run again
        // afterwards.
        QTimer::singleShot(0, &about, [&] { QTest::keyClick(&about, Qt::Key_Escape); });
        about.exec();
        QTimer::singleShot(0, &about, [&] { QTest::keyClick(about.ExitButton, Qt::Key_Return); });
        QCOMPARE(about.exec(), int(QDialog::Accepted));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in a .cpp file and has no header for moc to work
// from.
QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
