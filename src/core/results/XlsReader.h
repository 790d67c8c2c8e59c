// A read-only view of an Excel 97-2003 workbook (.xls): its sheets by name, each sheet as a table whose
// first row names the columns. Damaged or foreign files give an error text, never a crash.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace xls {

struct Cell {
    enum class Kind { Empty, Number, Text, Boolean };
    Kind kind = Kind::Empty;
    double number = 0; // Number; a Boolean also holds 1 or 0 here
    QString text;      // Text (a formula that gives an empty text is Text "", not Empty)

    bool isEmpty() const { return kind == Kind::Empty; }
    // The cell as the sheet shows it: a number in its shortest form, a Boolean "TRUE" or "FALSE".
    QString toText() const;
    // A whole number from a number cell or a text that holds one; nothing otherwise.
    std::optional<long long> wholeNumber() const;
    // Any number from a number cell or a text that holds one; nothing otherwise.
    std::optional<double> anyNumber() const;
};

// One sheet: row 0 of the sheet names the columns; rows() are the rows below it.
class Sheet {
public:
    QString name() const { return m_name; }
    int rowCount() const { return int(m_rows.size()); }
    QStringList columnNames() const { return m_columns; }
    // The column's index, its name matched without regard to case or surrounding blanks; -1 when missing.
    int column(const QString& name) const;
    // An empty cell outside the sheet.
    const Cell& cell(int row, int column) const;

private:
    friend class Workbook;
    QString m_name;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex; // lower-case name -> first column of that name
    std::vector<std::vector<Cell>> m_rows;
};

class Workbook {
public:
    // Opens the file; nothing (and the reason in error) when it is missing, damaged or no workbook.
    static std::optional<Workbook> open(const QString& path, QString* error = nullptr);

    QStringList sheetNames() const { return m_sheetNames; }
    // The sheet by name, matched without regard to case; nothing (and the reason) when it is missing.
    std::optional<Sheet> sheet(const QString& name, QString* error = nullptr) const;

private:
    struct Data;
    std::shared_ptr<const Data> m_data;
    QStringList m_sheetNames;
};

} // namespace xls
