#pragma once

#include "sync/sync_outbox.h"

#include "db/database_engine.h"
#include "api/requests/item_sync_payload.h"
#include "models/item_model.h"
#include "models/item_sort_column.h"
#include "models/item_with_available_quantity.h"
#include "models/tax_model.h"

#include <functional>
#include <memory>
#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

class ApiClient;
class AppDatabase;
class BatchRepository;
class ItemWholesalePriceRepository;
class SyncQueueRepository;
class TaxGroupRepository;
class UnitConversationRepository;
class UnitRepository;
struct Item;

// Filter of the item lists; the search text is matched literally (wildcards escaped) against
// name, serial number, category name and unit name.
struct ItemListFilter {
    QString companyId;
    std::optional<QString> categoryId;
    QString search;
    ItemSortColumn sortBy = ItemSortColumn::name;
    bool ascending = true;
};

// The `items` table. Lists skip soft-deleted items and keep to the given company. Database errors
// reach the caller as db::DatabaseException.
class ItemRepository {
public:
    // What the line grid's rows read beside the item (its units, tax group and wholesale slabs),
    // the batches an accepted item body marks, and the queue and client of the bulk send.
    struct Parts {
        std::shared_ptr<UnitRepository> units;
        std::shared_ptr<UnitConversationRepository> conversions;
        std::shared_ptr<TaxGroupRepository> taxGroups;
        std::shared_ptr<ItemWholesalePriceRepository> prices;
        std::shared_ptr<BatchRepository> batches;
        std::shared_ptr<SyncQueueRepository> queue;
        std::shared_ptr<ApiClient> api;
    };

    ItemRepository(AppDatabase& database, Parts parts);

    static ItemModel fromRow(const Item& row, bool withLineItem = true);

    // The item with that id, soft-deleted or not.
    std::optional<ItemModel> getSingleItem(const QString& id);
    // The items of those ids (each once, soft-deleted or not) in one read, in the order of their
    // ids' UTF-8 bytes; unknown ids are left out.
    std::vector<ItemModel> getItemsByIds(const std::vector<QString>& ids);
    void insertItem(const ItemModel& item);
    // Rewrites the row (not created_at or warehouse_id), never lowering the stored version;
    // returns the rows changed.
    int updateItem(const ItemModel& item);
    void upsertItem(const ItemModel& item);
    std::vector<ItemWithAvailableQuantity> fetchItemsWithAvailableQtyByWarehouse(
        const QString& companyId, int limit, int offset, const std::optional<QString>& search,
        const QString& warehouseId, const std::vector<QString>& itemIds = {});
    std::vector<QString> getItemNamesByIds(const QString& companyId, const std::vector<QString>& itemIds);
    std::vector<ItemModel> getItemsByCompany(const QString& companyId);
    // The serial number and name of every live item of the company, as stored (null as "").
    struct CodeAndName {
        QString serialNo, name;
    };
    std::vector<CodeAndName> getItemCodesAndNames(const QString& companyId);
    std::vector<ItemWithRelational> fetchItemsWithCategoryPaginated(const ItemListFilter& filter, int limit, int offset);
    // Live first 10 rows of the list.
    db::WatchSubscription watchRecentItems(const ItemListFilter& filter,
                                           std::function<void(const std::vector<ItemWithRelational>&)> onRows);
    int getTotalItemsCount(const ItemListFilter& filter);
    // Live count of the category's live items.
    db::WatchSubscription itemCountBasedOnCategory(const QString& categoryId, std::function<void(qint64)> onCount);
    // All or nothing; an existing id fails the whole list. The items are new: their ids were made
    // for this write and no other row names them yet (no movement of them is summed again).
    void insertItemsBulk(const std::vector<ItemModel>& items);
    void softDeleteItem(const QString& id);

    void markItemSynced(const QString& id);
    void applySyncSuccess(const QString& id, std::optional<qint64> serverVersion);
    void setConflictState(const QString& id, bool hasConflict);

    // The item payload with the item's version raised to the next version (no outer key).
    static OrderedJson versionedSyncPayload(const ItemSyncPayload& payload);
    // Call inside the transaction that writes the item: queues it for "/products/sync" and returns
    // the send to run after the commit (SyncOutbox::sendStaged); on acceptance the item and its
    // batches are marked synced. Throws on database failures.
    StagedRecord stageItemSync(ItemSyncPayload payload);
    // Items sent in batches of 50 ("/products/bulk-sync"): stageItemsBulk inside the transaction
    // that writes the items (one "item" queue row each, ids in the payloads' order); sendItemsBulk
    // after the commit removes the rows of the items the server confirms and leaves every other
    // row for the replay. sendItemsBulk returns {"status", "message", "data"}.
    std::vector<QString> stageItemsBulk(const std::vector<ItemSyncPayload>& payloads);
    QCoro::Task<OrderedJson> sendItemsBulk(std::vector<ItemSyncPayload> payloads, std::vector<QString> rowIds);

private:
    QCoro::Task<OrderedJson> syncBatch(std::vector<ItemSyncPayload> batch, std::vector<QString> rowIds);

    AppDatabase& m_db;
    Parts m_parts;
};
