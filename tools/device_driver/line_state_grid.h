#pragma once

// A document editor's line grid over a line state with no widgets over it, as the driver's editor
// commands hand it to the editor's state holder (what the phone section and the desktop adapter
// do for their widgets), and the state's rows as the holder takes them.

#include "cubit/order_item_table/order_item_table_state.h"
#include "cubit/sale_editor/sale_editor_grid.h"

namespace line_state_grid {

// The state's rows as maps, keyed as the editor's rowsChanged takes them.
inline QList<QVariantMap> rowMaps(const std::vector<LineRecord>& records)
{
    QList<QVariantMap> rows;
    for (const auto& record : records) {
        QVariantMap map;
        for (const auto& [key, value] : record.entries())
            map[key] = value ? QVariant(*value) : QVariant();
        rows << map;
    }
    return rows;
}

// The sale editor's questions (`Grid` or a grid that asks more) answered by the state; it holds
// no typed names to create.
template <typename Grid = SaleEditorGrid>
class StateGrid : public Grid {
public:
    explicit StateGrid(OrderItemTableState& state) : m_state(state) {}

    QList<QVariantMap> getNewItemsToCreate() const override { return {}; }
    std::vector<std::vector<BatchModel>> getSelectedBatches() const override { return m_state.getSelectedBatches(); }
    QCoro::Task<QStringList> validateBatchQuantities() override
    {
        QCoro::Task<QStringList> checking = m_state.validateBatchQuantities();
        QStringList problems = co_await std::move(checking);
        co_return problems;
    }
    void setPersistedBatchesForRow(int row, const std::vector<BatchModel>& batches) override { m_state.setPersistedBatchesForRow(row, batches); }
    void updateItemSelection(int row, const ItemWithAvailableQuantity& candidate) override { m_state.updateItemSelection(row, candidate); }
    void updateItemQuantity(int row, const QString& quantity) override { m_state.updateItemQuantity(row, quantity); }
    void addNewRow() override { m_state.addNewRow(); }
    void clearRows() override {}
    void setInterState(bool interState, bool reevaluateLoaded) override { m_state.setInterState(interState, reevaluateLoaded); }

protected:
    OrderItemTableState& m_state;
};

} // namespace line_state_grid
