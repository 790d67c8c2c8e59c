// The HTML result page: head and index, sections with the final-four bracket and the standings or
// team table, the pool grids, the legend. Every text from the operator or the workbook is escaped.
#pragma once

#include "core/publish/ResultSections.h"

#include <QByteArray>

namespace publish {

// Every line of the page, without line ends.
QStringList ResultHtmlLines(const ResultPage& page);
// The page as its file holds it (Windows-1252, CR LF, a character reference for what the code page
// cannot hold): the bytes of EncodeResultLines(ResultHtmlLines(page)), a section unchanged since the
// last page encoded once.
QByteArray ResultHtmlBytes(const ResultPage& page);

// The rules between "<!--" and "-->" of the page's head.
QStringList HtmlStyleSheetLines();

// The final-four bracket of a weapon section.
QStringList HtmlBracketLines(const standings::FinalFourState& finalFour, bool bronzeBout);

// The pool grid of a weapon, from its bout table or from a workbook sheet.
QStringList PoolGridLines(const bouttable::BoutTable& table);
QStringList WorkbookGridLines(const WorkbookGrid& grid);

// A name of the bracket: the stored HTML name (Last, First) turned and its accents as entities;
// a known fencer without one gets his first and last name.
QString BracketName(const standings::FinalistEntry& entry);

} // namespace publish
