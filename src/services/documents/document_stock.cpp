/*
 * Turns document lines into stock movements and batch moves, stores them, and takes them back when
 * a document changes or goes. Prepared movements pass to applyMovements, which matches them with
 * the stored ones and then refreshes the warehouse stock; removeMovements does the removal alone.
 * Batch rows run beside this: the persist methods write rows and move batch quantities, and the
 * undo methods reverse them from the stored rows. All of it looks items up through one ItemCache.
 * The last refreshed stock rows and moved batches stay in members until a later call replaces
 * them, and warehouseItemUpdates answers from those stock rows first.
 */
#include "services/documents/document_stock.h"

#include "services/documents/document_dates.h"
#include "utils/amounts/money.h"

#include "db/app_database.h"
#include "repositories/warehouse_stock_refresh.h"
#include "models/json_rules.h"
#include "services/documents/batch_refusal.h"
#include "models/stored_codes.h"

#include "repositories/batch_repository.h"
#include "repositories/item_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "db/table_base.h"
#include "platform/logger/logger.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace {

// Item and warehouse together name a group, and movements are matched only within one. A line that
// changes its warehouse therefore lands in another group: its old movement is removed and a new
// one inserted.
QString groupKey(const StockTransactionModel& m)
{
    return m.itemId + QLatin1Char('|') + m.warehouseId;
}

// The document's lines by their id.
template <class Line>
std::map<QString, const Line*> linesById(const std::vector<Line>& lines)
{
    // The map points into `lines`, so that vector must outlive it and stay unchanged. Lines
    // without an id are left out, and of two lines with the same id the later one wins.
    std::map<QString, const Line*> byId;
    for (const auto& line : lines)
        if (line.id)
            byId[*line.id] = &line;
    return byId;
}

// What a sale pick row and a purchase batch row keep of the line, the batch and the item as they
// were at the save: `base` is the batch quantity in the item's base unit.
template <class Row, class Line>
void fillBatchRow(Row& row, const Line& line, const BatchModel& batch, const ItemModel* item, double base, const QDateTime& now)
{
    // The row's quantity is in base units, but the total uses the quantity as entered, because the
    // price is per unit of the line. Two boxes of 10 pieces at 50 a box give a quantity of 20 and
    // a total of 100.
    row.batchId = batch.id;
    row.quantity = base;
    row.unitPrice = line.pricePerUnit;
    row.totalAmount = line.pricePerUnit * batch.quantity;
    row.batchNumber = batch.batchNumber;
    row.batchMrp = batch.mrp;
    row.batchCostPrice = batch.costPrice;
    row.batchSellingPrice = batch.sellingPrice;
    row.batchExpiryDate = batch.expiryDate;
    row.itemName = item ? item->name : QString();
    row.itemCode = item ? item->serialNo : std::nullopt;
    // The line's unit comes first, then the item's own, then empty text. `item` may be null here.
    row.itemUnit = !line.unitId.isEmpty() ? line.unitId : (item ? item->unitId.value_or(QString()) : QString());
    row.createdAt = now;
    row.updatedAt = now;
}

// Moves each stored row's batch by `sign` times its quantity (the mirror of the save), runs
// `softDelete` on the rows, and answers them as they read once soft-deleted. The batches moved
// are kept in `batchesAfter` as they then stand (an order's rows move none).
template <class Row, class SoftDelete>
std::vector<Row> undoBatchRows(BatchRepository& batches, std::vector<Row> stored, double sign, SoftDelete softDelete,
                               std::optional<std::vector<BatchModel>>& batchesAfter)
{
    // A sale bill's row of 5 with sign 1 puts 5 back into its batch, and a purchase bill's row of
    // 5 with sign -1 takes 5 out. With sign 0 no batch is touched and `batchesAfter` keeps what
    // the caller left in it.
    if (sign != 0.0) {
        std::vector<std::pair<QString, double>> moves;
        moves.reserve(stored.size());
        for (const auto& row : stored)
            moves.emplace_back(row.batchId, sign * row.quantity);
        batchesAfter = batches.adjustQuantities(moves, false);
    }
    softDelete();
    // The rows were read before the delete, so the deletion time is put on these copies by hand,
    // one time for all of them.
    const QDateTime deletedAt = db::localNow();
    for (auto& row : stored)
        row.deletedAt = deletedAt;
    return stored;
}

} // namespace

// Keeps items with the least recently used at the front of m_order. Each entry in m_items holds
// its place in that list, so the two must change together.
ItemCache::ItemCache(std::shared_ptr<ItemRepository> items, QString logTag, int capacity)
    : m_repository(std::move(items))
    , m_tag(std::move(logTag))
    , m_capacity(capacity)
{
}

