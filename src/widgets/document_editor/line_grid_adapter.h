#pragma once

#include "widgets/document_editor/line_state_grid.h"

#include <QPointer>

#include <functional>
#include <memory>

class OrderItemTable;
class QVBoxLayout;

// The editor's view of the line grid shown in `host`: the grid's lines reach the editor after
// every change, and an emptied grid is a fresh grid with the same settings.
class LineGridAdapter : public LineStateGrid<SaleEditorGrid> {
public:
    using RowsChanged = std::function<void(QList<DocumentLine>)>;

    LineGridAdapter(OrderItemTableParams params, std::vector<QString> columnKeys, QVBoxLayout* host, RowsChanged onRows);
    ~LineGridAdapter() override;

    OrderItemTable* table() const { return m_table; }
    OrderItemTableState* state() const;
    // Hands the loaded rows to the grid (an empty list clears nothing).
    void setInitialRows(const QList<DocumentLine>& rows, const std::vector<QString>& itemIds);
    // The columns the grid shows (an emptied grid keeps them); an empty list shows the default ones.
    void setColumnKeys(std::vector<QString> keys);
    const std::vector<QString>& columnKeys() const { return m_columnKeys; }

    // An emptied grid is a fresh table with the settings of the moment.
    void clearRows() override;
    // The grid's questions stand over its table.
    QWidget* questionContext() const override;

protected:
    OrderItemTableState* lineState() const override { return state(); }

private:
    void makeTable();

    OrderItemTableParams m_params;
    std::vector<QString> m_columnKeys;
    QPointer<QVBoxLayout> m_host;
    RowsChanged m_onRows;
    QPointer<OrderItemTable> m_table;
};
