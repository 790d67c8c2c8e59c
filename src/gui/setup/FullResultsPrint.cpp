#include "gui/setup/FullResultsPrint.h"

#include "core/printing/FullResultsReport.h"
#include "gui/app/ErrorReports.h"
#include "gui/printing/PrintTarget.h"

void PrintFullResultsReport(const std::vector<fullresults::Block>& blocks, QWidget*) {
    print::Document doc;
    {
        WaitCursor wait;
        doc = print::FullResults(blocks, print::currentReportLogo());
    }
    // The print target tells the operator itself when the printout fails.
    print::printDocument(doc);
}
