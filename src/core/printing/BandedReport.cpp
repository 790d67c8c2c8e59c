/*
 * Lays out a report of sections over rows of data as pages of positioned items. flatten first
 * turns the rows into one list of bands in print order and notes on group headers how much height
 * must stay with them; Composer then walks the list, breaks pages and places the controls. Page
 * headers and footers are no bands: Composer adds them as a page starts and closes. Page codes in
 * captions are filled in last, when the page count is known. Rows must come sorted by their group
 * keys, because a group ends wherever a key differs from the row before.
 */
#include "core/printing/BandedReport.h"

#include "core/database/Db.h"

#include <QLocale>
#include <algorithm>

namespace print {

// ---- layout building ----

Control* Section::control(const QString& n) {
    for (Control& c : controls)
        if (c.name == n) return &c;
    return nullptr;
}

const Control* Section::control(const QString& n) const {
    // Shares the search of the other overload; nothing is changed, and the result becomes const
    // again on return.
    return const_cast<Section*>(this)->control(n);
}

Control& Section::label(const QString& n, const QRect& r, const QString& caption, const FontSpec& f,
                        Align a) {
    Control c;
    c.name = n;
    c.kind = Control::Kind::Label;
    c.rect = r;
    c.caption = caption;
    c.font = f;
    c.align = a;
    controls.push_back(c);
    return controls.back();
}

Control& Section::field(const QString& n, const QRect& r, const QString& fld, const FontSpec& f, Align a) {
    Control& c = label(n, r, QString(), f, a);
    c.kind = Control::Kind::Field;
    c.field = fld;
    return c;
}

Control& Section::line(const QString& n, const QPoint& from, const QPoint& to) {
    Control c;
    c.name = n;
    c.kind = Control::Kind::Line;
    // Rising: from bottom left to top right, whichever end is given first.
    c.rising = (from.y() > to.y()) != (from.x() > to.x());
    // The rectangle keeps no direction, so its size is not negative and only rising tells the two
    // diagonals apart. From (0, 50) to (100, 0) rises; from (100, 50) to (0, 0) does not, as both
    // comparisons are true.
    c.rect = QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                   QSize(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())));
    controls.push_back(c);
    return controls.back();
}

Control& Section::shape(const QString& n, const QRect& r, const QColor& fill, const QColor& border) {
    Control c;
    c.name = n;
    c.kind = Control::Kind::Shape;
    c.rect = r;
    c.fill = fill;
    c.border = border;
    controls.push_back(c);
    return controls.back();
}

Control& Section::image(const QString& n, const QRect& r, const QImage& picture) {
    Control c;
    c.name = n;
    c.kind = Control::Kind::Image;
    c.rect = r;
    c.picture = picture;
    controls.push_back(c);
    return controls.back();
}

Section* ReportLayout::section(const QString& n) {
    // The fixed sections are searched before the groups, so a name used twice finds the first in
    // this order.
    for (Section* s : {&reportHeader, &pageHeader, &detail, &pageFooter, &reportFooter})
        if (s->name == n) return s;
    for (GroupLevel& g : groups) {
        if (g.header.name == n) return &g.header;
        if (g.footer.name == n) return &g.footer;
    }
    return nullptr;
}

Control* ReportLayout::control(const QString& n) {
    for (Section* s : {&reportHeader, &pageHeader, &detail, &pageFooter, &reportFooter})
        if (Control* c = s->control(n)) return c;
    for (GroupLevel& g : groups) {
        if (Control* c = g.header.control(n)) return c;
        if (Control* c = g.footer.control(n)) return c;
    }
    return nullptr;
}

// ---- data ----

ReportData ReportData::fromQuery(db::Connection& conn, const QString& sql,
                                 const std::vector<QVariant>& params) {
    // Reads the whole result into memory; values are stored in column order, so a column's index
    // serves for names and values alike.
    db::Statement st = conn.query(sql, params);
    QStringList cols;
    for (int i = 0; i < st.columnCount(); ++i)
        cols << st.columnName(i);
    ReportData data(cols);
    while (st.next()) {
        std::vector<QVariant> row;
        row.reserve(size_t(cols.size()));
        for (int i = 0; i < cols.size(); ++i)
            row.push_back(st.value(i));
        data.addRow(std::move(row));
    }
    return data;
}

