#pragma once

#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/item/item_cubit.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "cubit/tax_group/tax_group_cubit.h"

#include <functional>
#include <memory>

// The editor's view of the line grid's state: row records become the editor's row maps and back,
// and an emptied grid is a fresh state with the same settings.
class LineGridAdapter : public SaleEditorGrid {
public:
    using RowsChanged = std::function<void(QList<QVariantMap>)>;

    LineGridAdapter(OrderItemTableParams params, RowsChanged onRows);

    OrderItemTableState* state() const { return m_state.get(); }
    // Hands the loaded rows to the grid (an empty list clears nothing).
    void setInitialRows(const QList<QVariantMap>& rows, const std::vector<QString>& itemIds);

    static QVariantMap toMap(const LineRecord& record);
    static LineRecord toRecord(const QVariantMap& map);

    QList<QVariantMap> getNewItemsToCreate() const override;
    std::vector<std::vector<BatchModel>> getSelectedBatches() const override { return m_state->getSelectedBatches(); }
    QCoro::Task<QStringList> validateBatchQuantities() override;
    void setPersistedBatchesForRow(int row, const std::vector<BatchModel>& batches) override { m_state->setPersistedBatchesForRow(row, batches); }
    void updateItemSelection(int row, const ItemWithAvailableQuantity& candidate) override { m_state->updateItemSelection(row, candidate); }
    void updateItemQuantity(int row, const QString& quantity) override { m_state->updateItemQuantity(row, quantity); }
    void addNewRow() override { m_state->addNewRow(); }
    void clearRows() override;

private:
    void makeState();

    OrderItemTableParams m_params;
    RowsChanged m_onRows;
    std::unique_ptr<OrderItemTableState> m_state;
};