// Answers a copy, which stays good after the item is evicted, unlike the pointer from find.
std::optional<ItemModel> ItemCache::get(const QString& itemId)
{
    if (const ItemModel* item = find(itemId))
        return *item;
    return std::nullopt;
}

// The pointer holds only until the next look-up, load or clear, since any of these may drop the
// item. Null means the item does not exist or the read failed; a failure is logged and not thrown.
// Neither outcome is remembered, so the next call asks the database again.
const ItemModel* ItemCache::find(const QString& itemId)
{
    Logger& log = loggerDavuveZaz();
    const bool debug = log.records(LogLevel::Debug);
    if (const auto held = m_items.find(itemId); held != m_items.end()) {
        // splice relinks the list node without copying it, so the iterator kept in `place` stays
        // valid.
        m_order.splice(m_order.end(), m_order, held->place);
        if (debug)
            log.debug(m_tag + QStringLiteral(" Item cache HIT for ID: ") + itemId);
        return &held->item;
    }
    try {
        if (debug)
            log.debug(m_tag + QStringLiteral(" Item cache MISS for ID: ") + itemId + QStringLiteral(", fetching from database"));
        auto item = m_repository->getSingleItem(itemId);
        if (!item)
            return nullptr;
        return put(std::move(*item));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_tag + QStringLiteral(" Error getting cached item: ") + QString::fromUtf8(e.what()));
        return nullptr;
    }
}

// Reads the items not yet held in one query, ahead of a loop of find calls. Ids already held are
// skipped and do not become more recent. When more items are loaded than the capacity allows, the
// earliest are evicted again and find reads them one by one. A failed read is logged and likewise
// leaves the work to find.
void ItemCache::load(const std::vector<QString>& itemIds)
{
    std::vector<QString> missing;
    QSet<QString> asked;
    for (const QString& id : itemIds)
        if (!id.isEmpty() && !m_items.contains(id) && !asked.contains(id)) {
            asked.insert(id);
            missing.push_back(id);
        }
    if (missing.empty())
        return;
    try {
        for (auto& item : m_repository->getItemsByIds(missing))
            put(std::move(item));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_tag + QStringLiteral(" Error reading items: ") + QString::fromUtf8(e.what()));
    }
}

const ItemModel* ItemCache::put(ItemModel item)
{
    Logger& log = loggerDavuveZaz();
    const bool debug = log.records(LogLevel::Debug);
    auto held = m_items.find(item.id);
    if (held != m_items.end()) {
        // Held already: written over and made the most recent, nothing evicted.
        held->item = std::move(item);
        m_order.splice(m_order.end(), m_order, held->place);
    } else {
        // The front of the list is the least recently used item. Its map entry goes first, because
        // the list node holds the key needed to remove it. The check comes before the insert, so
        // even a capacity of 0 keeps one item.
        if (static_cast<int>(m_order.size()) >= m_capacity && !m_order.empty()) {
            if (debug)
                log.debug(m_tag + QStringLiteral(" Cache evicted LRU item: ") + m_order.front());
            m_items.remove(m_order.front());
            m_order.pop_front();
        }
        // The id is copied out because `item` is moved into the entry before the list node is made
        // from that id.
        const QString id = item.id;
        held = m_items.insert(id, Held{std::move(item), m_order.insert(m_order.end(), id)});
    }
    if (debug)
        log.debug(m_tag + QStringLiteral(" Item cached for ID: ") + held->item.id);
    return &held->item;
}

// Ends every pointer that find or put handed out earlier.
void ItemCache::clear()
{
    m_items.clear();
    m_order.clear();
    loggerDavuveZaz().debug(m_tag + QStringLiteral(" Item cache cleared"));
}

DocumentStock::DocumentStock(ItemCache& items, DocumentStores stores)
    : m_items(items)
    , m_stores(std::move(stores))
{
}

// A type that is neither bill nor return is named as an order on both sides.
QString DocumentStock::movementKind(bool sale, DocumentType type)
{
    if (sale)
        return type == DocumentType::bill ? QStringLiteral("sale") : type == DocumentType::returnNote ? QStringLiteral("sale_return") : QStringLiteral("sale_order");
    return type == DocumentType::bill ? QStringLiteral("purchase") : type == DocumentType::returnNote ? QStringLiteral("purchase_return") : QStringLiteral("purchase_order");
}

