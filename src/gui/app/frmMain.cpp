/*
 * Drives the main window: it opens or creates a championship file and launches the child windows
 * through the slots of ChildWindows. The connection and the path live in the shared context, and
 * whether the connection is open decides which buttons are enabled. File commands close the old
 * connection, open the new file, then refresh the buttons through afterFileCommand. The
 * constructor only builds the controls; Form_Load reads the settings and opens the remembered
 * file.
 */
#include "gui/app/frmMain.h"

#include "core/app/OpenChampionship.h"
#include "core/app/Settings.h"
#include "core/app/ZEVAMain.h"
#include "core/database/ChampionshipFile.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/FileDialogs.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/app/PrintSetup.h"
#include "gui/app/frmAbout.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QMenuBar>
#include <QPushButton>

namespace {
const QString FileFilter = QStringLiteral("ZEVA Data Files (*.mdb)|*.mdb|All Files|*.*");
} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName("frmMain");
    setWindowTitle("ZEVA Championships");

    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    // Takes column before row, the reverse of addWidget: 1, 3 for bUtilities means column 1, row
    // 3, which leaves row 2 of that column empty. The button is returned through the reference to
    // the member.
    auto button = [&](QPushButton*& b, const char* name, const QString& caption, int col, int row) {
        b = new QPushButton(caption, central);
        b->setObjectName(name);
        b->setMinimumSize(190, 44);
        grid->addWidget(b, row, col);
    };
    button(bEnterResults, "bEnterResults", "Enter &Results", 0, 0);
    button(bEditRosters, "bEditRosters", "Edit C&ompetitors", 0, 1);
    button(bUnreported, "bUnreported", "Find &Missing Results", 0, 2);
    button(bPrintScoresheets, "bPrintScoresheets", "&Print Scoresheets", 0, 3);
    button(bPrintSchedule, "bPrintSchedule", "Pr&int Schedules", 0, 4);
    button(bCalculateResults, "bCalculateResults", "&Calculate Results", 1, 0);
    button(bConfirm, "bConfirm", "Co&nfirm Results", 1, 1);
    // The doubled ampersand shows as one; a single one would mark a shortcut letter.
    button(bUtilities, "bUtilities", "&Utilities && Reports", 1, 3);
    button(bExit, "bExit", "E&xit Program", 1, 4);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu("&File");
    mOpen = NamedAction(file, "&Open", "mOpen");
    mNew = NamedAction(file, "&New", "mNew");
    file->addSeparator();
    mPrintSetup = NamedAction(file, "Print Set&up", "mPrintSetup");
    file->addSeparator();
    mExit = NamedAction(file, "E&xit", "mExit");
    QMenu* help = menuBar()->addMenu("&Help");
    mAbout = NamedAction(help, "&About...", "mAbout");

    connect(bEnterResults, &QPushButton::clicked, this, &frmMain::bEnterResults_Click);
    connect(bEditRosters, &QPushButton::clicked, this, &frmMain::bEditRosters_Click);
    connect(bUnreported, &QPushButton::clicked, this, &frmMain::bUnreported_Click);
    connect(bPrintScoresheets, &QPushButton::clicked, this, &frmMain::bPrintScoresheets_Click);
    connect(bPrintSchedule, &QPushButton::clicked, this, &frmMain::bPrintSchedule_Click);
    connect(bCalculateResults, &QPushButton::clicked, this, &frmMain::bCalculateResults_Click);
    connect(bConfirm, &QPushButton::clicked, this, &frmMain::bConfirm_Click);
    connect(bUtilities, &QPushButton::clicked, this, &frmMain::bUtilities_Click);
    connect(bExit, &QPushButton::clicked, this, &frmMain::bExit_Click);
    connect(mOpen, &QAction::triggered, this, &frmMain::mOpen_Click);
    connect(mNew, &QAction::triggered, this, &frmMain::mNew_Click);
    connect(mPrintSetup, &QAction::triggered, this, &frmMain::mPrintSetup_Click);
    connect(mExit, &QAction::triggered, this, &frmMain::mExit_Click);
    connect(mAbout, &QAction::triggered, this, &frmMain::mAbout_Click);

    // The entry windows tick the check box through the context; it mirrors that state.
}

// Asks the connection each time instead of keeping a flag, so the answer also holds after a file
// command closed it.
bool frmMain::databaseIsOpen() const {
    return Ctx().dbConn.isOpen();
}

// The two print buttons are not in the list and keep their state.
void frmMain::setDatabaseButtons(bool enabled) {
    for (QPushButton* b :
         {bCalculateResults, bEnterResults, bConfirm, bEditRosters, bExit, bUnreported, bUtilities})
        b->setEnabled(enabled);
}

void frmMain::Form_Load() {
    auto& c = Ctx();
    // Must come first: the path tested next is read from the context that this fills.
    settings::readInto(c);
    if (!c.databasePath.isEmpty()) OpenChampionshipDatabase(c.databasePath);
    // OpenChampionshipDatabase returns nothing, so success is read from the connection. A path
    // that did not open is cleared from the context.
    if (c.databasePath.isEmpty() || !databaseIsOpen()) {
        c.databasePath.clear();
        c.showAllReferees = false;
        setDatabaseButtons(false);
    } else {
        Form_Activate();
    }
}

