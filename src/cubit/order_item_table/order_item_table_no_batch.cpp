// Lines of batch-kept items that take no batch: which rows, so that the grid shows it and the
// editor asks before such a line is saved.
#include "cubit/order_item_table/order_item_table_state.h"

#include "repositories/batch_repository.h"
#include "models/stored_codes.h"
#include "session/session_manager.h"

#include <algorithm>

bool OrderItemTableState::keepsBatches(const QString& itemId, bool fresh) const
{
    if (itemId.isEmpty() || !m_batches)
        return false;
    if (!fresh)
        if (const auto known = m_keepsBatches.find(itemId); known != m_keepsBatches.end())
            return known->second;
    // A batch to pick from holds stock; a return may give back into any batch, and a purchase bill
    // may bring stock to any batch of the item.
    const bool creating = !m_params.enableBatchSelection && !m_params.isSale && (m_params.canCreateBatch || m_params.canEditBatch);
    const bool anyBatch = allowExceedAvailable() || creating;
    const QString company = SessionManager::getCompanyId().value_or(QString());
    const std::optional<QString> warehouse = m_params.warehouse ? std::optional<QString>(m_params.warehouse->id) : std::nullopt;
    bool keeps = false;
    try {
        for (const auto& b : m_batches->getByItemId(itemId)) {
            if (b.companyId != company || (warehouse && !warehouse->isEmpty() && b.warehouseId && *b.warehouseId != *warehouse))
                continue;
            if (anyBatch || b.quantity > 0) {
                keeps = true;
                break;
            }
        }
    } catch (const std::exception&) {
        keeps = false; // unreadable: nothing to ask about
    }
    m_keepsBatches[itemId] = keeps;
    return keeps;
}

bool OrderItemTableState::takesNoBatch(int row) const
{
    if (!hasItem(row))
        return false;
    const bool pick = batchPickMode(row);
    if (pick ? !selectedBatchesOf(row).empty() : !(batchCreateMode(row) && !createdBatchOf(row)))
        return false;
    return keepsBatches(m_rows[size_t(row)].selectedItem->item.item.id, false);
}

QStringList OrderItemTableState::rowsTakingNoBatch() const
{
    QStringList names;
    std::map<QString, bool> read;
    for (int i = 0; i < rowCount(); ++i) {
        if (!hasItem(i))
            continue;
        const bool pick = batchPickMode(i);
        if (pick ? !selectedBatchesOf(i).empty() : !(batchCreateMode(i) && !createdBatchOf(i)))
            continue;
        const QString itemId = m_rows[size_t(i)].selectedItem->item.item.id;
        auto [at, fresh] = read.emplace(itemId, false);
        if (fresh)
            at->second = keepsBatches(itemId, true);
        const QString name = m_rows[size_t(i)].itemName.trimmed().isEmpty() ? itemId : m_rows[size_t(i)].itemName.trimmed();
        if (at->second && !names.contains(name))
            names << name;
    }
    return names;
}
