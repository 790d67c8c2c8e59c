/*
 * Turns the rows of the two standings tables into text for the grid views and for the clipboard.
 * setRows takes a whole new table, makes the text of each cell once and resets the model; data
 * then only looks the text up, while clipboardText formats the rows afresh. The team model can
 * also accept typing in its Xtra column, but it passes the entry to a callback and leaves its own
 * rows unchanged.
 */
#include "gui/results/StandingsModels.h"

namespace {
// headerData indexes this list by column number, so its order must follow the Column enum.
const QStringList IndividualHeadings{"Place", "Name", "School", "V/B", "Pct.", "TS", "TR", "Ind", "V"};

// The text of every cell of `rows`, as `text` gives it.
template <class Model, class Row>
std::vector<std::array<QString, Model::ColumnCount>> cellTexts(const std::vector<Row>& rows) {
    // The result has one entry per row in the same order, so a row number valid for `rows` is
    // valid for the texts too.
    std::vector<std::array<QString, Model::ColumnCount>> texts(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < Model::ColumnCount; ++c)
            texts[r][size_t(c)] = Model::text(rows[r], typename Model::Column(c));
    return texts;
}
} // namespace

// ---- individual standings ----

void IndividualStandingsModel::setRows(std::vector<standings::IndividualRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    // The texts are made from m_rows because `rows` has been moved from. Both members change
    // between the begin and end of the reset, so a view does not see new rows with old texts.
    m_texts = cellTexts<IndividualStandingsModel>(m_rows);
    endResetModel();
}

QString IndividualStandingsModel::text(const standings::IndividualRow& row, Column column) {
    switch (column) {
    case Place:
        return row.place;
    case Name:
        return row.name;
    case School:
        return row.school;
    case VB:
        return row.vb;
    case Pct:
        return row.pctText();
    case TS:
        return QString::number(row.ts);
    case TR:
        return QString::number(row.tr);
    case Ind:
        return row.ind;
    case V:
        return row.v;
    case ColumnCount:
        break;
    }
    return QString();
}

QString IndividualStandingsModel::clipboardText() const {
    QString out;
    for (const standings::IndividualRow& row : m_rows) {
        QStringList cells;
        // The copy ends at Ind; the V column is shown in the grid but not copied.
        for (int c = Place; c <= Ind; ++c) {
            QString t = text(row, Column(c));
            if (c == VB) t.replace('/', QStringLiteral(" of "));
            cells << t;
        }
        out += cells.join('\t') + '\n';
    }
    // An empty table gives a lone line break, so the returned text is never empty.
    return out.isEmpty() ? QStringLiteral("\n") : out;
}

int IndividualStandingsModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent is a cell, and a cell has no rows below it.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int IndividualStandingsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant IndividualStandingsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    if (role != Qt::DisplayRole || index.column() >= ColumnCount) return {};
    // The two checks above keep this lookup inside m_texts, which setRows keeps as long as m_rows.
    return m_texts[size_t(index.row())][size_t(index.column())];
}

QVariant IndividualStandingsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section >= 0 && section < ColumnCount ? QVariant(IndividualHeadings[section]) : QVariant();
}

// ---- team tables ----

void TeamTableModel::setRows(std::vector<standings::TeamRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    m_texts = cellTexts<TeamTableModel>(m_rows);
    endResetModel();
}

void TeamTableModel::setWeaponHeadings(const std::array<QString, 6>& abbreviations) {
    m_abbreviations = abbreviations;
    // Headings are not part of the cell texts, so a header signal is enough and the rows need no
    // reset. The range covers columns 4 to 9.
    emit headerDataChanged(Qt::Horizontal, Weapon0, Weapon5);
}

void TeamTableModel::setXtraEditable(bool on) {
    m_xtraEditable = on;
}

QString TeamTableModel::text(const standings::TeamRow& row, Column column) {
    switch (column) {
    case Place:
        return row.place;
    case School:
        return row.school;
    case Total:
        return row.total;
    case Left:
        return row.left;
    case Xtra:
        return QString::number(row.xtra);
    case ColumnCount:
        break;
    default:
        // The weapon columns between Weapon0 and Weapon5 have no enumerators of their own and
        // arrive here with the two that do. Weapon0 is 4, so column 6 gives weapon[2].
        return row.weapon[size_t(column - Weapon0)];
    }
    return QString();
}

QString TeamTableModel::clipboardText() const {
    QString out;
    for (const standings::TeamRow& row : m_rows) {
        QStringList cells;
        for (int c = Place; c < ColumnCount; ++c)
            cells << text(row, Column(c));
        // These four values have no column in the grid; they follow Xtra, so the shown columns
        // keep their positions in the copy.
        cells << QString::number(row.totalNumber) << row.name << QString::number(row.team)
              << QString::number(row.loadedExtras);
        out += cells.join('\t') + '\n';
    }
    return out.isEmpty() ? QStringLiteral("\n") : out;
}

int TeamTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TeamTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TeamTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
    // The edit role gets the same text as the display role, so an editor opened on an Xtra cell
    // starts with the value shown there.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || index.column() >= ColumnCount) return {};
    return m_texts[size_t(index.row())][size_t(index.column())];
}

QVariant TeamTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case Place:
        return QStringLiteral("Place");
    case School:
        return QStringLiteral("School");
    case Total:
        return QStringLiteral("Total");
    case Left:
        return QStringLiteral("Left");
    case Xtra:
        return QStringLiteral("Xtra");
    default:
        if (section >= Weapon0 && section <= Weapon5) return m_abbreviations[size_t(section - Weapon0)];
    }
    return {};
}

Qt::ItemFlags TeamTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // setData repeats this test, so a call that does not come through an editor is held to the
    // same rule.
    if (m_xtraEditable && index.column() == Xtra) f |= Qt::ItemIsEditable;
    return f;
}

bool TeamTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != Xtra || !m_xtraEditable) return false;
    if (index.row() >= int(m_rows.size())) return false;
    // The cell goes back to the stored value; a value the window accepts arrives with the new rows.
    emit dataChanged(index, index);
    // The callback comes last because it may call setRows, and the reset in there makes `index`
    // invalid for any later use. The text is handed over unchecked, and the result is true even if
    // the window then refuses the value.
    if (xtraEntered) xtraEntered(index.row(), value.toString());
    return true;
}
