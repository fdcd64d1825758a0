#include "screens/purchase_editor/purchase_grid_bridge.h"

#include "widgets/document_editor/line_grid_adapter.h"
#include "widgets/line_items/order_item_table.h"

OrderItemTableState* PurchaseGridBridge::lineState() const
{
    return m_adapter.state();
}

QWidget* PurchaseGridBridge::questionContext() const
{
    return m_adapter.questionContext();
}

void PurchaseGridBridge::clearRows()
{
    m_adapter.clearRows();
}

void PurchaseGridBridge::setInitialRows(const QList<DocumentLine>& rows, const std::vector<QString>& itemIds,
                                        const std::vector<std::optional<BatchModel>>& createdBatches)
{
    loadRows(rows, itemIds, createdBatches);
}
