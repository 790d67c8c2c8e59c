// The banded-report engine: a layout of sections (report header, page header, group headers,
// detail, group footers, page footer, report footer) run over rows, laid out into pages.
//
// Captions may hold the runtime codes "%p" (page number), "%P" (page count) and "%D" (the date of
// the run, short format); "%%" is a percent sign. A field control shows its row's value as text.
#pragma once

#include "core/printing/PageModel.h"

#include <QDate>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {
class Connection;
}

namespace print {

struct Control {
    enum class Kind { Label, Field, Line, Shape, Image };
    QString name;
    Kind kind = Kind::Label;
    QRect rect;      // twips, from the section's top left corner (the left margin)
    QString caption; // labels
    QString field;   // fields: the column shown
    FontSpec font;
    Align align = Align::Left;
    bool visible = true;
    bool wrap = false;
    bool boxed = false;  // labels: thin black frame
    QColor fill;         // labels and shapes; invalid: transparent
    QColor border;       // shapes; invalid: no border line
    bool rising = false; // lines: bottom left to top right (default: top left to bottom right)
    int lineWidth = 15;
    QImage picture; // images
};

struct Section {
    QString name;
    int height = 0; // twips
    bool visible = true;
    bool newPageBefore = false; // group headers: each group starts on a new page
    std::vector<Control> controls;

    Control* control(const QString& name);
    const Control* control(const QString& name) const;
    // Shorthands used by the layouts.
    Control& label(const QString& name, const QRect& r, const QString& caption, const FontSpec& f,
                   Align a = Align::Left);
    Control& field(const QString& name, const QRect& r, const QString& field, const FontSpec& f,
                   Align a = Align::Left);
    Control& line(const QString& name, const QPoint& from, const QPoint& to);
    Control& shape(const QString& name, const QRect& r, const QColor& fill, const QColor& border = QColor());
    Control& image(const QString& name, const QRect& r, const QImage& picture);
};

struct GroupLevel {
    enum class KeepTogether {
        None,            // the header may end a page
        WithFirstDetail, // the header moves to the next page unless its first detail fits with it
        WholeGroup       // the whole group moves to the next page when that lets it stand on one page
    };
    QStringList keyFields; // a new group starts when any of them changes
    Section header;
    Section footer;
    KeepTogether keepTogether = KeepTogether::WithFirstDetail;
    // A page that continues the group (it breaks inside it) opens with the group's header again.
    bool repeatHeader = false;
};

struct ReportLayout {
    QString name;
    PageSetup page;
    Section reportHeader;
    Section pageHeader;
    std::vector<GroupLevel> groups; // outermost first
    Section detail;
    Section pageFooter;
    Section reportFooter;
    // When set, a row whose value in this column is empty prints its group headers and footers but no
    // detail: a group without detail rows (a parent without children) still shows its header.
    QString detailPresenceField;

    // Finds a section by its name, or nullptr.
    Section* section(const QString& name);
    // Finds a control by name in any section, or nullptr.
    Control* control(const QString& name);
};

// The rows a report runs over: column names (matched without regard to case) and values.
class ReportData {
public:
    ReportData() = default;
    explicit ReportData(QStringList columns) : m_columns(std::move(columns)) {}
    // Runs the statement and keeps all its rows.
    static ReportData fromQuery(db::Connection& conn, const QString& sql,
                                const std::vector<QVariant>& params = {});

    void addRow(std::vector<QVariant> values) { m_rows.push_back(std::move(values)); }
    int rowCount() const { return int(m_rows.size()); }
    int column(const QString& name) const; // -1 when missing
    QString text(int row, const QString& name) const;
    const QStringList& columns() const { return m_columns; }

private:
    QStringList m_columns;
    std::vector<std::vector<QVariant>> m_rows;
};

struct RunOptions {
    QString jobName;
    QDate today = QDate::currentDate(); // what "%D" prints
};

// Lays the report out over the rows. Two passes: the pages are laid out first, then the page count
// is known and "%P" is filled in. The layout and the data are only read. A report without rows
// still has one page (report header, page header and footer).
Document runBandedReport(const ReportLayout& layout, const ReportData& data, const RunOptions& options);

// The runtime codes of one caption filled in.
QString expandRuntimeCodes(const QString& caption, int page, int pages, const QDate& today);

} // namespace print
