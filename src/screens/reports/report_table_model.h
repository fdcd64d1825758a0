#pragma once

#include "screens/reports/report_declaration.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>
#include <vector>

namespace report_screens {
// Orders `rows` by their cell `source` (figures by value, texts by their characters), keeping the
// order of equal rows: the one order of the table on screen and of its export.
void orderRows(std::vector<std::vector<QVariant>>& rows, int source, bool numeric, Qt::SortOrder order);
// Row `a` comes before row `b` in that order.
bool rowBefore(const std::vector<QVariant>& a, const std::vector<QVariant>& b, int source, bool numeric, Qt::SortOrder order);
} // namespace report_screens

// The rows of one report table as the declaration's columns show them: the shown page (or every
// row of an unpaged report, which may then be ordered by a column with a sort key), or the one
// pinned totals row.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ReportTableModel(QObject* parent = nullptr);

    // The role of a cell's second line (ColumnSpec::secondLine), an empty text where it has none.
    static constexpr int kSecondLineRole = Qt::UserRole + 1;

    // The columns of `columns` over `table` (every column of the table when `columns` is empty).
    void setTable(const reports::ReportTable& table, const std::vector<report_screens::ColumnSpec>& columns, bool totalsOnly = false);
    // The same over table `tab` of a shown document, which the model keeps and reads in place
    // (its rows are not copied).
    void setTable(std::shared_ptr<const reports::ReportDocument> document, int tab, const std::vector<report_screens::ColumnSpec>& columns,
                  bool totalsOnly = false);
    const std::vector<report_screens::ColumnSpec>& columns() const { return m_columns; }
    bool isNumeric(int column) const;
    // Some column draws a second line under its cells.
    bool hasSecondLines() const;
    // The text of a cell of `kind`: amounts in Indian grouping with the rupee sign, quantities with
    // up to three decimals, dates as dd/MM/yyyy.
    static QString cellText(const QVariant& value, reports::ColumnKind kind);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Orders the rows by a column with a sort key; the order stays for the next table set.
    void sort(int column, Qt::SortOrder order) override;
    // The column the rows are ordered by (-1: the report's own order) and its direction.
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    // Orders the rows of `table` (the shown table's export) as the screen shows them.
    void arrange(reports::ReportTable& table) const;

private:
    void setShared(std::shared_ptr<const reports::ReportTable> table, const std::vector<report_screens::ColumnSpec>& columns, bool totalsOnly);
    const std::vector<QVariant>& rowAt(int row) const;
    const QVariant& cell(int row, int column) const;
    // Puts m_order in the sorted column's order (the table's own order when none is sorted).
    void orderShown();
    // The sorted column's rule applies to `rows`; false when no column with a key is sorted.
    bool applySort(std::vector<std::vector<QVariant>>& rows) const;

    std::vector<report_screens::ColumnSpec> m_columns;
    std::vector<reports::ColumnKind> m_kinds;
    std::vector<QString> m_headings;
    // The shown table (a shown document's, or the model's own totals row) and the order of its
    // rows on screen (empty: the table's own order).
    std::shared_ptr<const reports::ReportTable> m_table;
    std::vector<int> m_order;
    bool m_totalsOnly = false;
    int m_sortColumn = -1;
    // The columns the sort was chosen on; other columns start in the report's own order.
    QStringList m_sortedOn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
