/*
 * Sets up the Qt application, runs the installers and Main() before the main window exists, then
 * returns the event loop's exit code.
 */
#include "core/app/ZEVAMain.h"
#include "gui/app/ChildWindows.h"
#include "gui/app/MessageBoxes.h"
#include "gui/app/TitleWidth.h"
#include "gui/app/frmMain.h"
#include "gui/publish/Downloads.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZEVA");
    QApplication::setOrganizationName("Marovane");
    MessageBoxes::installWidgetHandler();
    FitEveryWindowToItsTitle();
    ChildWindows::installDefaults();
    InstallDocumentOpener(); // the awards script opens in the desktop's word processor
    Main();
    // Declared after app, so it is destroyed first, while the QApplication still exists.
    frmMain window;
    window.Form_Load();
    window.show();
    return app.exec();
}
