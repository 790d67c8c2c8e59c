// The two standings grids of the results window as table models over the rows the standings service
// returns: a weapon's individual standings and a team table.
#pragma once

#include "core/results/Standings.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class IndividualStandingsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Place, Name, School, VB, Pct, TS, TR, Ind, V, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<standings::IndividualRow> rows);
    const std::vector<standings::IndividualRow>& rows() const { return m_rows; }

    // The shown text of a cell.
    static QString text(const standings::IndividualRow& row, Column column);
    // One line per fencer, Place to Ind separated by tabs; "15/23" reads "15 of 23" so a spreadsheet
    // does not take it for a date.
    QString clipboardText() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<standings::IndividualRow> m_rows;
    // Every cell's text, made when the rows are set: a view asks for a cell's text at every paint.
    std::vector<std::array<QString, ColumnCount>> m_texts;
};

class TeamTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Place, School, Total, Left, Weapon0, Weapon5 = Weapon0 + 5, Xtra, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(std::vector<standings::TeamRow> rows);
    const std::vector<standings::TeamRow>& rows() const { return m_rows; }
    // The weapon columns are headed with the weapons' abbreviations.
    void setWeaponHeadings(const std::array<QString, 6>& abbreviations);
    // Under injury rule 1 the extra victories are typed into the grid.
    void setXtraEditable(bool on);
    // What an operator typed into a row's Xtra cell; the window checks, stores and ranks it, and hands
    // the rows back. The cell shows the row's stored value until then.
    std::function<void(int row, const QString& text)> xtraEntered;

    static QString text(const standings::TeamRow& row, Column column);
    // One line per school: the shown columns, Xtra included, then the sort total, the school's name,
    // its number and the extra victories it was loaded with, as a sheet built on this copy expects.
    QString clipboardText() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    std::vector<standings::TeamRow> m_rows;
    std::vector<std::array<QString, ColumnCount>> m_texts; // as the individual model's
    std::array<QString, 6> m_abbreviations{};
    bool m_xtraEditable = false;
};
