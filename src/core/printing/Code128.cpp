/*
 * Turns symbol values into black bars and spaces, either painted straight to a QPainter or added
 * to a page as rectangles. A scoresheet reference goes from three 0-based numbers to symbol
 * values, then to a text with one character per symbol that a layout can carry like other text.
 * Once pages exist, drawBarcodeTexts finds the text boxes in the barcode face, maps their
 * characters back to symbols and puts rectangles in their place. Both drawing routes share the
 * pattern table and quiet zone width, so they differ only in how the module width is chosen.
 */
#include "core/printing/Code128.h"

#include "core/entry/RefNum.h"

#include <QPainter>
#include <algorithm>
#include <array>

namespace code128 {

namespace {
// ISO/IEC 15417 Table 1: values 0 to 106.
constexpr std::array<const char*, 107> Patterns{
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
} // namespace

// The start symbol counts once and each later symbol is weighted by its position. For 103, 15, 99,
// 1, 11 the sum is 103 + 15 + 198 + 3 + 44 = 363, which leaves 54.
int CheckValue(const std::vector<int>& symbolsBeforeCheck) {
    if (symbolsBeforeCheck.empty()) return 0;
    int sum = symbolsBeforeCheck.front();
    for (size_t i = 1; i < symbolsBeforeCheck.size(); ++i)
        sum += int(i) * symbolsBeforeCheck[i];
    return sum % 103;
}

// The range is not checked, so callers pass 0 to 106. The results are 128, 33 to 126 and 145 to
// 156; SymbolOfFontCharacter must mirror any change here.
int FontCharacter(int symbolValue) {
    if (symbolValue == 0) return 128;
    if (symbolValue <= 94) return symbolValue + 32;
    return symbolValue + 50;
}

int SymbolOfFontCharacter(int character) {
    if (character == 128) return 0;
    if (character >= 33 && character <= 126) return character - 32;
    if (character >= 145 && character <= 156) return character - 50;
    return -1;
}

std::vector<int> SymbolsOfFontText(const QString& text) {
    std::vector<int> symbols;
    for (QChar ch : text) {
        const int v = SymbolOfFontCharacter(ch.unicode());
        if (v >= 0) symbols.push_back(v);
    }
    return symbols;
}

// The empty string for an unknown value ends the callers' digit loops at once, so such a symbol
// adds no width and no bars.
const char* Pattern(int symbolValue) {
    if (symbolValue < 0 || symbolValue >= int(Patterns.size())) return "";
    return Patterns[size_t(symbolValue)];
}

// A reference barcode has six symbols of 11 modules and a stop symbol of 13, 79 in all, or 99 with
// both quiet zones.
int BarModules(const std::vector<int>& symbols) {
    int modules = 0;
    for (int v : symbols)
        for (const char* p = Pattern(v); *p; ++p)
            modules += *p - '0';
    return modules;
}

double SymbolWidth(const std::vector<int>& symbols, double moduleWidth) {
    return (BarModules(symbols) + 2 * QuietZoneModules) * moduleWidth;
}

void drawCode128(QPainter& painter, const QRectF& rect, const std::vector<int>& symbols) {
    const int modules = BarModules(symbols) + 2 * QuietZoneModules;
    // Without bars nothing is painted, not even the white background.
    if (rect.isEmpty() || modules <= 2 * QuietZoneModules) return;
    const double module = rect.width() / modules;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.fillRect(rect, Qt::white);
    double x = rect.left() + QuietZoneModules * module;
    for (int v : symbols) {
        // Each pattern starts with a bar, so the flag is reset per symbol. Six-digit patterns end
        // with a space, which keeps neighbouring symbols apart; the stop symbol's seventh digit
        // closes with a bar.
        bool bar = true;
        for (const char* p = Pattern(v); *p; ++p) {
            const double w = (*p - '0') * module;
            if (bar) painter.fillRect(QRectF(x, rect.top(), w, rect.height()), Qt::black);
            x += w;
            bar = !bar;
        }
    }
    painter.restore();
}

std::vector<print::Rect> barRects(const QRect& box, print::Align align, const std::vector<int>& symbols,
                                  int moduleTwips) {
    std::vector<print::Rect> rects;
    // A module below one twip would make the bars vanish, so one is the minimum.
    const int module = std::max(1, moduleTwips);
    const int bars = BarModules(symbols);
    if (bars == 0 || box.height() <= 0) return rects;
    const int width = (bars + 2 * QuietZoneModules) * module;
    // The width comes from the modules, not from the box: 99 modules of 15 twips take 1485. In a
    // box 2000 wide, centring shifts the symbol by 257 and right alignment by 515. If the symbol
    // is wider than the box, these shifts turn negative and it sticks out on the left.
    const int left = align == print::Align::Left     ? box.left()
                     : align == print::Align::Center ? box.left() + (box.width() - width) / 2
                                                     : box.left() + box.width() - width;
    // The white rectangle has to come first in the list, since the bars are meant to lie on top of
    // it.
    rects.push_back({QRect(left, box.top(), width, box.height()), QColor(Qt::white), QColor(), 0});
    int x = left + QuietZoneModules * module;
    for (int v : symbols) {
        bool bar = true;
        for (const char* p = Pattern(v); *p; ++p) {
            const int w = (*p - '0') * module;
            if (bar) rects.push_back({QRect(x, box.top(), w, box.height()), QColor(Qt::black), QColor(), 0});
            x += w;
            bar = !bar;
        }
    }
    return rects;
}

} // namespace code128

namespace print {

// The list is rebuilt because one text box becomes many rectangles, which take its place in the
// item order. A barcode text without any valid symbol disappears from the page. A second run
// changes nothing, as no box in the barcode face is left.
void drawBarcodeTexts(Page& page) {
    std::vector<Item> items;
    items.reserve(page.items.size());
    for (Item& item : page.items) {
        const auto* t = std::get_if<TextBox>(&item);
        if (!t || t->font.family != code128::FontFamily) {
            items.push_back(std::move(item));
            continue;
        }
        for (const Rect& r : code128::barRects(t->rect, t->align, code128::SymbolsOfFontText(t->text)))
            items.emplace_back(r);
    }
    page.items = std::move(items);
}

void drawBarcodeTexts(Document& doc) {
    for (Page& page : doc.pages)
        drawBarcodeTexts(page);
}

} // namespace print

// Round 4, weapon 1, strip set 2 gives 103, 15, 99, 5, 23, 11, 106. The strip set must stay within
// 0 to 8, or its digit carries into the weapon's.
std::vector<int> RefNumSymbols(int round, int weapon, int stripset) {
    std::vector<int> s{code128::StartA, code128::SlashInSetA, code128::CodeC, round + 1,
                       10 * (weapon + 1) + stripset + 1};
    s.push_back(RefNumCheckValue(round, weapon, stripset));
    s.push_back(code128::Stop);
    return s;
}

// This is CheckValue worked out for the fixed symbol order: the round pair has weight 3, the last
// pair weight 4, hence 40 per weapon. The constant parts sum to 363, which is 54 modulo 103.
// Changing the symbols or their order in RefNumSymbols means deriving it again.
int RefNumCheckValue(int round, int weapon, int stripset) {
    return (54 + 3 * round + 40 * weapon + 4 * stripset) % 103;
}

QString RefNumBarcodeText(int round, int weapon, int stripset) {
    QString text;
    for (int v : RefNumSymbols(round, weapon, stripset))
        text += QChar(code128::FontCharacter(v));
    return text;
}

QString RefNumSheetText(const QString& year, int round, int weapon, int stripset) {
    return year + QLatin1Char('-') + QString::number(ScoresheetRef(round, weapon, stripset));
}