int ReportData::column(const QString& name) const {
    // When a query returns two columns of one name, the first is used.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString ReportData::text(int row, const QString& name) const {
    const int c = column(name);
    // A row out of range, an unknown column and a NULL all read as empty text. Bands with row -1
    // rely on this: their fields print empty.
    if (row < 0 || row >= rowCount() || c < 0 || c >= int(m_rows[size_t(row)].size())) return QString();
    const QVariant& v = m_rows[size_t(row)][size_t(c)];
    return v.isNull() ? QString() : v.toString();
}

// ---- running ----

QString expandRuntimeCodes(const QString& caption, int page, int pages, const QDate& today) {
    // On page 2 of 5, "%p/%P" gives "2/5".
    if (!caption.contains(u'%')) return caption;
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar ch = caption[i];
        // A percent sign at the very end has no code after it and is kept.
        if (ch != u'%' || i + 1 >= caption.size()) {
            out += ch;
            continue;
        }
        const QChar code = caption[i + 1];
        if (code == u'p')
            out += QString::number(page);
        else if (code == u'P')
            out += QString::number(pages);
        else if (code == u'D')
            out += QLocale().toString(today, QLocale::ShortFormat);
        else if (code == u'%')
            out += u'%';
        else {
            // An unknown code keeps its percent sign, and the next turn copies the character after
            // it: "5%x" stays "5%x".
            out += ch;
            continue;
        }
        // Steps over the code character as well, so "%%p" gives "%p" and not a page number.
        ++i;
    }
    return out;
}

