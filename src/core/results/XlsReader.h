// A read-only view of an Excel 97-2003 workbook (.xls): its sheets by name, each sheet as a table whose
// first row names the columns. Damaged or foreign files give an error text, never a crash.
//
// The file is read here rather than through FreeXL: FreeXL 1.0 reads a formula cell as empty (a sheet
// saved by a spreadsheet program holds its totals as formulas with their last results), gives Booleans as
// the numbers 1 and 0, and reads past its buffers on some damaged files.
#pragma once

#include "core/app/Outcome.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace xls {

struct Cell {
    enum class Kind { Empty, Number, Text, Boolean };
    Kind kind = Kind::Empty;
    double number = 0; // Number (a date as its serial number); a Boolean also holds 1 or 0 here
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
    int rowCount() const { return m_rowCount; }
    QStringList columnNames() const { return m_columns; }
    // The column's index, its name matched without regard to case or surrounding blanks; -1 when missing.
    int column(const QString& name) const;
    // An empty cell outside the sheet.
    const Cell& cell(int row, int column) const;

private:
    friend class Workbook;
    QString m_name;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex;       // lower-case name -> first column of that name
    QMap<std::pair<int, int>, Cell> m_cells; // (row below the names, column) -> a cell that is not empty
    int m_rowCount = 0;
};

class Workbook {
public:
    // Opens the file; the reason when it is missing, damaged or no workbook.
    static Outcome<Workbook> open(const QString& path);

    // The worksheet by name, matched without regard to case; the reason when it is missing.
    Outcome<Sheet> sheet(const QString& name) const;

private:
    static Outcome<Workbook> read(const QString& path);

    std::vector<Sheet> m_sheets; // worksheets in the workbook's order
};

} // namespace xls