// A return turns the direction around: a sale goes out and its return comes in, a purchase comes
// in and its return goes out. Orders get a direction too, out for a sale and in for a purchase,
// although movesStock excludes them.
QString DocumentStock::movementDirection(bool sale, DocumentType type)
{
    const bool in = sale ? type == DocumentType::returnNote : type != DocumentType::returnNote;
    return in ? QStringLiteral("in") : QStringLiteral("out");
}

// Decides whether warehouse stock is refreshed after the movements are written. Order movements
// are still stored, but no refresh follows them. The sale flag makes no difference.
bool DocumentStock::movesStock(bool, DocumentType type)
{
    return type == DocumentType::bill || type == DocumentType::returnNote;
}

double DocumentStock::baseQuantityOf(const StockTransactionModel& movement, const ItemModel& item)
{
    return m_stores.movements->getBaseQuantity(movement, item, *m_stores.conversions).quantity;
}

// An unknown item gives 0 here, while the overload taking an item id gives the quantity back
// unconverted.
double DocumentStock::baseQuantity(const StockTransactionModel& movement)
{
    const ItemModel* item = m_items.find(movement.itemId);
    if (!item)
        return 0.0;
    return baseQuantityOf(movement, *item);
}

// Builds a movement that is not stored, just to put the quantity through the conversion the
// movement store uses. An empty unit id leaves the movement's unit unset.
double DocumentStock::baseQuantity(const QString& itemId, const QString& unitId, double quantity)
{
    StockTransactionModel m;
    m.itemId = itemId;
    m.quantity = quantity;
    if (!unitId.isEmpty())
        m.unitId = unitId;
    const ItemModel* item = m_items.find(itemId);
    if (!item)
        return quantity;
    return baseQuantityOf(m, *item);
}

// The way back from base units to the line's unit. For a box of 12 pieces the factor is 12, so a
// stored 36 gives 3. A factor of zero or less leaves the stored quantity as it is, which also
// avoids a division by zero.
double DocumentStock::lineQuantity(const QString& itemId, const QString& unitId, double stored)
{
    // One unit of the line's unit in base units, by the same rule the store converts with.
    const double factor = baseQuantity(itemId, unitId, 1.0);
    return factor > 0 ? stored / factor : stored;
}

