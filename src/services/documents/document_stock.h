#pragma once

#include "models/batch_model.h"
#include "models/item_model.h"
#include "models/purchase_model.h"
#include "models/sale_model.h"
#include "models/stock_transaction_model.h"
#include "models/stored_codes.h"
#include "models/warehouse_model.h"
#include "services/documents/document_stores.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <list>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// The items a document save looks up again and again (movements, picks, stock maps), least
// recently used evicted beyond 100. Soft-deleted items are found too. Never throws.
class ItemCache {
public:
    ItemCache(std::shared_ptr<ItemRepository> items, QString logTag, int capacity = 100);

    std::optional<ItemModel> get(const QString& itemId);
    // As get, without the copy: the held item, or null when there is none. The pointer stands
    // until the next call on the cache.
    const ItemModel* find(const QString& itemId);
    // Reads the items of `itemIds` that are not held yet in one statement (a document's lines,
    // before they are looked up one by one). Never throws: what fails is read by get.
    void load(const std::vector<QString>& itemIds);
    void clear();
    int size() const { return static_cast<int>(m_order.size()); }
    bool contains(const QString& itemId) const { return m_items.contains(itemId); }

private:
    struct Held {
        ItemModel item;
        std::list<QString>::iterator place; // in m_order
    };
    const ItemModel* put(ItemModel item);

    std::shared_ptr<ItemRepository> m_repository;
    QString m_tag;
    int m_capacity;
    QHash<QString, Held> m_items;
    std::list<QString> m_order; // least recently used first
};

// Which document a stock step works for.
struct StockDocument {
    bool sale = true;   // sale or purchase
    QString id;
    DocumentType type = DocumentType::bill; // a sale alone has quotations
    QString companyId;
    QString warehouseId;
    // Made by this save (its header inserted under a new id in this transaction): nothing of it is
    // stored yet, so its stored movements and batch rows are not looked up.
    bool fresh = false;
};

// The stock side of sale and purchase documents: movements, per-warehouse stock and batches.
// Everything runs inside the caller's database transaction and throws on failure, so the caller's
// change rolls back as a whole. Quantities of per-warehouse stock and batches are in the item's
// base unit: a quantity in the secondary unit of the item's conversion is divided by its rate.
class DocumentStock {
public:
    // `stores`: the movements, unit conversions, per-warehouse stock, batches, sale picks and
    // purchase batch rows, and the database the stock rows are refreshed on.
    DocumentStock(ItemCache& items, DocumentStores stores);

    // "sale", "sale_return", "sale_order", "purchase", "purchase_return", "purchase_order".
    static QString movementKind(bool sale, DocumentType type);
    // "in" or "out" for the document's movements.
    static QString movementDirection(bool sale, DocumentType type);
    // Whether the document's movements change per-warehouse stock (orders and quotations do not).
    static bool movesStock(bool sale, DocumentType type);

    // One movement per product line (services and unknown items move nothing).
    std::vector<StockTransactionModel> prepareSaleMovements(const std::vector<SaleItemModel>& lines, const QDateTime& now,
                                                            const SaleModel& sale);
    std::vector<StockTransactionModel> preparePurchaseMovements(const std::vector<PurchaseItemModel>& lines,
                                                                const QDateTime& now, const PurchaseModel& purchase);

    // Brings the stored movements of the document in line with `prepared`, group by group (item
    // and warehouse): stored movements are rewritten in place (ids kept), extra ones inserted,
    // missing ones soft-deleted; per-warehouse stock moves once per group by the net difference of
    // base quantities. Returns every movement written, removed ones with deletedAt set.
    std::vector<StockTransactionModel> applyMovements(const StockDocument& doc, const std::vector<StockTransactionModel>& prepared,
                                                      const QDateTime& now);
    // Takes the effect of the stored movements off per-warehouse stock and soft-deletes them;
    // returns them with deletedAt set.
    std::vector<StockTransactionModel> removeMovements(const StockDocument& doc, const QDateTime& now);

