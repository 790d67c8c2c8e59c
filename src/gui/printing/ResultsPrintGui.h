// The results window's printed results run ("&Print", "&Grid Only") and the awards script that the
// print choice can ask for instead.
#pragma once

#include "core/printing/ResultsReports.h"
#include "core/results/ResultsRequests.h"

class frmShowResults;
struct PrintChoice;

// The print-choice dialog's answer as the results window keeps it.
standings::PrintChoice ToStoredChoice(const PrintChoice& answer);

// bPrint_Click: Index 0 asks what to print (and about the letterhead), Index 1 prints the bout table of
// the weapon on the weapon bar. The window's commands are disabled while the run goes; the view is put
// back afterwards. A database error is reported; a printer error is told by the print target.
void RunPrintedResults(frmShowResults& window, int Index);

// "Create &Announcement Script": the awards data from the standings service, then the script written
// beside the database and opened.
bool BuildAnnouncementData(frmShowResults& window, const standings::PrintChoice& choice);