namespace {

template <typename Line>
StockTransactionModel movementOf(const Line& line, const QDateTime& now, const QDateTime& dated, const QString& warehouseId, bool sale,
                                 DocumentType type)
{
    // Quantity and unit are taken over as the line has them, unconverted, so they have to be read
    // together. `dated` is the document's ledger date, while `now` only stamps the creation and
    // update times.
    StockTransactionModel m;
    m.id = db::newUuidV4();
    m.warehouseId = warehouseId;
    m.itemId = line.productId;
    m.quantity = line.quantity;
    m.unitId = line.unitId;
    m.type = DocumentStock::movementDirection(sale, type);
    m.pricePerUnit = line.pricePerUnit;
    // To the paisa: a movement's value is money, and money carries no binary tail.
    m.stockValue = amounts::inPaise(line.pricePerUnit * line.quantity);
    m.transactionType = DocumentStock::movementKind(sale, type);
    m.transactionDate = dated;
    m.createdAt = now;
    m.updatedAt = now;
    m.isSynced = false;
    return m;
}

template <typename Line>
std::vector<QString> productIdsOf(const std::vector<Line>& lines)
{
    std::vector<QString> ids;
    ids.reserve(lines.size());
    for (const auto& l : lines)
        ids.push_back(l.productId);
    return ids;
}

// One movement per line of a stocked item (services and unknown items move nothing), each naming
// its document through `link`.
template <typename Line, typename Document>
std::vector<StockTransactionModel> movementsOf(ItemCache& items, const std::vector<Line>& lines, const QDateTime& now, const Document& document,
                                               bool sale, std::optional<QString> StockTransactionModel::*link)
{
    std::vector<StockTransactionModel> out;
    // Loads the items together, so that the look-up per line below normally hits the cache instead
    // of querying.
    items.load(productIdsOf(lines));
    for (const auto& line : lines) {
        const ItemModel* item = items.find(line.productId);
        // An item with no itemType is treated as a stocked one.
        if (!item || item->itemType.value_or(1) != 1)
            continue;
        auto m = movementOf(line, now, document_dates::ledgerDate(document.orderDate, now), document.warehouseId, sale, document.type);
        // `link` points at the saleId or the purchaseId member, which lets one template serve both
        // sides.
        m.*link = document.id;
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace

// Only builds the movements. Nothing reaches the database until they are passed to applyMovements.
std::vector<StockTransactionModel> DocumentStock::prepareSaleMovements(const std::vector<SaleItemModel>& lines, const QDateTime& now,
                                                                       const SaleModel& sale)
{
    return movementsOf(m_items, lines, now, sale, true, &StockTransactionModel::saleId);
}

std::vector<StockTransactionModel> DocumentStock::preparePurchaseMovements(const std::vector<PurchaseItemModel>& lines,
                                                                           const QDateTime& now, const PurchaseModel& purchase)
{
    return movementsOf(m_items, lines, now, purchase, false, &StockTransactionModel::purchaseId);
}

std::vector<StockTransactionModel> DocumentStock::storedMovements(const StockDocument& doc)
{
    StockTransactionRepository* repo = m_stores.movements.get();
    return doc.sale ? repo->getBySaleId(doc.id) : repo->getByPurchaseId(doc.id);
}

// Makes the stored movements match the prepared ones. Within a group the first prepared movement
// rewrites the oldest stored one, the second the next, and so on; prepared ones left over are
// inserted and stored ones left over are soft-deleted. Two prepared against three stored give two
// rewrites and one removal. The answer holds the removed movements too, with deletedAt set, so the
// caller can pass the removals on.
std::vector<StockTransactionModel> DocumentStock::applyMovements(const StockDocument& doc, const std::vector<StockTransactionModel>& prepared,
                                                                 const QDateTime& now)
{
    if (doc.id.isEmpty())
        throw std::invalid_argument("A document without id cannot move stock");
    StockTransactionRepository* movements = m_stores.movements.get();
    const bool moves = movesStock(doc.sale, doc.type);
    const QString kind = movementKind(doc.sale, doc.type);

    // Groups in the order they first appear: the lists of keys keep the order, the groups are
    // only found by key. The new groups name their movements by their place in `prepared`.
    using Groups = std::unordered_map<QString, std::vector<StockTransactionModel>>;
    std::vector<QString> newOrder;
    std::unordered_map<QString, std::vector<std::size_t>> newGroups;
    // Positions are kept instead of copies, so `prepared` must stay unchanged until the stock
    // pairs are gathered near the end.
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        QString key = groupKey(prepared[i]);
        auto [group, added] = newGroups.try_emplace(key);
        if (added)
            newOrder.push_back(std::move(key));
        group->second.push_back(i);
    }
    std::vector<QString> storedOrder;
    Groups storedGroups;
    // A fresh document has no movements stored yet, so the query is spared.
    for (auto& m : doc.fresh ? std::vector<StockTransactionModel>{} : storedMovements(doc)) {
        QString key = groupKey(m);
        auto [group, added] = storedGroups.try_emplace(key);
        if (added)
            storedOrder.push_back(std::move(key));
        group->second.push_back(std::move(m));
    }
    // Pairing goes by position, so each group needs a steady order: the oldest movement comes
    // first, and equal times keep the order the store gave.
    for (auto& [key, group] : storedGroups)
        std::stable_sort(group.begin(), group.end(), [](const auto& a, const auto& b) { return a.createdAt < b.createdAt; });

    std::vector<StockTransactionModel> written;
    // The new movements go in together, after the rewritten and removed ones.
    std::vector<StockTransactionModel> inserted;
    // The movements taken away are soft-deleted together, after the loops.
    std::vector<QString> removedIds;
    // Notes the id for the joint delete and gives the caller a copy marked as deleted and not
    // synced. The stored row itself does not change until softDeleteByIds runs.
    auto removeOne = [&](const StockTransactionModel& m) {
        removedIds.push_back(m.id);
        StockTransactionModel copy = m;
        copy.deletedAt = now;
        copy.isSynced = false;
        written.push_back(std::move(copy));
    };

    // Where every new movement is inserted (no stored one to rewrite), the written ones are the
    // inserted ones in the same order: they are moved over after the insert instead of copied.
    const bool allInserted = storedGroups.empty();
    for (const QString& key : newOrder) {
        const auto& freshAt = newGroups.at(key);
        static const std::vector<StockTransactionModel> none;
        const auto storedGroup = storedGroups.find(key);
        const std::vector<StockTransactionModel>& stored = storedGroup != storedGroups.end() ? storedGroup->second : none;
        for (std::size_t i = 0; i < freshAt.size(); ++i) {
            const StockTransactionModel& fresh = prepared[freshAt[i]];
            if (i < stored.size()) {
                // Rewritten in place; the movement takes the line's unit with its quantity so that
                // quantity and unit always agree.
                StockTransactionModel m = stored[i];
                // The movement keeps its id and createdAt, so it stays the same record and holds
                // its place in the oldest-first order at the next save.
                m.quantity = fresh.quantity;
                m.unitId = fresh.unitId;
                m.type = fresh.type;
                m.stockValue = fresh.stockValue;
                m.pricePerUnit = fresh.pricePerUnit;
                m.transactionType = kind;
                if (doc.sale)
                    m.saleId = doc.id;
                else
                    m.purchaseId = doc.id;
                m.transactionDate = fresh.transactionDate;
                m.updatedAt = now;
                // The stored conversion may belong to the unit just replaced, so the rewritten
                // movement does not keep it.
                m.unitConversationId.reset();
                m.isSynced = false;
                movements->updateStockTransaction(m);
                written.push_back(std::move(m));
            } else {
                inserted.push_back(fresh);
                if (!allInserted)
                    written.push_back(fresh);
            }
        }
        // The group has fewer lines than before, so its newest stored movements go.
        for (std::size_t i = freshAt.size(); i < stored.size(); ++i)
            removeOne(stored[i]);
    }
    // Groups that no prepared movement names any more go whole. When a document changes from
    // warehouse A to B, the A group is removed here, while the B group was inserted above.
    for (const QString& key : storedOrder) {
        if (newGroups.count(key))
            continue;
        for (const auto& m : storedGroups.at(key))
            removeOne(m);
    }
    if (!removedIds.empty())
        movements->softDeleteByIds(removedIds);
    if (!inserted.empty())
        movements->insertTransactionsBulk(inserted);
    if (allInserted)
        written = std::move(inserted);
    // The per-warehouse stock of every item and warehouse the document touched (the old
    // warehouse included) follows the movements as they now stand.
    std::vector<std::pair<QString, QString>> touched;
    // For an order the list stays empty, yet refreshStockOf still runs and clears the rows held
    // from an earlier document.
    if (moves) {
        std::set<QString> refreshed;
        for (const auto* order : {&newOrder, &storedOrder})
            for (const QString& key : *order) {
                if (!refreshed.insert(key).second)
                    continue;
                const auto fresh = newGroups.find(key);
                // Any movement of the group will do, since they all share item and warehouse. The
                // prepared ones are asked first because a new group has no stored movements.
                const StockTransactionModel& first = fresh != newGroups.end() ? prepared[fresh->second.front()] : storedGroups.at(key).front();
                touched.emplace_back(first.warehouseId, first.itemId);
            }
    }
    refreshStockOf(touched);
    return written;
}

// Gathers the items by warehouse, so that each warehouse takes one refresh call. The result
// replaces m_refreshed, and an empty list simply clears it. It has to run after the movements are
// written, or the recomputed stock would miss them.
void DocumentStock::refreshStockOf(const std::vector<std::pair<QString, QString>>& warehouseItems)
{
    std::vector<QString> warehouses;
    std::map<QString, QStringList> itemsByWarehouse;
    for (const auto& [warehouse, itemId] : warehouseItems) {
        auto [items, added] = itemsByWarehouse.try_emplace(warehouse);
        if (added)
            warehouses.push_back(warehouse);
        items->second << itemId;
    }
    m_refreshed.clear();
    for (const QString& warehouse : warehouses)
        for (auto& [itemId, row] : refreshWarehouseStock(*m_stores.database, itemsByWarehouse[warehouse], warehouse))
            m_refreshed[{warehouse, itemId}] = std::move(row);
}

std::vector<StockTransactionModel> DocumentStock::removeMovements(const StockDocument& doc, const QDateTime& now)
{
    if (doc.id.isEmpty())
        throw std::invalid_argument("A document without id cannot move stock");
    // What applyMovements does with no movement prepared, without matching new ones to stored
    // ones: every stored movement goes, group by group (item and warehouse) in the order the groups
    // first appear, each group's oldest first; the stock of every group follows.
    std::vector<StockTransactionModel> stored = doc.fresh ? std::vector<StockTransactionModel>{} : storedMovements(doc);
    // Numbers the groups by first appearance. Movements of groups A, B, A give groupOf 0, 1, 0 and
    // firsts 0, 1; the sorted order is then 0, 2, 1 when the first A movement is the older one.
    QHash<std::pair<QString, QString>, std::size_t> groupAt;
    std::vector<std::size_t> groupOf;
    groupOf.reserve(stored.size());
    std::vector<std::size_t> firsts; // each group's first movement, in the groups' order
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const std::pair<QString, QString> key{stored[i].itemId, stored[i].warehouseId};
        auto at = groupAt.find(key);
        if (at == groupAt.end()) {
            at = groupAt.insert(key, firsts.size());
            firsts.push_back(i);
        }
        groupOf.push_back(*at);
    }
    std::vector<std::size_t> order(stored.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (groupOf[a] != groupOf[b])
            return groupOf[a] < groupOf[b];
        return stored[a].createdAt < stored[b].createdAt;
    });
    // The stock of the groups' items, in the groups' order.
    std::vector<std::pair<QString, QString>> touched;
    // Has to run before the loop below, which moves the models out of `stored` and leaves their
    // ids empty or unspecified.
    if (movesStock(doc.sale, doc.type))
        for (const std::size_t first : firsts)
            touched.emplace_back(stored[first].warehouseId, stored[first].itemId);
    std::vector<QString> removedIds;
    removedIds.reserve(stored.size());
    std::vector<StockTransactionModel> written;
    written.reserve(stored.size());
    for (const std::size_t i : order) {
        removedIds.push_back(stored[i].id);
        // The model is moved, not copied, so its id had to be taken on the line before.
        StockTransactionModel& m = written.emplace_back(std::move(stored[i]));
        m.deletedAt = now;
        m.isSynced = false;
    }
    if (!removedIds.empty())
        m_stores.movements->softDeleteByIds(removedIds);
    refreshStockOf(touched);
    return written;
}

