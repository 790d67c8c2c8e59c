#include "gui/app/PrintSetup.h"

#include "gui/app/MessageBoxes.h"
#include "gui/printing/PrintTarget.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace {
std::function<QStringList()>& printerList() {
    static std::function<QStringList()> list;
    return list;
}
} // namespace

QPrinter& DefaultPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

QStringList installedPrinters() {
    return printerList() ? printerList()() : QPrinterInfo::availablePrinterNames();
}

void setInstalledPrinters(std::function<QStringList()> list) {
    printerList() = std::move(list);
}

void ShowPrintSetup(QWidget* parent) {
    const QString title = QStringLiteral("Print Setup");
    // Without a printer the dialog offers only its PDF pseudo-printer, one file that every later
    // printout would overwrite; the PDF files beside the championship file are kept instead.
    if (installedPrinters().isEmpty()) {
        MsgBox(print::noPrinterNotice(print::pdfFolder()), MessageBoxes::Icon::Information, title);
        return;
    }
    QPrinter& printer = DefaultPrinter();
    const QString printerName = printer.printerName();
    QPrintDialog dlg(&printer, parent);
    dlg.setWindowTitle(title);
    // It chooses the printer; nothing is printed when it closes.
    for (QDialogButtonBox* box : dlg.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("OK"));
    if (dlg.exec() != QDialog::Accepted || printer.outputFormat() == QPrinter::NativeFormat) return;
    // The PDF pseudo-printer is no printer: the printouts stay where they went.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(printerName);
    MsgBox(QStringLiteral("Print Setup chooses a printer. Printouts still go to %1.")
               .arg(printerName.isEmpty() ? QStringLiteral("the default printer") : printerName),
           MessageBoxes::Icon::Information, title);
}
