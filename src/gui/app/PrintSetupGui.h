// The printer every printout goes to, as chosen in Print Setup.
#pragma once

class QPrinter;
class QWidget;

QPrinter& DefaultPrinter();
// The printer setup dialog for the default printer.
void ShowPrintSetup(QWidget* parent);