namespace {

// One section to print with the row that feeds it. It points into the layout, which has to outlive
// the list of bands.
struct Band {
    const Section* section;
    int row;           // the row whose fields the band shows, -1 for none
    int keepWhole = 0; // group headers kept whole: the height of the whole group
    int keepFirst = 0; // group headers: the height up to and including the group's first detail
    bool newPageBefore = false;
    bool header = false; // a group header
    bool footer = false; // a group footer
    int level = -1;      // the group level of a header or footer
};

// A section of height 0 counts as hidden, so it gets no band, page space or repeat.
bool shown(const Section& s) {
    return s.visible && s.height > 0;
}

// Keys are compared as text, so NULL and an empty string belong to the same group.
bool keyChanged(const ReportData& data, const GroupLevel& g, int a, int b) {
    for (const QString& k : g.keyFields)
        if (data.text(a, k) != data.text(b, k)) return true;
    return false;
}

// The report's sections in print order, page headers and footers apart.
std::vector<Band> flatten(const ReportLayout& layout, const ReportData& data) {
    std::vector<Band> bands;
    const int levels = int(layout.groups.size());
    // For each level, the index in bands of the header of the group now open; SIZE_MAX when there
    // is none, as with a hidden header.
    std::vector<size_t> openHeader(size_t(levels), SIZE_MAX);
    // Indices of headers that still wait for their first detail, from which their keepFirst is
    // set.
    std::vector<size_t> firstDetailPending;

    auto closeLevels = [&](int from, int lastRow) {
        // Inner levels close first, so footers mirror the order of the headers. A footer shows the
        // fields of lastRow, the last row of the group that ends.
        for (int l = levels - 1; l >= from; --l) {
            const GroupLevel& g = layout.groups[size_t(l)];
            if (shown(g.footer)) bands.push_back({&g.footer, lastRow, 0, 0, false, false, true, l});
            const size_t h = openHeader[size_t(l)];
            if (h != SIZE_MAX && g.keepTogether == GroupLevel::KeepTogether::WholeGroup) {
                // Runs after the footer was added, so it is counted, as are the bands of inner
                // groups. A header of 30, three details of 20 and a footer of 10 give 100.
                int total = 0;
                for (size_t i = h; i < bands.size(); ++i)
                    total += bands[i].section->height;
                bands[h].keepWhole = total;
            }
            openHeader[size_t(l)] = SIZE_MAX;
        }
    };

    for (int r = 0; r < data.rowCount(); ++r) {
        // The outermost level whose key changed. That level and all inside it close and open
        // again, even where an inner key is equal on both rows; with no change, first stays at
        // levels and nothing closes or opens.
        int first = levels;
        if (r == 0)
            first = 0;
        else
            for (int l = 0; l < levels; ++l)
                if (keyChanged(data, layout.groups[size_t(l)], r - 1, r)) {
                    first = l;
                    break;
                }
        if (r > 0) closeLevels(first, r - 1);
        for (int l = first; l < levels; ++l) {
            const GroupLevel& g = layout.groups[size_t(l)];
            if (shown(g.header)) {
                openHeader[size_t(l)] = bands.size();
                firstDetailPending.push_back(bands.size());
                bands.push_back({&g.header, r, 0, 0, g.header.newPageBefore, true, false, l});
            }
        }
        // With a presence field set, a row where it is empty prints its headers but no detail, as
        // for a group without entries.
        const bool hasDetail =
            layout.detailPresenceField.isEmpty() || !data.text(r, layout.detailPresenceField).isEmpty();
        if (!hasDetail) {
            // Headers without a detail keep together with the headers that follow them on this row.
            for (size_t h : firstDetailPending) {
                int total = 0;
                for (size_t i = h; i < bands.size(); ++i)
                    total += bands[i].section->height;
                bands[h].keepFirst = total;
            }
            firstDetailPending.clear();
        } else if (shown(layout.detail)) {
            const size_t d = bands.size();
            bands.push_back({&layout.detail, r});
            // Each waiting header reserves the height from itself through this detail: headers of
            // 30 and 20 over a detail of 10 reserve 60 and 30.
            for (size_t h : firstDetailPending) {
                int total = 0;
                for (size_t i = h; i <= d; ++i)
                    total += bands[i].section->height;
                bands[h].keepFirst = total;
            }
            firstDetailPending.clear();
        }
    }
    // No key change follows the last row, so the groups still open are closed here.
    if (data.rowCount() > 0) closeLevels(0, data.rowCount() - 1);
    if (shown(layout.reportFooter))
        bands.push_back({&layout.reportFooter, data.rowCount() > 0 ? data.rowCount() - 1 : -1});

    // A header that may end a page reserves nothing.
    for (Band& b : bands)
        for (const GroupLevel& g : layout.groups)
            if (b.section == &g.header && g.keepTogether == GroupLevel::KeepTogether::None) b.keepFirst = 0;
    return bands;
}

// A caption whose page codes wait for the total page count. It is found again by indices, which
// still hold after more pages and items are added at the end.
struct Pending {
    size_t page;
    size_t item;
    QString caption;
};

class Composer {
public:
    Composer(const ReportLayout& layout, const ReportData& data, const RunOptions& options, Document& doc)
        : m_layout(layout), m_data(data), m_options(options), m_doc(doc) {}

