#pragma once

#include "cubit/cubit.h"
#include "repositories/item_repository.h"
#include "models/batch_model.h"
#include "models/item_model.h"
#include "models/stock_transaction_model.h"
#include "models/stored_codes.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AppDatabase;
class BatchRepository;
class ItemWholesalePriceRepository;
class PurchaseItemRepository;
class SaleItemRepository;
class StockTransactionRepository;
class UnitConversationRepository;
class WarehousesItemsRepository;
struct StagedRecord;

// Every publication of these states reaches the listeners.
struct ItemInitial {
    friend bool operator==(const ItemInitial&, const ItemInitial&) { return false; }
};
struct PaginatedItemsLoading {
    std::vector<ItemWithRelational> rows;
    int totalCount = 0;
    friend bool operator==(const PaginatedItemsLoading&, const PaginatedItemsLoading&) { return false; }
};
struct PaginatedItemsLoaded {
    std::vector<ItemWithRelational> rows;
    bool hasMore = false;
    int totalCount = 0;
    friend bool operator==(const PaginatedItemsLoaded&, const PaginatedItemsLoaded&) { return false; }
};
struct PaginatedItemsError {
    QString message;
    std::vector<ItemWithRelational> rows;
    int totalCount = 0;
    friend bool operator==(const PaginatedItemsError&, const PaginatedItemsError&) { return false; }
};
struct ItemSaving {
    friend bool operator==(const ItemSaving&, const ItemSaving&) { return false; }
};
struct ItemSaved {
    std::optional<QString> itemId;
    friend bool operator==(const ItemSaved&, const ItemSaved&) { return false; }
};
struct ItemSaveError {
    QString message;
    friend bool operator==(const ItemSaveError&, const ItemSaveError&) { return false; }
};
using ItemState = std::variant<ItemInitial, PaginatedItemsLoading, PaginatedItemsLoaded, PaginatedItemsError, ItemSaving, ItemSaved,
                               ItemSaveError>;

// What the item forms hand over.
struct ItemForm {
    QString name;
    qint64 itemType = code(ItemType::product);
    std::optional<QString> categoryId;
    std::optional<QString> hsnCode;
    std::optional<QString> description;
    std::optional<QString> serialNo;
    std::optional<double> purchasePrice;
    // Empty: the form offers no choice of tax type; an edited item keeps its stored one and a new
    // item is priced without tax.
    QString purchasePriceTaxType;
    double sellingPrice = 0.0;
    QString sellingPriceTaxType;
    std::optional<double> discountOnPrice;
    std::optional<QString> discountType;
    std::optional<double> minStock;
    std::optional<QString> primaryUnitId;
    std::optional<QString> secondaryUnitId;
    std::optional<double> conversionRate;
    std::optional<QString> unitConversionId;
    std::optional<QString> taxGroupId;
    QString warehouseId;
    std::optional<double> openingQuantity;
    std::optional<double> pricePerUnit;
    std::optional<QDateTime> openingStockDate;
    std::vector<BatchModel> batches;
    // False when the form never read the stored batches (a save before they arrived, or a failed
    // read): the stored batches are then left as they are instead of being replaced by `batches`.
    bool batchesLoaded = true;
    // "qty" and "price", and "id" for a stored row.
    std::vector<std::map<QString, QString>> wholesaleRows;
};

// The item catalogue: a paged list (10 rows a page) and the item writes. A save writes the item,
// its unit conversion, wholesale prices, warehouse stock, opening stock, batches, activity-log row
// and sync-queue row in one transaction and sends after the commit. Never throws unless said.
class ItemCubit : public Cubit<ItemState>, public std::enable_shared_from_this<ItemCubit> {
public:
    static constexpr int kPageSize = 10;

    // What the item holder reads and writes through.
    struct Stores {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<ItemRepository> items;
        std::shared_ptr<BatchRepository> batches;
        std::shared_ptr<WarehousesItemsRepository> stock;
        std::shared_ptr<StockTransactionRepository> movements;
        std::shared_ptr<ItemWholesalePriceRepository> wholesale;
        std::shared_ptr<UnitConversationRepository> conversions;
        std::shared_ptr<SaleItemRepository> saleLines;
        std::shared_ptr<PurchaseItemRepository> purchaseLines;
    };

    explicit ItemCubit(Stores stores);
    void close();