// Only ever enables; disabling is left to Form_Load and afterFileCommand, which run after an
// attempt to open.
void frmMain::Form_Activate() {
    if (databaseIsOpen()) setDatabaseButtons(true);
}

bool frmMain::event(QEvent* e) {
    // Activation also comes when a modal child closes and the focus returns here, so the buttons
    // are refreshed then too. The event still goes on to QMainWindow for its own handling.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QMainWindow::event(e);
}

void frmMain::OpenChampionshipDatabase(const QString& path) {
    // Handed to OpenChampionship to ask the operator. Only Yes agrees; Escape on this box counts
    // as No.
    const auto confirmUpgrade = [](const QString& question) {
        return MsgBox(question, MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Critical,
                      "Database Error") == MessageBoxes::Answer::Yes;
    };
    const Outcome<OpenedChampionship> opened = OpenChampionship(path, confirmUpgrade);
    if (!opened) {
        // A failure without a reason shows no box, but still resets the caption.
        if (!opened.reason().isEmpty())
            MsgBox(opened.reason(), MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Critical,
                   "Database Error");
        setWindowTitle("ZEVA Championships"); // never name a database that is not open
        return;
    }
    setWindowTitle(CaptionPrefix + path);
    // A notice comes with a successful open: the file stays open and the caption already names it
    // when the warning appears.
    if (!opened->notice.isEmpty())
        MsgBox(opened->notice, MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Warning, "Read Only");
}

void frmMain::CreateNewDatabase(const QString& FileName) {
    try {
        CreateChampionshipFile(FileName);
    } catch (const db::Error& e) {
        // mNew_Click has closed the previous connection by now, so the caption must stop naming
        // that file. Returning here also keeps the failed file from being opened.
        setWindowTitle("ZEVA Championships");
        reportDatabaseError(e, "The new database could not be created.");
        return;
    }
    OpenChampionshipDatabase(FileName);
}

// Needed after each file command because the previous connection was closed first: if the new file
// did not open, buttons left enabled would act without a database.
void frmMain::afterFileCommand() {
    if (databaseIsOpen()) {
        Form_Activate();
    } else {
        setDatabaseButtons(false);
    }
}

void frmMain::mOpen_Click() {
    const QString name = FileDialogs::getOpenFileName(this, FileFilter);
    // Cancelling returns before the connection is closed, so the current championship stays open.
    if (name.isEmpty()) return;
    Ctx().dbConn.close();
    OpenChampionshipDatabase(name);
    Ctx().databasePath = name;
    afterFileCommand();
}

void frmMain::mNew_Click() {
    const QString name = FileDialogs::getSaveFileName(this, FileFilter, "mdb");
    if (name.isEmpty()) return;
    {
        // Starts after the file dialog has closed and ends with this block, before the buttons are
        // refreshed.
        WaitCursor wait;
        // Closed before the file is created, since the chosen name may be that of the file now
        // open.
        Ctx().dbConn.close();
        CreateNewDatabase(name);
    }
    Ctx().databasePath = name;
    afterFileCommand();
}

void frmMain::mPrintSetup_Click() {
    ShowPrintSetup(this);
}

void frmMain::mAbout_Click() {
    // Runs modally; the closed window that openWindow returns is not kept and is destroyed at the
    // end of this statement.
    openWindow<frmAbout>(this, WindowNotOpened);
}

// The window boundary: a database error while a window opens or acts ends that window's step
// with one message, never in the event loop.
static void showChild(const ChildWindows::Show& show, QWidget* owner) {
    // Calling an empty slot would throw std::bad_function_call, which the handler below does not
    // catch.
    if (!show) return;
    try {
        show(owner);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The window could not be opened.");
    }
}

void frmMain::bEnterResults_Click() {
    // The entry slots return a round, which showChild's type would discard; the loop starts from
    // the context's curRound.
    RunEntryLoop(this);
}

void frmMain::bCalculateResults_Click() {
    // The slot is read at each click, so one replaced after this window was made takes effect.
    showChild(ChildWindows::ShowResults, this);
}

void frmMain::bConfirm_Click() {
    showChild(ChildWindows::ConfirmInd, this);
}

void frmMain::bEditRosters_Click() {
    showChild(ChildWindows::EditRosters, this);
}
void frmMain::bUnreported_Click() {
    showChild(ChildWindows::FindMissing, this);
}
void frmMain::bPrintSchedule_Click() {
    showChild(ChildWindows::PrintSchedule, this);
}
void frmMain::bPrintScoresheets_Click() {
    showChild(ChildWindows::PrintScoresheets, this);
}
void frmMain::bUtilities_Click() {
    showChild(ChildWindows::Utilities, this);
}

void frmMain::bExit_Click() {
    // close() sends this window its close event before quit() asks the event loop to end.
    close();
    QApplication::quit();
}