    // Adds the section's visible controls to the last page, moved by the left margin and y. It
    // leaves m_y alone: callers advance it for what stands in the flow, and closePage can place
    // the footer at a fixed height.
    void place(const Section& s, int row, int y) {
        const int x0 = m_layout.page.marginLeft;
        Page& page = m_doc.pages.back();
        for (const Control& c : s.controls) {
            if (!c.visible) continue;
            const QRect r = c.rect.translated(x0, y);
            switch (c.kind) {
            case Control::Kind::Label:
            case Control::Kind::Field: {
                TextBox t;
                t.rect = r;
                t.font = c.font;
                t.align = c.align;
                t.wrap = c.wrap;
                t.border = c.boxed;
                t.fill = c.fill;
                if (c.kind == Control::Kind::Field) {
                    t.text = m_data.text(row, c.field);
                } else {
                    t.text = c.caption;
                    // Only label captions are expanded; a percent sign in a field's data prints as
                    // it is. The item index is taken before the box is appended, so it is the
                    // index the box will get.
                    if (c.caption.contains(u'%'))
                        m_pending.push_back({m_doc.pages.size() - 1, page.items.size(), c.caption});
                }
                page.items.emplace_back(t);
                break;
            }
            case Control::Kind::Line: {
                Line l;
                l.width = c.lineWidth;
                if (c.rising) {
                    // QRect's bottom and right are one less than top + height and left + width;
                    // the added points reach the real corner. A rectangle at (0, 0) of 100 by 50
                    // gives a line from (0, 50) to (100, 0).
                    l.from = r.bottomLeft() + QPoint(0, 1);
                    l.to = r.topRight() + QPoint(1, 0);
                } else {
                    l.from = r.topLeft();
                    l.to = QPoint(r.x() + r.width(), r.y() + r.height());
                }
                page.items.emplace_back(l);
                break;
            }
            case Control::Kind::Shape:
                page.items.emplace_back(Rect{r, c.fill, c.border, c.lineWidth});
                break;
            case Control::Kind::Image:
                page.items.emplace_back(Image{r, c.picture});
                break;
            }
        }
    }

    void run(const std::vector<Band>& bands) {
        const QSize paper = m_layout.page.pageSize();
        const int footerHeight = shown(m_layout.pageFooter) ? m_layout.pageFooter.height : 0;
        // The lowest y a band may reach; the page footer's height is kept free on each page.
        m_limit = paper.height() - m_layout.page.marginBottom - footerHeight;
        // What a band finds free on a page after the first: a taller group cannot be kept together.
        m_bodyTop = m_layout.page.marginTop + (shown(m_layout.pageHeader) ? m_layout.pageHeader.height : 0);
        startPage(true);
        for (size_t i = 0; i < bands.size(); ++i) {
            const Band& b = bands[i];
            const int h = b.section->height;
            // A break needs a band already on the page. Without this, a first band with
            // newPageBefore would leave a blank page, and one taller than the page would be moved
            // on for nothing; it is placed where it is instead.
            const bool contentOnPage = m_contentOnPage;
            bool breakNow = false;
            if (b.newPageBefore && contentOnPage)
                breakNow = true;
            else if (contentOnPage && m_y + keepHeight(bands, i) > m_limit)
                breakNow = true;
            // A band that shows nothing is only space: where it does not fit, the page ends anyway,
            // and it must not start a page of its own (a blank last page after the last school).
            if (breakNow && !b.newPageBefore &&
                std::none_of(b.section->controls.begin(), b.section->controls.end(),
                             [](const Control& c) { return c.visible; }))
                continue;
            // The new page sets m_y anew and repeated headers may move it further, so the band is
            // placed only after both.
            if (breakNow) {
                startPage(false);
                repeatHeaders(b);
            }
            place(*b.section, b.row, m_y);
            m_y += h;
            m_contentOnPage = true;
        }
        finish();
    }

private:
    // At the top of a page that breaks inside a group whose header repeats, that header again (with
    // the fields of the band's row, which belongs to the group): the page says whose lines it
    // continues. A band that opens or closes the group itself needs none.
    void repeatHeaders(const Band& b) {
        // A band without a row has no fields to repeat, and the report footer stands outside the
        // groups.
        if (b.row < 0 || b.section == &m_layout.reportFooter) return;
        for (int l = 0; l < int(m_layout.groups.size()); ++l) {
            const GroupLevel& g = m_layout.groups[size_t(l)];
            // A header or footer of level 1 repeats level 0 at most, while a detail repeats the
            // headers of every level that asks for it.
            if ((b.header || b.footer) && b.level <= l) break;
            if (!g.repeatHeader || !shown(g.header)) continue;
            place(g.header, b.row, m_y);
            m_y += g.header.height;
        }
    }