// Writes one row per picked batch and then moves the batches: a bill takes the quantities out, a
// return puts them back, and an order only keeps its rows. `selections` is keyed by line id, with
// quantities in the line's unit. The batches as they stand afterwards go into m_pickedBatches,
// which is reset first so that it does not show an earlier document's batches.
std::vector<SaleItemBatchModel> DocumentStock::persistSalePicks(const std::map<QString, std::vector<BatchModel>>& selections,
                                                                const std::vector<SaleItemModel>& lines, const QDateTime& now,
                                                                const SaleModel& sale, bool freshSale)
{
    m_pickedBatches.reset();
    if (selections.empty() || !sale.id)
        return {};
    const auto byId = linesById(lines);
    std::vector<SaleItemBatchModel> rows;
    std::vector<BatchModel> moved;
    std::vector<batch_rule::Pick> picks;
    for (const auto& [lineId, batches] : selections) {
        const auto it = byId.find(lineId);
        if (it == byId.end()) {
            loggerDavuveZaz().warning(QStringLiteral("[Sale][batches] no SaleItemModel found for saleItemId=") + lineId);
            continue;
        }
        const SaleItemModel& line = *it->second;
        for (const auto& batch : batches) {
            if (batch.quantity <= 0)
                continue;
            const double base = baseQuantity(line.productId, line.unitId, batch.quantity);
            SaleItemBatchModel row;
            row.saleItemId = lineId;
            row.saleId = *sale.id;
            row.itemId = line.productId;
            // The held item, not a copy of it (found after the conversion: the pointer stands
            // until the next look-up).
            const ItemModel* item = m_items.find(line.productId);
            fillBatchRow(row, line, batch, item, base, now);
            rows.push_back(std::move(row));
            // Kept for the refusal below, with the quantity both as entered and in base units.
            picks.push_back(batch_refusal::pickOf(batch, item, batch.quantity, base));
            // In this copy the quantity means the amount to move, not the stock of the batch.
            BatchModel entry = batch;
            entry.quantity = base;
            moved.push_back(std::move(entry));
        }
    }
    if (rows.empty())
        return {};
    m_stores.salePicks->insertSaleItemBatches(rows, freshSale);
    BatchRepository* batchesRepo = m_stores.batches.get();
    if (sale.type == DocumentType::bill) {
        std::vector<BatchModel> after;
        // A false answer means the quantities could not all be taken. The pick rows are already
        // inserted by then, so the throw relies on the caller's transaction to roll them back.
        if (!batchesRepo->reduceBatchQuantities(moved, &after))
            throw batch_refusal::shortOf(picks, *batchesRepo);
        m_pickedBatches = std::move(after);
    } else if (sale.type == DocumentType::returnNote) {
        // All batches are looked up before the first is increased, so a missing one is refused
        // before any quantity has moved.
        for (const auto& entry : moved) {
            if (!batchesRepo->getById(entry.id))
                throw DocumentWriteRefused("batchGoneRefused", {entry.batchNumber});
        }
        m_pickedBatches = batchesRepo->increaseBatchQuantities(moved);
    }
    return rows;
}

