/*
 * Answers a request to print the full results with an information box; nothing is printed.
 */
#include "gui/setup/FullResultsPrintGui.h"

#include "core/app/MessageBoxes.h"

void PrintFullResultsReport(const std::vector<fullresults::Block>&, QWidget*) {
    MsgBox("The Full Results printout is not available yet.",
           MessageBoxes::OKOnly | MessageBoxes::Information);
}