    // What must fit below the band's top for it to stay on this page: the whole group when it can
    // stand on one page, else the header with its first detail.
    int keepHeight(const std::vector<Band>& bands, size_t i) const {
        const int bodyHeight = m_limit - m_bodyTop;
        const Band& b = bands[i];
        // A group taller than a page body cannot be kept whole, so it falls back to its header
        // with the first detail, or to the band's own height if even that is too tall.
        if (b.keepWhole > 0 && b.keepWhole <= bodyHeight) return b.keepWhole;
        if (b.keepFirst <= 0 || b.keepFirst > bodyHeight) return b.section->height;
        int keep = b.keepFirst;
        // When an inner group that is kept whole opens under this header, the header goes with that
        // whole group: otherwise the inner group moves on and leaves the header alone at the page foot.
        int above = b.section->height;
        for (size_t j = i + 1; j < bands.size() && bands[j].header; ++j) {
            // Take an outer header of 30, an inner header of 20 and a detail of 10: keepFirst is
            // 60. If the inner group is 200 high and kept whole, 230 is reserved, provided the
            // body has room for it; else 60 stays. The search ends at the first such inner group.
            const int whole = bands[j].keepWhole;
            if (whole > 0 && whole <= bodyHeight) {
                if (above + whole <= bodyHeight) keep = std::max(keep, above + whole);
                break;
            }
            above += bands[j].section->height;
        }
        return keep;
    }

    void startPage(bool first) {
        // The old page must get its footer before the new one is added, because place writes to
        // the last page.
        if (!first) closePage();
        m_doc.pages.emplace_back();
        m_y = m_layout.page.marginTop;
        // The report header stands above the page header, on the first page only, and shows the
        // fields of the first row if there is one.
        if (first && shown(m_layout.reportHeader)) {
            place(m_layout.reportHeader, m_data.rowCount() > 0 ? 0 : -1, m_y);
            m_y += m_layout.reportHeader.height;
        }
        if (shown(m_layout.pageHeader)) {
            place(m_layout.pageHeader, -1, m_y);
            m_y += m_layout.pageHeader.height;
        }
        // Report and page headers do not count as content, so the first band after them does not
        // cause another break.
        m_contentOnPage = false;
    }

    void closePage() {
        if (shown(m_layout.pageFooter)) {
            // The footer is set against the bottom margin, wherever the last band ended.
            const int y =
                m_layout.page.pageSize().height() - m_layout.page.marginBottom - m_layout.pageFooter.height;
            place(m_layout.pageFooter, -1, y);
        }
    }

    void finish() {
        // startPage closes only the page before a new one, so the last is closed here. This comes
        // before the loop because the footer may add captions to m_pending, often the page numbers
        // themselves.
        closePage();
        const int pages = int(m_doc.pages.size());
        for (const Pending& p : m_pending) {
            // Only text boxes are recorded in m_pending, so the item holds a TextBox.
            auto& t = std::get<TextBox>(m_doc.pages[p.page].items[p.item]);
            t.text = expandRuntimeCodes(p.caption, int(p.page) + 1, pages, m_options.today);
        }
    }

    const ReportLayout& m_layout;
    const ReportData& m_data;
    const RunOptions& m_options;
    Document& m_doc;
    std::vector<Pending> m_pending;
    // The y where the next band goes, counted from the top of the paper.
    int m_y = 0;
    int m_limit = 0;
    int m_bodyTop = 0;
    // Set once a band stands on the current page; cleared by startPage.
    bool m_contentOnPage = false;
};

} // namespace

// Without rows the result is still one page, with the report and page headers, the report footer
// and the page footer as far as they are shown.
Document runBandedReport(const ReportLayout& layout, const ReportData& data, const RunOptions& options) {
    Document doc;
    doc.jobName = options.jobName.isEmpty() ? layout.name : options.jobName;
    doc.setup = layout.page;
    Composer composer(layout, data, options, doc);
    composer.run(flatten(layout, data));
    return doc;
}

} // namespace print