// `type` must be the one the picks were saved under, not one the document is being changed to:
// undoing a bill gives the quantities back, undoing a return takes them out, and an order moves
// nothing. Without stored picks nothing is written and m_undoneBatches stays empty.
std::vector<SaleItemBatchModel> DocumentStock::undoSalePicks(const QString& saleId, DocumentType type)
{
    m_undoneBatches.reset();
    SaleItemBatchRepository* picks = m_stores.salePicks.get();
    const auto stored = picks->getBatchesForSale(saleId);
    if (stored.empty())
        return {};
    // The exact mirror of what the picks did, whatever the batch holds now.
    return undoBatchRows(*m_stores.batches, stored, type == DocumentType::bill ? 1.0 : type == DocumentType::returnNote ? -1.0 : 0.0,
                         [&] { picks->softDeleteBatchesForSale(saleId); }, m_undoneBatches);
}

// The purchase counterpart of persistSalePicks with the directions turned: a bill brings
// quantities in and a return takes them out. Here a batch is skipped for a blank number, not for a
// quantity of zero. `liveBatches`, when given, names the batches already stored and spares the
// query for them.
std::vector<PurchaseItemBatchModel> DocumentStock::persistPurchaseRows(const std::map<QString, std::vector<BatchModel>>& selections,
                                                                       const std::vector<PurchaseItemModel>& lines, const QDateTime& now,
                                                                       const PurchaseModel& purchase,
                                                                       const std::set<QString>* liveBatches, bool freshPurchase)
{
    m_pickedBatches.reset();
    if (selections.empty() || !purchase.id)
        return {};
    const auto byId = linesById(lines);
    std::vector<PurchaseItemBatchModel> rows;
    std::vector<BatchModel> moved;
    std::vector<batch_rule::Pick> picks;
    for (const auto& [lineId, batches] : selections) {
        const auto it = byId.find(lineId);
        if (it == byId.end())
            continue;
        const PurchaseItemModel& line = *it->second;
        for (const auto& batch : batches) {
            if (batch.batchNumber.trimmed().isEmpty())
                continue;
            // The batch's own item wins over the line's product. The conversion, the row and the
            // batch move below all use this one id, so they cannot disagree.
            const QString itemId = batch.itemId.isEmpty() ? line.productId : batch.itemId;
            const double base = baseQuantity(itemId, line.unitId, batch.quantity);
            PurchaseItemBatchModel row;
            row.id = batch.id;
            row.purchaseItemId = lineId;
            row.purchaseId = *purchase.id;
            row.itemId = itemId;
            // The held item, not a copy of it (found after the conversion: the pointer stands
            // until the next look-up).
            const ItemModel* item = m_items.find(itemId);
            fillBatchRow(row, line, batch, item, base, now);
            row.batchManufacturingDate = batch.manufacturingDate;
            row.batchNotes = batch.notes;
            rows.push_back(row);
            picks.push_back(batch_refusal::pickOf(batch, item, batch.quantity, base));
            // The row keeps the purchase's view of the batch, while this copy is what the batch
            // table receives, so it needs the resolved item and the base quantity.
            BatchModel entry = batch;
            entry.itemId = itemId;
            entry.quantity = base;
            moved.push_back(entry);
        }
    }
    if (rows.empty())
        return {};
    m_stores.purchaseRows->insertPurchaseItemBatches(rows, freshPurchase);
    BatchRepository* batchesRepo = m_stores.batches.get();
    // A bill does not fill m_pickedBatches; on the purchase side only a return does.
    if (purchase.type == DocumentType::bill) {
        // The batches stored already are moved by their rows; a batch this bill brings in is
        // written once with what its rows bring (added to nothing, in their order), instead of
        // written empty, read back and moved.
        std::set<QString> stored;
        if (liveBatches) {
            stored = *liveBatches;
        } else {
            std::vector<QString> ids;
            for (const auto& entry : moved)
                ids.push_back(entry.id);
            for (const BatchModel& b : batchesRepo->getByIds(ids))
                stored.insert(b.id);
        }
        std::vector<BatchModel> existing;
        std::vector<BatchModel> created;
        // Despite the name this is no time: it gives the position of a batch in `created` by its
        // id.
        std::map<QString, std::size_t> createdAt;
        for (const auto& entry : moved) {
            if (stored.count(entry.id)) {
                existing.push_back(entry);
                continue;
            }
            // A row without a batch id names no batch to move: its batch is written empty.
            if (!entry.id.isEmpty())
                if (const auto earlier = createdAt.find(entry.id); earlier != createdAt.end()) {
                    // A further row of a batch already being created adds to it. Rows of 5 and 3
                    // for one new batch insert a single batch of 8; had the batch been stored
                    // already, both rows would go to `existing` and raise it by 8.
                    created[earlier->second].quantity += entry.quantity;
                    continue;
                }
            BatchModel fresh = entry;
            fresh.quantity = entry.id.isEmpty() ? 0.0 : 0.0 + entry.quantity;
            // The company is the purchase's, whatever the batch carried, while the purchase's
            // warehouse only fills in where the batch names none.
            fresh.companyId = purchase.companyId;
            if (!fresh.warehouseId || fresh.warehouseId->isEmpty())
                fresh.warehouseId = purchase.warehouseId;
            fresh.isSynced = false;
            fresh.createdAt = now;
            fresh.updatedAt = db::localNow();
            fresh.deletedAt.reset();
            if (!entry.id.isEmpty())
                createdAt.emplace(entry.id, created.size());
            created.push_back(std::move(fresh));
        }
        batchesRepo->insertAll(created);
        if (!existing.empty())
            batchesRepo->increaseBatchQuantities(existing);
    } else if (purchase.type == DocumentType::returnNote) {
        // A return takes goods out, so it can fall short just as a sale bill can, and it is
        // refused in the same way after its rows were inserted.
        std::vector<BatchModel> after;
        if (!batchesRepo->reduceBatchQuantities(moved, &after))
            throw batch_refusal::shortOf(picks, *batchesRepo);
        m_pickedBatches = std::move(after);
    }
    return rows;
}

