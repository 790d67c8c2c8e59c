// The page model every printout is laid out into before it is painted: pages of text boxes, lines,
// rectangles and images, positioned in twips (1440 = 1 inch) from the paper's top left corner.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

class QFont;
class QPainter;
class QPagedPaintDevice;

namespace print {

constexpr int TwipsPerInch = 1440;
constexpr int TwipsPerPoint = 20;

enum class Align { Left, Center, Right };

// A font by name; the system's font configuration supplies a metric-compatible face.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    // The font sized in twips (pixel size = points x 20), for laying out and for painting on twips.
    QFont toQFont() const;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// A font with its metrics, set up again only when the font changes: the boxes of a page come in runs
// of one font.
class FontMeasure {
public:
    void use(const FontSpec& spec);
    const QFont& font() const { return m_font; }
    // The width of one line of text as it is laid out.
    qreal width(const QString& text) const;
    // A line of the font's own characters that would fit in `room` even if every one were its widest
    // surely fits, unmeasured (a character of another script may come from a wider fallback font).
    bool surelyFits(const QString& text, qreal room) const;

private:
    bool m_valid = false;
    FontSpec m_spec;
    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
    qreal m_widest = 0;
};

// The two faces of the reports and scoresheets.
inline FontSpec arial(double points, bool bold = false) {
    return FontSpec{QStringLiteral("Arial"), points, bold};
}
inline FontSpec times(double points, bool bold = false, bool italic = false) {
    return FontSpec{QStringLiteral("Times New Roman"), points, bold, italic};
}

struct TextBox {
    QRect rect; // twips
    QString text;
    FontSpec font;
    Align align = Align::Left;
    bool clip = true;    // text wider than the box is cut at its edges
    bool wrap = false;   // break the text into lines at blanks
    bool middle = false; // centred vertically (default: at the top of the box)
    QColor color = Qt::black;
    QColor fill;         // invalid: transparent
    bool border = false; // a thin black frame around the box
};

struct Line {
    QPoint from; // twips
    QPoint to;
    int width = 15; // twips: one screen pixel
    QColor color = Qt::black;
};

struct Rect {
    QRect rect;    // twips
    QColor fill;   // invalid: no fill
    QColor border; // invalid: no border line
    int borderWidth = 15;
};

// An image scaled into its box, aspect ratio kept, centred.
struct Image {
    QRect rect; // twips
    QImage image;
};

using Item = std::variant<TextBox, Line, Rect, Image>;

struct Page {
    std::vector<Item> items; // painted in this order

    // The texts of the page's text boxes, in the order they were laid out.
    QStringList texts() const;
};

// Paper and margins of a printout. The items are placed by the layouts; margins are what the
// layouts kept free, recorded so a printer can be set up the same way.
struct PageSetup {
    QSize paper{12240, 15840}; // twips, portrait: US Letter
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int marginLeft = 720;
    int marginTop = 720;
    int marginRight = 720;
    int marginBottom = 720;

    // The paper as laid out: width and height swapped in landscape.
    QSize pageSize() const;
    QRect printable() const; // the paper less the margins, twips
};

struct Document {
    QString jobName; // the name in the printer queue, and of the PDF file
    PageSetup setup;
    std::vector<Page> pages;

    // All texts of all pages, page by page.
    QStringList texts() const;
};

// Paints one page with painter coordinates in device units; `toDevice` maps twips to them.
// The page is only read.
void paintPage(const Page& page, QPainter& painter, const QTransform& toDevice);

// The transform from twips to the units of a device of the given resolution whose origin is the
// paper's top left corner.
QTransform twipsToDevice(double dotsPerInchX, double dotsPerInchY);

// Paints every page of the document on the device, starting a new device page for each but the
// first. The device's page size and orientation must already be set; its painter origin is the
// paper's corner. Returns false when the painter cannot begin on the device.
bool paintDocument(const Document& doc, QPagedPaintDevice& device);

// Writes the document as a PDF file; false when the file cannot be written.
bool writePdf(const Document& doc, const QString& path);

} // namespace print
