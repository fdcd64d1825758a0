#include "screens/purchase_editor/purchase_grid_bridge.h"

#include "cubit/order_item_table/order_item_table_state.h"
#include "widgets/document_editor/line_grid_adapter.h"
#include "widgets/line_items/order_item_table.h"

QList<QVariantMap> PurchaseGridBridge::getNewItemsToCreate() const
{
    return m_adapter.getNewItemsToCreate();
}

std::vector<std::vector<BatchModel>> PurchaseGridBridge::getSelectedBatches() const
{
    return m_adapter.getSelectedBatches();
}

QCoro::Task<QStringList> PurchaseGridBridge::validateBatchQuantities()
{
    return m_adapter.validateBatchQuantities();
}

void PurchaseGridBridge::setPersistedBatchesForRow(int row, const std::vector<BatchModel>& batches)
{
    m_adapter.setPersistedBatchesForRow(row, batches);
}

void PurchaseGridBridge::updateItemSelection(int row, const ItemWithAvailableQuantity& candidate)
{
    m_adapter.updateItemSelection(row, candidate);
}

void PurchaseGridBridge::updateItemQuantity(int row, const QString& quantity)
{
    m_adapter.updateItemQuantity(row, quantity);
}

void PurchaseGridBridge::addNewRow()
{
    m_adapter.addNewRow();
}

void PurchaseGridBridge::clearRows()
{
    m_adapter.clearRows();
}

void PurchaseGridBridge::setInterState(bool interState, bool reevaluateLoaded)
{
    m_adapter.setInterState(interState, reevaluateLoaded);
}

std::vector<std::optional<BatchModel>> PurchaseGridBridge::getCreatedBatchPerRow() const
{
    if (OrderItemTableState* state = m_adapter.state())
        return state->getCreatedBatchPerRow();
    return {};
}

void PurchaseGridBridge::setInitialRows(const QList<QVariantMap>& rows, const std::vector<QString>& itemIds,
                                        const std::vector<std::optional<BatchModel>>& createdBatches)
{
    OrderItemTableState* state = m_adapter.state();
    if (!state)
        return;
    std::vector<LineRecord> records;
    for (const auto& r : rows)
        records.push_back(LineGridAdapter::toRecord(r));
    state->setInitialItems(records, itemIds, createdBatches);
}