    // The movement's quantity in the item's base unit (0 for an unknown item).
    double baseQuantity(const StockTransactionModel& movement);
    // A quantity in `unitId` of the item, in its base unit.
    double baseQuantity(const QString& itemId, const QString& unitId, double quantity);
    // The way back: a base-unit quantity (as batches and batch rows hold it) in `unitId` of the item.
    double lineQuantity(const QString& itemId, const QString& unitId, double stored);

    // --- sale batch picks -------------------------------------------------------------------
    // Records the picks of the lines (quantities converted to the base unit) and moves the
    // batches: a bill takes them out (all or nothing; a short or missing batch is refused with
    // DocumentWriteRefused, "batchShortRefused", in the grid's words), a return puts them back (a
    // batch gone since is refused, "batchGoneRefused"), an order only records them. `freshSale`
    // as StockDocument::fresh.
    std::vector<SaleItemBatchModel> persistSalePicks(const std::map<QString, std::vector<BatchModel>>& selections,
                                                     const std::vector<SaleItemModel>& lines, const QDateTime& now,
                                                     const SaleModel& sale, bool freshSale = false);
    // Undoes the stored picks of the sale on its batches and soft-deletes them; returns them.
    std::vector<SaleItemBatchModel> undoSalePicks(const QString& saleId, DocumentType type);
    // The batches the last undo of picks or batch rows moved, as they then stand, in the order
    // of their first row (BatchRepository::adjustQuantities); none when that undo moved no batch
    // (an order's, or a document without rows). Taken: a second call gives none.
    std::optional<std::vector<BatchModel>> takeUndoneBatches() { return std::exchange(m_undoneBatches, std::nullopt); }
    // The batches the last persistSalePicks or persistPurchaseRows moved, as they then stand, as
    // BatchRepository::getByIds of its rows' batch ids would read them back; none when it moved
    // none or does not know them (an order's rows; a purchase bill's, which may create batches).
    // Taken: a second call gives none.
    std::optional<std::vector<BatchModel>> takePickedBatches() { return std::exchange(m_pickedBatches, std::nullopt); }

    // --- purchase batch rows ----------------------------------------------------------------
    // Records the batch rows of the lines (base unit). A bill brings its quantities into the
    // batches (a batch that does not exist yet is created in the document's warehouse); a return
    // takes them out (all or nothing, refused like a sale bill); an order only records them.
    // Rows without batch number are skipped. Returns the rows written. `liveBatches`, when given,
    // are the ids of the live batches among the selections' as this transaction stands (read by
    // the caller already): a bill then does not read them again. `freshPurchase` as
    // StockDocument::fresh.
    std::vector<PurchaseItemBatchModel> persistPurchaseRows(const std::map<QString, std::vector<BatchModel>>& selections,
                                                            const std::vector<PurchaseItemModel>& lines, const QDateTime& now,
                                                            const PurchaseModel& purchase,
                                                            const std::set<QString>* liveBatches = nullptr, bool freshPurchase = false);
    // Undoes the stored rows of the purchase on their batches and soft-deletes them; returns them.
    std::vector<PurchaseItemBatchModel> undoPurchaseRows(const QString& purchaseId, DocumentType type);

    // The per-warehouse stock maps of the payloads, as one JSON array: one per line whose item is
    // known, with the stored quantity after the change.
    nlohmann::ordered_json warehouseItemUpdates(const std::vector<QString>& itemIds, const QString& warehouseId);

private:
    std::vector<StockTransactionModel> storedMovements(const StockDocument& doc);
    // Refreshes the per-warehouse stock of each (warehouse, item), one refresh per warehouse in
    // the order the warehouses first come, and keeps the rows in m_refreshed (emptied first).
    void refreshStockOf(const std::vector<std::pair<QString, QString>>& warehouseItems);
    double baseQuantityOf(const StockTransactionModel& movement, const ItemModel& item);

    ItemCache& m_items;
    DocumentStores m_stores;
    // The stock rows as the last applyMovements left them, by warehouse and item: the payload's
    // maps are made from them instead of reading the rows again.
    std::map<std::pair<QString, QString>, std::optional<WarehousesItemsModel>> m_refreshed;
    std::optional<std::vector<BatchModel>> m_undoneBatches;
    std::optional<std::vector<BatchModel>> m_pickedBatches;
};
