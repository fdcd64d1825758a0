#pragma once

#include <QString>

#include <memory>
#include <optional>

class ItemRepository;
class PurchaseRepository;
class SaleRepository;
class UnitConversationRepository;
struct ItemWithAvailableQuantity;
struct PurchaseModel;
struct SaleModel;
struct UnitConversationWithUnit;

// The records a dashboard row opens, looked up by id as they stand now: the bill behind a recent
// invoice or purchase, the item behind a low-stock row and the unit conversion it counts in.
class DashboardRecords {
public:
    struct Stores {
        std::shared_ptr<ItemRepository> items;
        std::shared_ptr<SaleRepository> sales;
        std::shared_ptr<PurchaseRepository> purchases;
        std::shared_ptr<UnitConversationRepository> conversions;
    };

    explicit DashboardRecords(Stores stores);

    // Whether the sale or purchase bill still exists (another device may have deleted it).
    bool billExists(bool sale, const QString& id) const;
    // The item with its stock, looked up by id, so any live item of the company opens however
    // old. Throws std::runtime_error("Item not found").
    ItemWithAvailableQuantity findItem(const QString& itemId) const;
    // The sale or purchase bill with that id; none when it is gone. Throws when it cannot be read.
    std::optional<SaleModel> findSale(const QString& id) const;
    std::optional<PurchaseModel> findPurchase(const QString& id) const;
    // The unit conversion an item is counted in, with its units; none when it is gone.
    std::optional<UnitConversationWithUnit> findUnitConversion(const QString& id) const;

private:
    const std::shared_ptr<ItemRepository> m_items;
    const std::shared_ptr<SaleRepository> m_sales;
    const std::shared_ptr<PurchaseRepository> m_purchases;
    const std::shared_ptr<UnitConversationRepository> m_conversions;
};
