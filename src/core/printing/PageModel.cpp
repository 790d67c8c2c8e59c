/*
 * Paints pages measured in twips on a paint device and writes documents as PDF. A scaling
 * transform maps twips to device dots, so items are drawn with their model coordinates unchanged.
 * writePdf hands its writer to paintDocument, which calls paintPage for each page; there each item
 * goes to the paintItem overload for its type. Items are painted in list order, so later ones
 * cover earlier ones. One FontMeasure lasts for a page, which spares neighbouring texts in the
 * same font a new setup.
 */
#include "core/printing/PageModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <optional>

namespace print {

QFont FontSpec::toQFont() const {
    QFont f(family);
    // One font pixel equals one twip, since the painter's transform does the scaling: 10 points
    // become 200 pixels. Qt does not accept a pixel size below 1.
    f.setPixelSize(std::max(1, int(std::lround(pointSize * TwipsPerPoint))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Layout and painting must measure alike on every device: no hinting to device pixels.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void FontMeasure::use(const FontSpec& spec) {
    // The flag is needed because the first font asked for may equal the default m_spec while no
    // metrics exist yet.
    if (m_valid && m_spec == spec) return;
    m_valid = true;
    m_spec = spec;
    m_font = spec.toQFont();
    m_metrics.emplace(m_font);
    m_widest = m_metrics->maxWidth();
}

qreal FontMeasure::width(const QString& text) const {
    return m_metrics ? m_metrics->horizontalAdvance(text) : 0;
}

// A cheap upper bound: ten characters at a widest 150 need at most 1500. True means the text fits,
// while false only means it must be measured. Characters from 0x100 up are excluded because a
// substitute font, with other widths, may supply them.
bool FontMeasure::surelyFits(const QString& text, qreal room) const {
    const bool ownCharacters =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    return m_metrics && ownCharacters && text.size() * m_widest <= room;
}

QStringList Page::texts() const {
    QStringList out;
    for (const Item& item : items)
        if (const auto* t = std::get_if<TextBox>(&item)) out << t->text;
    return out;
}

QSize PageSetup::pageSize() const {
    // The paper size is stored unturned: 12240 by 15840 becomes 15840 by 12240 in landscape. The
    // margins apply to the turned page.
    return orientation == QPageLayout::Landscape ? paper.transposed() : paper;
}

QRect PageSetup::printable() const {
    const QSize s = pageSize();
    return QRect(marginLeft, marginTop, s.width() - marginLeft - marginRight,
                 s.height() - marginTop - marginBottom);
}

QStringList Document::texts() const {
    QStringList out;
    for (const Page& p : pages)
        out << p.texts();
    return out;
}

QTransform twipsToDevice(double dotsPerInchX, double dotsPerInchY) {
    // At 600 dots per inch, 1440 twips map to 600 dots.
    return QTransform::fromScale(dotsPerInchX / TwipsPerInch, dotsPerInchY / TwipsPerInch);
}

namespace {

Qt::Alignment horizontal(Align a) {
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

QPen pen(const QColor& color, int width) {
    QPen p(color);
    // Qt draws a pen of width 0 one device pixel wide whatever the scale, so the width is at least
    // one twip.
    p.setWidth(std::max(1, width));
    p.setCapStyle(Qt::FlatCap);
    return p;
}

void paintItem(QPainter& painter, const TextBox& t, FontMeasure& last) {
    if (t.fill.isValid()) painter.fillRect(t.rect, t.fill);
    if (t.border) {
        painter.setPen(pen(Qt::black, 15));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(t.rect);
    }
    if (t.text.isEmpty()) return;
    // Every item sets the pen and font it paints with, so only a clip needs the state saved.
    last.use(t.font);
    painter.setFont(last.font());
    painter.setPen(t.color);
    int flags = int(horizontal(t.align)) | (t.middle ? Qt::AlignVCenter : Qt::AlignTop);
    if (t.wrap) flags |= Qt::TextWordWrap;
    // Clipping costs more than measuring: only a text wider than its box (a wrapped one: taller) is cut
    // at the box's edges.
    bool cut = false;
    if (t.clip) {
        if (t.wrap || t.text.contains(QLatin1Char('\n'))) {
            // This measures with the painter's current font, so the font has to be set before.
            const QRectF need = painter.boundingRect(QRectF(t.rect), flags, t.text);
            cut = need.width() > t.rect.width() || need.height() > t.rect.height();
        } else if (!last.surelyFits(t.text, t.rect.width())) {
            cut = last.width(t.text) > t.rect.width();
        }
    }
    if (cut) {
        painter.save();
        painter.setClipRect(t.rect, Qt::IntersectClip);
    }
    painter.drawText(QRectF(t.rect), flags, t.text);
    if (cut) painter.restore();
}

void paintItem(QPainter& painter, const Line& l, FontMeasure&) {
    painter.setPen(pen(l.color, l.width));
    painter.drawLine(l.from, l.to);
}

void paintItem(QPainter& painter, const Rect& r, FontMeasure&) {
    if (r.fill.isValid()) painter.fillRect(r.rect, r.fill);
    if (r.border.isValid()) {
        painter.setPen(pen(r.border, r.borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.rect);
    }
}

void paintItem(QPainter& painter, const Image& img, FontMeasure&) {
    if (img.image.isNull() || img.rect.isEmpty()) return;
    // The picture keeps its proportions and is centred: 200 by 100 in a box of 1000 by 1000
    // becomes 1000 by 500, moved down by 250.
    const QSize fitted = img.image.size().scaled(img.rect.size(), Qt::KeepAspectRatio);
    const QRect target(img.rect.x() + (img.rect.width() - fitted.width()) / 2,
                       img.rect.y() + (img.rect.height() - fitted.height()) / 2, fitted.width(),
                       fitted.height());
    painter.drawImage(target, img.image);
}

} // namespace

void paintPage(const Page& page, QPainter& painter, const QTransform& toDevice) {
    painter.save();
    // This replaces the painter's transform instead of adding to it; the restore at the end brings
    // the caller's back.
    painter.setTransform(toDevice);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    FontMeasure last;
    for (const Item& item : page.items)
        std::visit([&painter, &last](const auto& i) { paintItem(painter, i, last); }, item);
    painter.restore();
}

bool paintDocument(const Document& doc, QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QTransform t = twipsToDevice(device.logicalDpiX(), device.logicalDpiY());
    bool first = true;
    for (const Page& page : doc.pages) {
        // Beginning to paint already opens the first page, so a new one is requested only between
        // pages.
        if (!first && !device.newPage()) {
            painter.end();
            return false;
        }
        first = false;
        paintPage(page, painter, t);
    }
    return painter.end();
}

bool writePdf(const Document& doc, const QString& path) {
    // Written aside and renamed when complete: a failed job never leaves half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    bool ok = false;
    {
        // The inner block destroys the writer before the file below it is committed or cancelled.
        QPdfWriter writer(&file);
        writer.setTitle(doc.jobName);
        writer.setCreator(QStringLiteral("ZEVA"));
        const QSize paper = doc.setup.paper;
        // The paper goes in unturned because QPageLayout applies the orientation. ExactMatch keeps
        // Qt from replacing the size with a similar standard one.
        const QPageSize size(
            QSizeF(paper.width() / double(TwipsPerInch), paper.height() / double(TwipsPerInch)),
            QPageSize::Inch, QString(), QPageSize::ExactMatch);
        // With zero margins, item coordinates count from the paper's edge.
        writer.setPageLayout(QPageLayout(size, doc.setup.orientation, QMarginsF(0, 0, 0, 0)));
        ok = paintDocument(doc, writer);
    }
    if (!ok) {
        // A file already at the path stays as it was.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace print
