// The printout of the full results: a banded report over the data of fullresults::Read.
#pragma once

#include "core/setup/FullResults.h"

class QWidget;

// Prints the report on the default printer without a dialog (or to PDF beside the database where there
// is no printer), with the logo the printer calls for.
void PrintFullResultsReport(const std::vector<fullresults::Block>& blocks, QWidget* owner);
