#pragma once

#include "cubit/item/item_cubit.h"
#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "cubit/tax_group/tax_group_cubit.h"

#include <QPointer>

#include <functional>
#include <memory>

class OrderItemTable;
class QVBoxLayout;

// The editor's view of the line grid shown in `host`: row records become the editor's row maps
// and back, and an emptied grid is a fresh grid with the same settings.
class LineGridAdapter : public SaleEditorGrid {
public:
    using RowsChanged = std::function<void(QList<QVariantMap>)>;

    LineGridAdapter(OrderItemTableParams params, std::vector<QString> columnKeys, QVBoxLayout* host, RowsChanged onRows);
    ~LineGridAdapter() override;

    OrderItemTable* table() const { return m_table; }
    OrderItemTableState* state() const;
    // Hands the loaded rows to the grid (an empty list clears nothing).
    void setInitialRows(const QList<QVariantMap>& rows, const std::vector<QString>& itemIds);
    // The columns the grid shows (an emptied grid keeps them); an empty list shows the default ones.
    void setColumnKeys(std::vector<QString> keys);
    const std::vector<QString>& columnKeys() const { return m_columnKeys; }

    static QVariantMap toMap(const LineRecord& record);
    static LineRecord toRecord(const QVariantMap& map);

    QList<QVariantMap> getNewItemsToCreate() const override;
    std::vector<std::vector<BatchModel>> getSelectedBatches() const override;
    QCoro::Task<QStringList> validateBatchQuantities() override;
    void setPersistedBatchesForRow(int row, const std::vector<BatchModel>& batches) override;
    void updateItemSelection(int row, const ItemWithAvailableQuantity& candidate) override;
    void updateItemQuantity(int row, const QString& quantity) override;
    void addNewRow() override;
    void clearRows() override;
    void setInterState(bool interState, bool reevaluateLoaded) override;

private:
    void makeTable();

    OrderItemTableParams m_params;
    std::vector<QString> m_columnKeys;
    QPointer<QVBoxLayout> m_host;
    RowsChanged m_onRows;
    QPointer<OrderItemTable> m_table;
};
