#pragma once

#include "screens/reports/report_declaration.h"

#include <QAbstractTableModel>

#include <vector>

// The rows of one report table as the declaration's columns show them: the shown page (or every
// row of an unpaged report, which may then be ordered by a column with a sort key), or the one
// pinned totals row.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReportTableModel(QObject* parent = nullptr);

    // The columns of `columns` over `table` (every column of the table when `columns` is empty).
    void setTable(const reports::ReportTable& table, const std::vector<report_screens::ColumnSpec>& columns, bool totalsOnly = false);
    const std::vector<report_screens::ColumnSpec>& columns() const { return m_columns; }
    bool isNumeric(int column) const;
    // The text of a cell of `kind`: amounts in Indian grouping with the rupee sign, quantities with
    // up to three decimals, dates as dd/MM/yyyy.
    static QString cellText(const QVariant& value, reports::ColumnKind kind);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    const QVariant& cell(int row, int column) const;

    std::vector<report_screens::ColumnSpec> m_columns;
    std::vector<reports::ColumnKind> m_kinds;
    std::vector<QString> m_headings;
    std::vector<std::vector<QVariant>> m_rows;
};
