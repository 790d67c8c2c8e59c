// The printer every printout goes to, as chosen in Print Setup.
#pragma once

#include <QStringList>
#include <functional>

class QPrinter;
class QWidget;

QPrinter& DefaultPrinter();
// File > Print Setup: the printer setup dialog for the default printer. Only a real printer chosen
// there redirects printouts; on a machine without a printer it says where the PDF files go instead.
void ShowPrintSetup(QWidget* parent);

// The names of the printers installed on the machine; a test installs its own list, an empty function
// goes back to the system's.
QStringList installedPrinters();
void setInstalledPrinters(std::function<QStringList()> list);
