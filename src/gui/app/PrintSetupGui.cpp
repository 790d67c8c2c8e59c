/*
 * Keeps one high-resolution QPrinter, built on first use, which the modal Print Setup dialog edits
 * in place; nothing is printed here.
 */
#include "gui/app/PrintSetupGui.h"

#include <QPrintDialog>
#include <QPrinter>

QPrinter& DefaultPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void ShowPrintSetup(QWidget* parent) {
    QPrintDialog dlg(&DefaultPrinter(), parent);
    dlg.setWindowTitle("Print Setup");
    dlg.exec();
}
