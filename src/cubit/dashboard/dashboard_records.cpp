/*
 * Reads single records by id from the stores handed in and keeps nothing between calls. An absent
 * bill or unit conversion is an empty optional, while an absent item is an exception.
 */
#include "cubit/dashboard/dashboard_records.h"

#include "repositories/item_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "session/session_manager.h"

#include <stdexcept>

DashboardRecords::DashboardRecords(Stores stores)
    : m_items(std::move(stores.items))
    , m_sales(std::move(stores.sales))
    , m_purchases(std::move(stores.purchases))
    , m_conversions(std::move(stores.conversions))
{
}

bool DashboardRecords::billExists(bool sale, const QString& id) const
{
    // The bill is read in full just to test for it; a read that throws passes through and is not
    // answered as false.
    if (sale)
        return findSale(id).has_value();
    return findPurchase(id).has_value();
}

ItemWithAvailableQuantity DashboardRecords::findItem(const QString& itemId) const
{
    const QString company = SessionManager::getCompanyId().value_or(QString());
    auto found = m_items->fetchItemsWithAvailableQtyByWarehouse(company, 1, 0, std::nullopt, QString(), {itemId});
    // The emptiness test must come first, as front() needs a row; comparing the id keeps a row of
    // another item from being returned.
    if (found.empty() || found.front().item.item.id != itemId)
        throw std::runtime_error("Item not found");
    return std::move(found.front());
}

std::optional<SaleModel> DashboardRecords::findSale(const QString& id) const { return m_sales->getById(id); }

std::optional<PurchaseModel> DashboardRecords::findPurchase(const QString& id) const { return m_purchases->getById(id); }

std::optional<UnitConversationWithUnit> DashboardRecords::findUnitConversion(const QString& id) const
{
    return m_conversions->getConversationById(id);
}
