/*
 * Offers a menu of buttons for the setup editors, the full results report and the initialisation
 * of results. The constructor ties each button to one handler, and most handlers just open a
 * window through openWindow. The window keeps no data of its own: the report and the
 * initialisation work directly on the shared connection from Ctx(). After the school editor the
 * championship options are loaded again.
 */
#include "gui/setup/frmUtilities.h"

#include "core/app/ZEVAMain.h"
#include "core/setup/FullResults.h"
#include "core/setup/InitializeResults.h"
#include "gui/app/ErrorReports.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/NamedWidgets.h"
#include "gui/app/OpenWindow.h"
#include "gui/setup/FullResultsPrint.h"
#include "gui/setup/frmColors.h"
#include "gui/setup/frmEditReferees.h"
#include "gui/setup/frmEditRegions.h"
#include "gui/setup/frmEditStripNums.h"
#include "gui/setup/frmEditTeamNames.h"
#include "gui/setup/frmWDRule.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>

frmUtilities::frmUtilities(QWidget* owner) : QDialog(owner) {
    setObjectName("frmUtilities");
    setWindowTitle("Utilities & Reports");
    auto* grid = new QGridLayout(this);
    // Creates one button, stores it in the member passed by reference and connects it to the given
    // handler. The order of the calls matters, since Qt's default tab order follows creation.
    auto button = [&](QPushButton*& b, const char* name, const QString& caption, int row, int col,
                      void (frmUtilities::*handler)()) {
        b = NamedButton(this, name, caption);
        b->setMinimumSize(180, 40);
        b->setAutoDefault(false);
        grid->addWidget(b, row, col);
        connect(b, &QPushButton::clicked, this, handler);
    };
    // Created in tab order: the left column, the right column, then "&Return".
    button(bEditTeamNames, "bEditTeamNames", "Edit &Team Names", 0, 0, &frmUtilities::bEditTeamNames_Click);
    button(bEditRegions, "bEditRegions", "Edit Re&gions", 1, 0, &frmUtilities::bEditRegions_Click);
    button(bWDRule, "bWDRule", "&Withdrawal Rule", 2, 0, &frmUtilities::bWDRule_Click);
    button(bInitializeResults, "bInitializeResults", "&Initialize Results", 3, 0,
           &frmUtilities::bInitializeResults_Click);
    button(bEditReferees, "bEditReferees", "R&eferees", 0, 1, &frmUtilities::bEditReferees_Click);
    button(bColors, "bColors", "Wea&pons", 1, 1, &frmUtilities::bColors_Click);
    button(bStripNums, "bStripNums", "Assign &Strip Numbers", 2, 1, &frmUtilities::bStripNums_Click);
    button(bFullResults, "bFullResults", "&Full Results", 3, 1, &frmUtilities::bFullResults_Click);
    bExit = NamedButton(this, "bExit", "&Return");
    bExit->setAutoDefault(false);
    // Spans both columns, so the button is centred under the grid.
    grid->addWidget(bExit, 4, 0, 1, 2, Qt::AlignHCenter);
    // Esc presses "&Return".
    connect(bExit, &QPushButton::clicked, this, &frmUtilities::bExit_Click);
}

void frmUtilities::bEditTeamNames_Click() {
    openWindow<frmEditTeamNames>(nullptr, WindowNotOpened);
    // Handles events still waiting from the editor before the database is read again.
    QCoreApplication::processEvents();
    try {
        // The options are read again whether or not a school was changed. A failure is reported
        // and this window stays usable.
        LoadChampionshipOptions();
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The championship options could not be read.");
    }
}

void frmUtilities::bEditRegions_Click() {
    // Gets no owner, like the school editor, whereas the editors below are given this window.
    openWindow<frmEditRegions>(nullptr, WindowNotOpened);
}

void frmUtilities::bWDRule_Click() {
    openWindow<frmWDRule>(this, WindowNotOpened);
}

void frmUtilities::bEditReferees_Click() {
    openWindow<frmEditReferees>(this, WindowNotOpened);
}

void frmUtilities::bColors_Click() {
    openWindow<frmColors>(this, WindowNotOpened);
}

void frmUtilities::bStripNums_Click() {
    openWindow<frmEditStripNums>(this, WindowNotOpened);
}

void frmUtilities::bFullResults_Click() {
    // No is the default button, so a stray Enter does not start the printout.
    if (MsgBox("Are you sure you want to print the Full Results?",
               MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question | MessageBoxes::Default::Second,
               "Confirm Full Results") != MessageBoxes::Answer::Yes)
        return;
    // Declared outside the try block because printing comes after it: by then the reading is
    // complete and the wait cursor object is gone. A failed read returns early, so no partial
    // report is printed.
    std::vector<fullresults::Block> blocks;
    try {
        WaitCursor wait;
        blocks = fullresults::Read(Ctx().dbConn);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The full results could not be read.");
        return;
    }
    PrintFullResultsReport(blocks, this);
}

// Asks three questions before anything is erased, each with the cautious answer as default. Yes,
// No, OK, for example, initialises the results with eraseRosters false.
void frmUtilities::bInitializeResults_Click() {
    const QString title = QStringLiteral("Confirm initialization");
    if (MsgBox("Are you sure you want to initialize all results?",
               MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Warning | MessageBoxes::Default::Second,
               title) != MessageBoxes::Answer::Yes)
        return;
    // This answer sets the extent and does not stop the process: anything but Yes keeps the
    // rosters and goes on to the last question.
    const bool eraseRosters =
        MsgBox("Do you want to erase all rosters?",
               MessageBoxes::Buttons::YesNo | MessageBoxes::Icon::Question | MessageBoxes::Default::Second,
               title) == MessageBoxes::Answer::Yes;
    // The warning text depends on the choice just made, so it has to come after that question.
    // Declining here is confirmed by a message, while No to the first question ends silently.
    if (MsgBox(InitializationWarning(eraseRosters),
               MessageBoxes::Buttons::OkCancel | MessageBoxes::Icon::Question | MessageBoxes::Default::Second,
               title) != MessageBoxes::Answer::Ok) {
        MsgBox("The data has NOT been initialized.",
               MessageBoxes::Buttons::Ok | MessageBoxes::Icon::Information, "Nothing done");
        return;
    }
    try {
        WaitCursor wait;
        // The message below promises that nothing was erased, which holds only as long as this
        // call undoes all its work when it throws.
        InitializeResults(Ctx().dbConn, eraseRosters);
    } catch (const db::Error& e) {
        reportDatabaseError(e, "The results could not be initialized; nothing was erased.");
    }
}

void frmUtilities::bExit_Click() {
    // Nothing can be unsaved in this window, so it closes without a question.
    accept();
}
