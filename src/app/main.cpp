/*
 * Starts the program: the message-box handler and the window slots are installed before Main() and
 * the main window, which may need them.
 */
#include "../platform/MessageBoxesGui.h"
#include "ChildWindows.h"
#include "ZEVAMain.h"
#include "frmMain.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZEVA");
    QApplication::setOrganizationName("Marovane");
    MessageBoxes::installWidgetHandler();
    ChildWindows::installDefaults();
    Main();
    frmMain window;
    window.Form_Load();
    window.show();
    return app.exec();
}
