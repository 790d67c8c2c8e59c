// Code 128 bars of the scoresheet reference number, drawn from symbol values (no barcode font).
#pragma once

#include "core/printing/PageModel.h"

#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

namespace code128 {

constexpr int StartA = 103;
constexpr int CodeC = 99;
constexpr int Stop = 106;
constexpr int SlashInSetA = 15;
// Clear space on each side of the bars, in modules (the symbology asks for at least ten).
constexpr int QuietZoneModules = 10;
// A module of 15 twips (about 0.26 mm) scans well on office printers.
constexpr double RecommendedModuleTwips = 15.0;

// The weighted sum modulo 103 of a symbol sequence that starts with its start symbol and holds
// neither check nor stop symbol.
int CheckValue(const std::vector<int>& symbolsBeforeCheck);

// The character that the scoresheet barcode text holds for a symbol value: 0 gives 128, 1 to 94
// add 32, 95 to 106 add 50. The inverse gives -1 for a character that stands for no symbol.
int FontCharacter(int symbolValue);
int SymbolOfFontCharacter(int character);
// The symbol values of a barcode text (characters as code points 0 to 255); values that stand for
// no symbol are left out.
std::vector<int> SymbolsOfFontText(const QString& text);

// Bar and space widths in modules, starting with a bar: six digits, seven for the stop symbol.
const char* Pattern(int symbolValue);
// The width of the bars in modules, quiet zones left out.
int BarModules(const std::vector<int>& symbols);
// The whole width of the symbol with both quiet zones for a module width.
double SymbolWidth(const std::vector<int>& symbols, double moduleWidth);

// Draws the symbols as black bars over the whole height of rect, with the quiet zones inside rect:
// the module width is rect's width divided by the bars' modules and both quiet zones. The rect is
// painted white first, so nothing underneath shows between the bars.
void drawCode128(QPainter& painter, const QRectF& rect, const std::vector<int>& symbols);

// The face that layouts name for the barcode text; no such font is used, the text becomes bars.
inline const QString FontFamily = QStringLiteral("Code128bWin");

// The symbols as page-model rectangles: a white rectangle over the bars and both quiet zones, then
// one black rectangle per bar, each over the whole height of `box`. Whole-twip modules keep every bar
// of a width as wide as the others. The symbol is placed in `box` by `align`; it may be wider.
std::vector<print::Rect> barRects(const QRect& box, print::Align align, const std::vector<int>& symbols,
                                  int moduleTwips = int(RecommendedModuleTwips));

} // namespace code128

namespace print {
// Every text box set in the barcode face becomes the bars of the symbols its characters stand for,
// placed in its box by its alignment.
void drawBarcodeTexts(Page& page);
void drawBarcodeTexts(Document& doc);
} // namespace print

// The seven symbol values of a reference number's barcode (round, weapon and strip set 0-based):
// Start A, "/", Code C, the digit pairs 0 and round + 1, weapon + 1 and strip set + 1, check, stop.
std::vector<int> RefNumSymbols(int round, int weapon, int stripset);
// The check value in the reduced form the scoresheets use: (54 + 3R + 40W + 4S) modulo 103.
int RefNumCheckValue(int round, int weapon, int stripset);
// The seven characters of the barcode text (the field RefNumBC), one per symbol value.
QString RefNumBarcodeText(int round, int weapon, int stripset);
// The reference number as the sheets print it after "Ref #": the year, a hyphen and the three digits.
QString RefNumSheetText(const QString& year, int round, int weapon, int stripset);
