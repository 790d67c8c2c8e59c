// The fixed-width text result file.
#pragma once

#include "core/publish/ResultSections.h"

namespace publish {

// Every line of the text file, without line ends.
QStringList ResultTextLines(const ResultPage& page);

// One line of an individual section and of the team section.
QString TextIndividualRow(const IndividualRowValues& row);
QString TextTeamRow(const TeamRowValues& row, int wdRule);

} // namespace publish