// The signs are the reverse of undoSalePicks: undoing a bill that brought in 10 takes 10 out of
// the batch, and undoing a return puts the quantity back. As there, `type` is the one the rows
// were saved under.
std::vector<PurchaseItemBatchModel> DocumentStock::undoPurchaseRows(const QString& purchaseId, DocumentType type)
{
    m_undoneBatches.reset();
    PurchaseItemBatchRepository* repo = m_stores.purchaseRows.get();
    const auto stored = repo->getBatchesForPurchase(purchaseId);
    if (stored.empty())
        return {};
    return undoBatchRows(*m_stores.batches, stored, type == DocumentType::bill ? -1.0 : type == DocumentType::returnNote ? 1.0 : 0.0,
                         [&] { repo->softDeleteBatchesForPurchase(purchaseId); }, m_undoneBatches);
}

// Answers one entry per known item in the order asked, leaving unknown items out.
// "quantity_change" carries the available quantity of the stock row, not a difference. An item
// without a row in this warehouse gets null for both its id and its quantity.
nlohmann::ordered_json DocumentStock::warehouseItemUpdates(const std::vector<QString>& itemIds, const QString& warehouseId)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    out.get_ref<nlohmann::ordered_json::array_t&>().reserve(itemIds.size());
    WarehousesItemsRepository* stock = m_stores.warehouseStock.get();
    // Qt's ISO text of the local time with milliseconds, written without its formatter.
    const std::string now = json_rules::isoUtf8(QDateTime::currentDateTime());
    const std::string warehouse = warehouseId.toStdString();
    for (const QString& itemId : itemIds) {
        if (!m_items.find(itemId))
            continue;
        // A row from the last refresh is used as it stands, even when it says that there is no
        // stock row. Only pairs that refresh did not cover are read from the database.
        const auto known = m_refreshed.find({warehouseId, itemId});
        std::optional<WarehousesItemsModel> read;
        if (known == m_refreshed.end())
            read = stock->getWarehouseItem(itemId, warehouseId);
        const std::optional<WarehousesItemsModel>& row = known != m_refreshed.end() ? known->second : read;
        // The five members in their order, put in place in room made for them.
        nlohmann::ordered_json m = nlohmann::ordered_json::object();
        // Appends straight to the container beneath the ordered object, which skips the key search
        // a normal insert makes. Nothing checks for repeated keys here, so the names added below
        // must stay distinct.
        auto& members = static_cast<nlohmann::ordered_json::object_t::Container&>(m.get_ref<nlohmann::ordered_json::object_t&>());
        members.reserve(5);
        members.emplace_back("id", row ? nlohmann::ordered_json(row->id.toStdString()) : nlohmann::ordered_json(nullptr));
        members.emplace_back("item_id", itemId.toStdString());
        members.emplace_back("warehouse_id", warehouse);
        members.emplace_back("quantity_change", row ? nlohmann::ordered_json(row->availableQuantity) : nlohmann::ordered_json(nullptr));
        members.emplace_back("updated_at", now);
        out.push_back(std::move(m));
    }
    return out;
}
