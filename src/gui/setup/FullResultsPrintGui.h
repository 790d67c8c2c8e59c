// The printout of the full results: a banded report over the data of fullresults::Read.
#pragma once

#include "core/setup/FullResults.h"

class QWidget;

// Prints the report on the default printer (or to PDF where there is none). Until the report layout
// exists in the print layer this tells the operator that the printout is not available yet.
void PrintFullResultsReport(const std::vector<fullresults::Block>& blocks, QWidget* owner);