    QCoro::Task<void> loadInitialItems(QString search = QString(), std::optional<QString> categoryId = std::nullopt,
                                       ItemSortColumn sortBy = ItemSortColumn::updatedAt, bool ascending = false);
    QCoro::Task<void> loadMoreItems();
    // A new search text: the category filter is dropped and the first page reloads.
    QCoro::Task<void> setSearchQuery(QString text);
    // Category and sort order of the list; the search text stays. An empty id means every category.
    QCoro::Task<void> applyFilters(bool ascending, QString categoryId, ItemSortColumn sortBy);
    // The items of one category (an empty id: all); the search text is cleared.
    QCoro::Task<void> setCategoryFilter(QString categoryId);
    // Loads further pages until at least `index` rows are loaded or nothing more exists.
    QCoro::Task<void> loadItemsUpToIndex(int index);
    bool hasMoreItems() const { return m_hasMore; }
    const QString& searchQuery() const { return m_search; }
    const std::optional<QString>& categoryFilter() const { return m_category; }
    QCoro::Task<void> saveItem(ItemForm form);
    QCoro::Task<void> updateItem(QString itemId, ItemForm form, std::vector<ItemWholesalePriceModel> storedWholesale,
                                 std::optional<StockTransactionWithRelational> currentOpening);
    // A bare item typed into a document line; the new id. Throws without a company.
    QCoro::Task<QString> createBasicItem(QString name, std::optional<QString> taxGroupId, QString warehouseId, double purchasePrice,
                                         double sellingPrice);
    // The write of createBasicItem under `id`, inside the transaction open around it (a document's
    // save makes the items typed on its lines in its own transaction) or one of its own; the
    // record to send after the commit. Throws without a company or a name, and when the item
    // cannot be written.
    StagedRecord writeBasicItem(const QString& id, const QString& name, const std::optional<QString>& taxGroupId,
                                const QString& warehouseId, double purchasePrice, double sellingPrice) const;
    QCoro::Task<void> deleteItem(QString itemId);
    void reset();

    // The rows of the document line grid with stock in the warehouse, units, tax group and
    // wholesale prices; empty without a company or on a failed read.
    QCoro::Task<std::vector<ItemWithAvailableQuantity>> fetchItemsForOrderItemTable(int limit, std::optional<QString> warehouseId,
                                                                                    std::vector<QString> itemIds = {}, int offset = 0,
                                                                                    std::optional<QString> searchQuery = std::nullopt);
    // The live number of the category's items, delivered at once and after every change.
    db::WatchSubscription fetchItemsByCategory(const QString& categoryId, std::function<void(qint64)> onCount);
    // The item's batches of the company (those of the warehouse and those without one), the
    // largest first, then the earliest expiry.
    QCoro::Task<std::vector<BatchModel>> getBatchesForItem(QString itemId, std::optional<QString> warehouseId = std::nullopt);

    // Reads the item screens make on the window's thread; each throws what the database throws.
    // The item as stored, soft-deleted or not.
    std::optional<ItemModel> storedItem(const QString& itemId) const;
    // Whether a sale bill (a purchase bill) has a line of the item.
    bool isUsedInSales(const QString& itemId) const;
    bool isUsedInPurchases(const QString& itemId) const;
    // The item's quantity in the warehouse; none without a stock row there.
    std::optional<double> warehouseQuantity(const QString& itemId, const QString& warehouseId) const;
    // The live total stock of the item (over every warehouse without one), for as long as the
    // subscription is kept.
    db::WatchSubscription watchItemStock(const QString& itemId, const std::optional<QString>& warehouseId,
                                         std::function<void(double)> onTotal) const;
    // What the item form shows of a stored item: its batches, its opening stock with its
    // warehouse, and its wholesale prices.
    std::vector<BatchModel> storedBatches(const QString& itemId) const;
    std::optional<StockTransactionWithRelational> openingStock(const QString& itemId) const;
    std::vector<ItemWholesalePriceModel> wholesalePrices(const QString& itemId) const;

private:
    ItemListFilter filter() const;
    StagedRecord stageItem(const ItemSyncPayload& payload) const;
    // Makes `batches` the item's live batches (BatchRepository::saveAllForItem) inside the item's
    // transaction: the stored ones go into the payload, and the deletions of the batches it dropped
    // are staged for the server.
    void keepBatches(const QString& itemId, const std::vector<BatchModel>& batches, ItemSyncPayload& payload,
                     std::vector<StagedRecord>& staged) const;

    const Stores m_stores;

    std::vector<ItemWithRelational> m_rows;
    bool m_hasMore = true;
    bool m_pageLoading = false;
    int m_total = 0;
    std::optional<QString> m_companyId;
    QString m_search;
    std::optional<QString> m_category;
    ItemSortColumn m_sortBy = ItemSortColumn::updatedAt;
    bool m_ascending = false;
    bool m_busy = false;
    bool m_firstPage = false;
    db::WatchSubscription m_subscription;
    QTimer m_debounce;
    std::optional<std::vector<ItemWithRelational>> m_pending;
};
