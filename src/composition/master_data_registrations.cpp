/*
 * Registers the master-data repositories as lazy singletons and tells the sync layer how to store,
 * send and settle their records. Received records become models and are upserted, and many
 * handlers first drop a record whose local copy still has an unsent change. Pushes report back
 * through callbacks that mark the row synced, and conflicts write the server's copy or read the
 * local one. Handlers look up their repositories when they run, so they may be registered before
 * any repository exists. Stock rows and movements additionally share a set of item and warehouse
 * pairs whose quantities are recomputed after a list is stored.
 */
#include "composition/master_data_registrations.h"
#include "composition/item_import_registrations.h"
#include "utils/bounded_json.h"
#include "utils/bounded_json_wire.h"
#include "api/api_client.h"
#include "sync/record_sync_payloads.h"

#include "db/app_database.h"
#include "repositories/batch_repository.h"
#include "repositories/category_repository.h"
#include "repositories/item_repository.h"
#include "repositories/item_wholesale_price_repository.h"
#include "repositories/party_address_repository.h"
#include "repositories/party_group_repository.h"
#include "repositories/party_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/stock_internal_transfer_item_repository.h"
#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/sync_marks.h"
#include "db/sync_queue_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "repositories/template_settings_repository.h"
#include "repositories/thermal_printer_settings_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "composition/service_locator.h"
#include "sync/sync_helper.h"
#include "sync/sync_registry.h"
#include "platform/logger/logger.h"

#include <QStringList>

#include <set>
#include <utility>

namespace {

// Covers the repositories whose constructor takes just the database. The factory runs at the first
// get, so AppDatabase has to be registered by then, not yet when this is called. The repository is
// handed a reference and does not own the database through it.
template <typename R>
void registerRepository(ServiceLocator& locator)
{
    locator.registerLazySingleton<R>([] { return std::make_shared<R>(*getIt().get<AppDatabase>()); });
}

// Looks the repository up anew on each call. The handlers below sit in process-wide registries,
// and this way they hold no repository pointer between runs and start none while being registered.
template <typename R>
std::shared_ptr<R> dataRepo()
{
    return getIt().get<R>();
}

// A stored row of `table` with `id` that holds a change not yet sent (not synced, or a body of
// `queueType` waiting in the queue): the pull keeps it and lets the queue deliver it. `table` is
// one of the fixed names below, never outside input.
bool hasUnsentLocalChange(const QString& table, const QString& id, const QString& queueType = QString())
{
    // A record without an id cannot match a stored row, so it counts as having no local change and
    // the caller goes on to its upsert.
    if (id.isEmpty())
        return false;
    // The queue is asked before the row's mark, because a waiting body is reason enough to keep
    // the local copy. Without a `queueType` this step is skipped and the mark alone decides.
    // Example: unit "u1" with a synced row but a queued "unit" body gives true here, and the row
    // is not read.
    if (!queueType.isEmpty() && getIt().get<SyncQueueRepository>()->hasUnsentChanges(queueType, id))
        return true;
    return sync_marks::rowIsUnsynced(*getIt().get<AppDatabase>(), table, id);
}

// Copies the server's product_id into item_id, the name the local models read. The record is taken
// by value, so the received JSON stays as it was. A product_id that is present wins over an
// item_id already there: {"product_id":"p7","item_id":"x"} comes out with item_id "p7". A null or
// absent product_id changes nothing.
SyncJson withItemId(SyncJson record)
{
    if (record.is_object() && record.contains("product_id") && !record["product_id"].is_null())
        record["item_id"] = record["product_id"];
    return record;
}

// Gives an id as text whether the server sent a string or a number: "a1" stays a1, and the number
// 42 becomes "42" through dump(). A missing or null field gives an empty string. The contains()
// check must come first, since reading an absent key of a const JSON object with [] is not
// allowed.
QString textId(const SyncJson& record, const char* key = "id")
{
    if (!record.is_object() || !record.contains(key) || record[key].is_null())
        return {};
    const auto& v = record[key];
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

// The result goes straight into applySyncSuccess, which accepts "no version". A record without a
// version field is therefore passed on as nullopt and not as 0, which would read as a real
// version.
std::optional<qint64> versionOf(const SyncJson& data)
{
    if (!data.is_object() || !data.contains("version"))
        return std::nullopt;
    return wire_json::wholeNumber(data["version"]);
}

// Turns the server's list of key and value pairs into one settings object and stores it under the
// entry's type. An entry without a settings list, an element without a key or an entry without a
// type throws before anything is written, so no half-read template reaches the repository.
void storeTemplateSettingsEntry(const SyncJson& entry)
{
    if (!entry.contains("settings") || !entry["settings"].is_array())
        throw std::runtime_error("settings entry without settings list");
    SyncJson map = SyncJson::object();
    for (const auto& element : entry["settings"]) {
        const std::string key = element.at("key").get<std::string>();
        SyncJson value = element.contains("value") ? element["value"] : SyncJson();
        // A value may arrive as JSON text inside a string. Text that parses is stored decoded, so
        // the string {"a":1} becomes an object, while text that does not parse, such as hello,
        // stays a string.
        if (value.is_string()) {
            const std::string text = value.get<std::string>();
            if (auto decoded = bounded_json::parse(text.data(), text.size()))
                value = *decoded;
        }
        // Assignment by key means that the later of two elements with the same key wins. An
        // element without a value is stored as null.
        map[key] = value;
    }
    // The table configuration can also stand beside the list instead of in it. That copy is a
    // fallback: it is used when the list brought no item_table_config or a null one, and never
    // replaces a real value from the list. It may be JSON text or an object; text that does not
    // parse leaves the map as it was.
    if ((!map.contains("item_table_config") || map["item_table_config"].is_null()) && entry.contains("item_table_config")
        && !entry["item_table_config"].is_null()) {
        const auto& config = entry["item_table_config"];
        if (config.is_string()) {
            const std::string text = config.get<std::string>();
            if (auto decoded = bounded_json::parse(text.data(), text.size()))
                map["item_table_config"] = *decoded;
        } else if (config.is_object()) {
            map["item_table_config"] = config;
        }
    }
    TemplateSettingsSyncValues v;
    v.id = textId(entry);
    v.companyId = textId(entry, "company_id");
    v.type = codeOf<TemplateType>(entry.at("type").get<qint64>());
    v.settings = map;
    v.createdAt = json_rules::requiredDateTime(entry, "created_at");
    v.updatedAt = json_rules::optDateTime(entry, "updated_at");
    v.deletedAt = json_rules::optDateTime(entry, "deleted_at");
    dataRepo<TemplateSettingsRepository>()->upsertFromSync(v);
    loggerDavuveZaz().info(QStringLiteral("Template setting synced: ") + v.id);
}

// A received stock row is the server's copy: it lags behind changes the server has not yet
// heard of (a bill saved here and still queued), so a pair whose movements are known here keeps
// the quantity they add up to. Received movements move the rows of their items and warehouses
// once their list is stored (pairs left over from a pull that stopped are done with the next).
// A pair whose server row did not come (refused for its id) gets a row of its own from its
// movements; the next pull that brings the server's row gives it the server's id.
std::set<std::pair<QString, QString>>& pulledStockPairs()
{
    // One set for the whole process, so pairs left by an interrupted pull are still there for the
    // next one. As a set it holds each pair once: fifty movements of one item in one warehouse
    // cost a single recomputation. It has no lock of its own, so filling and draining must happen
    // on the same thread.
    static std::set<std::pair<QString, QString>> pairs;
    return pairs;
}

// A movement whose own body, or the body of its document, transfer or item, still waits in the
// queue: the local copy is newer and the queue delivers it.
bool movementHasUnsentChange(const StockTransactionModel& m)
{
    auto queue = getIt().get<SyncQueueRepository>();
    // Document ids are optional, and an empty one is treated like an absent one, so the queue is
    // not searched for a blank id.
    auto has = [](const std::optional<QString>& id) { return id && !id->isEmpty(); };
    // One match is enough, and the checks stop at the first. Sales and purchases are also looked
    // up under their delete types, because a waiting deletion is a local change too. Opening stock
    // travels with its item: a movement of type opening_stock for item "i3" is held back while an
    // "item" body for "i3" waits, whereas another type of movement for "i3" is not held back by
    // that body.
    return queue->hasUnsentChanges(QStringLiteral("stock_transaction"), m.id)
        || (has(m.saleId) && queue->hasUnsentChanges(QStringList{QStringLiteral("sale_order"), QStringLiteral("sale_order_delete")}, *m.saleId))
        || (has(m.purchaseId)
            && queue->hasUnsentChanges(QStringList{QStringLiteral("purchase_order"), QStringLiteral("purchase_order_delete")}, *m.purchaseId))
        || (has(m.stockInternalTransferId) && queue->hasUnsentChanges(QStringLiteral("stock_internal_transfer"), *m.stockInternalTransferId))
        || (m.transactionType == QLatin1String("opening_stock") && queue->hasUnsentChanges(QStringLiteral("item"), m.itemId));
}

// Empties the shared set, recomputing one pair at a time. It runs after the stock row list and
// again after the movement list; with an empty set it does nothing.
void refreshPulledStock()
{
    auto& pairs = pulledStockPairs();
    auto stock = dataRepo<WarehousesItemsRepository>();
    while (!pairs.empty()) {
        // A copy, not a reference, since the element is erased below. Erasing comes after the
        // recomputation, so if that throws, the pair stays in the set and is tried again on a
        // later run.
        const auto pair = *pairs.begin();
        stock->refreshFromMovements(pair.first, pair.second);
        pairs.erase(pairs.begin());
    }
}

// Registers one handler for each list of a company pull. The numbers rise from records that are
// referred to towards those that refer to them: units (1) before unit conversations (4), items (5)
// before their prices (6) and stock (7, 8), party groups (10) before parties (11). A new list
// needs a number after the lists it depends on. The typical handler builds the model, marks it
// synced, checks for an unsent local change and upserts.
void addPullLists()
{
    auto& pulls = CompanyPullRegistry::instance();
    pulls.add({QStringLiteral("unitUpdated"), 1, false, false, [](const SyncJson& r) {
                   auto m = UnitModel::fromJson(r);
                   // The record comes from the server, so it is marked synced before it is stored.
                   // Without the mark, hasUnsentLocalChange would take the stored row for a local
                   // edit at the next pull and refuse every later update of it.
                   m.isSynced = true;
                   if (!hasUnsentLocalChange(QStringLiteral("units"), m.id.value_or(QString()), QStringLiteral("unit")))
                       dataRepo<UnitRepository>()->upsertUnit(m);
               }});
    pulls.add({QStringLiteral("categoryUpdated"), 2, false, false, [](const SyncJson& r) {
                   auto m = CategoryModel::fromJson(r);
                   m.isSynced = true;
                   if (!hasUnsentLocalChange(QStringLiteral("categories"), m.id.value_or(QString()), QStringLiteral("category")))
                       dataRepo<CategoryRepository>()->upsertCategory(m);
               }});
    pulls.add({QStringLiteral("warehouseUpdated"), 3, false, false, [](const SyncJson& r) {
                   auto m = WarehouseModel::fromJson(r);
                   m.isSynced = true;
                   if (!hasUnsentLocalChange(QStringLiteral("warehouses"), m.id, QStringLiteral("warehouse")))
                       dataRepo<WarehouseRepository>()->upsertWarehouse(m);
               }});
    pulls.add({QStringLiteral("unitConversationUpdated"), 4, false, false, [](const SyncJson& r) {
                   auto m = UnitConversationModel::fromJson(r);
                   m.isSynced = true;
                   if (!hasUnsentLocalChange(QStringLiteral("unit_conversations"), m.id, QStringLiteral("unit_conversation")))
                       dataRepo<UnitConversationRepository>()->upsertConversation(m);
               }});
    // Items go by several names: the server's list and endpoint say product, the table is "items",
    // the queue type is "item" and the conflict type is "product". The check needs the table and
    // the queue type, in that order.
    pulls.add({QStringLiteral("productUpdated"), 5, false, false, [](const SyncJson& r) {
                   auto m = ItemModel::fromJson(r);
                   m.isSynced = true;
                   if (!hasUnsentLocalChange(QStringLiteral("items"), m.id, QStringLiteral("item")))
                       dataRepo<ItemRepository>()->upsertItem(m);
               }});
    pulls.add({QStringLiteral("wholesaleUpdated"), 6, false, false, [](const SyncJson& r) {
                   auto m = ItemWholesalePriceModel::fromJson(withItemId(r));
                   m.isSynced = true;
                   // No queue type is passed, as addSyncTypes registers none for wholesale prices.
                   // The row's own sync mark is the only sign of a local change here.
                   if (!hasUnsentLocalChange(QStringLiteral("item_wholesale_prices"), m.id))
                       dataRepo<ItemWholesalePriceRepository>()->upsert(m);
               }});
    // Stock rows and movements are stored not synced by their upserts, so their sync flag cannot
    // tell a local change: only a queued body keeps a movement.
    pulls.add({QStringLiteral("warehouseItemUpdated"), 7, false, false,
               [](const SyncJson& r) {
                   auto m = WarehousesItemsModel::fromJson(withItemId(r));
                   m.isSynced = true;
                   auto stock = dataRepo<WarehousesItemsRepository>();
                   // The server's row is taken first and the quantity is then worked out again
                   // from the movements stored here. Example: the server says 10, but a sale of 3
                   // made here has not reached it; the local movements add up to 7, and the row
                   // ends at 7. In the reverse order the server's 10 would be left standing.
                   stock->takeServerRow(m);
                   stock->refreshFromMovements(m.itemId, m.warehouseId, true);
               },
               refreshPulledStock});
    pulls.add({QStringLiteral("stockUpdated"), 8, false, false,
               [](const SyncJson& r) {
                   auto m = StockTransactionModel::fromJson(withItemId(r));
                   m.isSynced = true;
                   // Leaves before the pair set is touched: a movement that is kept as it was
                   // gives no reason to recompute its stock.
                   if (movementHasUnsentChange(m))
                       return;
                   auto movements = dataRepo<StockTransactionRepository>();
                   // The stored movement's pair is noted before the upsert overwrites it, because
                   // the server may have moved it to another item or warehouse. If it was at (i1,
                   // w1) and now arrives as (i1, w2), both pairs are recomputed; otherwise w1
                   // would go on counting it. For a movement not yet known, just the new pair is
                   // added.
                   if (const auto stored = movements->getStockTransactionById(m.id))
                       pulledStockPairs().insert({stored->itemId, stored->warehouseId});
                   movements->upsertStockTransaction(m);
                   // A movement removed on another device stops counting here too.
                   if (m.deletedAt)
                       movements->applyServerDeletion(m.id, *m.deletedAt);
                   // Added for deleted movements as well, since their stock has to be recomputed
                   // without them. The recomputation waits until the whole list is stored, when
                   // all movements of the pair are in.
                   pulledStockPairs().insert({m.itemId, m.warehouseId});
               },
               refreshPulledStock});
    pulls.add({QStringLiteral("batchesUpdated"), 9, false, false, [](const SyncJson& r) {
                   auto m = BatchModel::fromJson(r);
                   m.isSynced = true;
                   // Every change of a batch here travels in a body (a document's, an item's, a
                   // deletion's): only a waiting body keeps the local figure. Its sync mark tells
                   // nothing (a document's body carries it without marking it).
                   if (!SyncHelper::hasUnsentChanges(QStringLiteral("batch_delete"), m.id) && !SyncHelper::batchInQueuedBody(m.id))
                       dataRepo<BatchRepository>()->upsert(m);
               }});
    pulls.add({QStringLiteral("partyGroupUpdated"), 10, false, false, [](const SyncJson& r) {
                   auto m = PartyGroupModel::fromJson(r);
                   m.isSynced = true;
                   if (!hasUnsentLocalChange(QStringLiteral("party_groups"), m.id.value_or(QString()), QStringLiteral("party_group")))
                       dataRepo<PartyGroupRepository>()->upsert(m);
               }});
    pulls.add({QStringLiteral("partyUpdated"), 11, false, false, [](const SyncJson& r) {
                   auto m = PartyModel::fromJson(r);
                   m.isSynced = true;
                   // One check covers the party and its addresses, because the party push carries
                   // both. When the party has an unsent change, the received addresses are left
                   // aside too, and the queue delivers the local set.
                   if (hasUnsentLocalChange(QStringLiteral("parties"), m.id.value_or(QString()), QStringLiteral("party")))
                       return;
                   dataRepo<PartyRepository>()->upsert(m);
                   // An absent or null list means that nothing was said about addresses. An empty
                   // list also writes nothing: the handler adds and updates addresses but does not
                   // remove those missing from the list.
                   if (!r.contains("addresses") || r["addresses"].is_null())
                       return;
                   for (const auto& a : r["addresses"]) {
                       auto address = PartyAddressModel::fromJson(a);
                       address.isSynced = true;
                       dataRepo<PartyAddressRepository>()->upsert(address);
                   }
               }});
    pulls.add({QStringLiteral("prefixUpdated"), 17, false, false, [](const SyncJson& r) {
                   auto m = PrefixSettingsModel::fromJson(r);
                   m.isSynced = true;
                   if (!hasUnsentLocalChange(QStringLiteral("prefix_settings"), m.id.value_or(QString()), QStringLiteral("prefix_settings")))
                       dataRepo<PrefixSettingsRepository>()->upsertPrefixSettings(m);
               }});
    pulls.add({QStringLiteral("stockInternalUpdated"), 20, false, false, [](const SyncJson& r) {
                   auto m = StockInternalTransferModel::fromJson(r);
                   m.isSynced = true;
                   // The header's unsent change also holds back its lines, so a transfer edited
                   // here is not mixed with lines from the server.
                   if (hasUnsentLocalChange(QStringLiteral("stock_internal_transfer"), m.id, QStringLiteral("stock_internal_transfer")))
                       return;
                   dataRepo<StockInternalTransferRepository>()->upsert(m);
                   if (!r.contains("transfer_items") || r["transfer_items"].is_null())
                       return;
                   // Each line is copied, because item_id may be written into it below while the
                   // received record is const.
                   for (SyncJson line : r["transfer_items"]) {
                       const auto present = [&](const char* k) { return line.contains(k) && !line[k].is_null(); };
                       // A line lacking one of these ids cannot be tied to its transfer or item.
                       // It is logged and skipped on its own; the header and the other lines are
                       // still stored.
                       if (!present("id") || !present("stock_internal_transfer_id") || !present("product_id")) {
                           loggerDavuveZaz().debug(QStringLiteral("Skipping transfer item with null required fields: ")
                                                   + QString::fromStdString(line.dump()));
                           continue;
                       }
                       // An item_id that was sent is kept here, and product_id fills in for an
                       // absent or null one. withItemId differs: there product_id replaces
                       // item_id.
                       if (!present("item_id"))
                           line["item_id"] = line["product_id"];
                       auto item = StockInternalTransferItemModel::fromJson(line);
                       item.isSynced = true;
                       dataRepo<StockInternalTransferItemRepository>()->upsert(item);
                   }
               }});
    pulls.add({QStringLiteral("settingsUpdated"), 21, true, false, [](const SyncJson& entry) { storeTemplateSettingsEntry(entry); }});
}

// Tax rates have order 1 and tax groups order 2, since a group lists the ids of its rates. These
// handlers store what they receive without looking for an unsent change; addSyncTypes registers no
// push for either kind.
void addReferenceLists()
{
    auto& reference = ReferencePullRegistry::instance();
    PullListHandler rates;
    rates.key = QStringLiteral("taxRates");
    rates.order = 1;
    rates.store = [](const SyncJson& r) {
        auto m = TaxRateModel::fromJson(r);
        m.isSynced = true;
        dataRepo<TaxRateRepository>()->upsert(m);
    };
    reference.add(rates);
    PullListHandler groups;
    groups.key = QStringLiteral("taxGroups");
    groups.order = 2;
    groups.store = [](const SyncJson& received) {
        SyncJson r = received;
        // Some servers send the component ids as the JSON text of a list.
        if (r.contains("tax_rates") && r["tax_rates"].is_string()) {
            const std::string text = r["tax_rates"].get<std::string>();
            // Text that cannot be parsed, or that is not a list, ends as an empty list, so the
            // group is still stored but without rates from this field. Number ids are turned into
            // text: the string ["3", 4] becomes the list "3", "4".
            const SyncJson decoded = bounded_json::parse(text.data(), text.size()).value_or(SyncJson());
            SyncJson ids = SyncJson::array();
            if (decoded.is_array())
                for (const auto& e : decoded)
                    ids.push_back(e.is_string() ? e.get<std::string>() : e.dump());
            r["tax_rates"] = ids;
        }
        auto m = TaxGroupModel::fromJson(r);
        m.isSynced = true;
        dataRepo<TaxGroupRepository>()->upsert(m);
    };
    reference.add(groups);
}

// Describes for each kind of queued body where it is sent and what to do once the server has
// accepted it. The names given to types.add are also the queue types that the pull handlers ask
// about, so a name changed on one side alone lets a pull overwrite an unsent change. Each
// conflictType must equal a name registered in addConflictHandlers, where the same conflict is
// settled.
void addSyncTypes()
{
    auto& types = SyncTypeRegistry::instance();
    {
        SyncConfig c;
        c.endpoint = QStringLiteral("/units/sync");
        c.idPath = QStringLiteral("unit.id");
        // Marking the row synced is what lets later pulls update it again, since
        // hasUnsentLocalChange keeps any row that is still unsynced.
        c.onSynced = [](const QString& id) { dataRepo<UnitRepository>()->markUnitSynced(id); };
        c.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { dataRepo<UnitRepository>()->applySyncSuccess(id, v); };
        c.conflictType = QStringLiteral("unit");
        c.setConflictState = [](const QString& id, bool f) { dataRepo<UnitRepository>()->setConflictState(id, f); };
        types.add(QStringLiteral("unit"), c);
    }
    {
        // Conversions carry no version and no conflict handling: a successful push just marks the
        // row synced.
        SyncConfig c;
        c.endpoint = QStringLiteral("/unit-conversations/sync");
        c.idPath = QStringLiteral("unit_conversation.id");
        c.onSynced = [](const QString& id) { dataRepo<UnitConversationRepository>()->markConversationSynced(id); };
        types.add(QStringLiteral("unit_conversation"), c);
    }
    {
        SyncConfig c;
        c.endpoint = QStringLiteral("/categories/sync");
        c.idPath = QStringLiteral("category.id");
        c.onSynced = [](const QString& id) { dataRepo<CategoryRepository>()->markCategorySynced(id); };
        c.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { dataRepo<CategoryRepository>()->applySyncSuccess(id, v); };
        c.conflictType = QStringLiteral("category");
        c.setConflictState = [](const QString& id, bool f) { dataRepo<CategoryRepository>()->setConflictState(id, f); };
        types.add(QStringLiteral("category"), c);
    }
    {
        SyncConfig c;
        c.endpoint = QStringLiteral("/warehouses/sync");
        c.idPath = QStringLiteral("warehouse.id");
        c.onSynced = [](const QString& id) { dataRepo<WarehouseRepository>()->markWarehouseSynced(id); };
        c.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { dataRepo<WarehouseRepository>()->applySyncSuccess(id, v); };
        c.conflictType = QStringLiteral("warehouse");
        c.setConflictState = [](const QString& id, bool f) { dataRepo<WarehouseRepository>()->setConflictState(id, f); };
        types.add(QStringLiteral("warehouse"), c);
    }
    {
        SyncConfig c;
        c.endpoint = QStringLiteral("/products/sync");
        c.idPath = QStringLiteral("item.id");
        c.onSynced = [](const QString& id) { dataRepo<ItemRepository>()->markItemSynced(id); };
        c.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { dataRepo<ItemRepository>()->applySyncSuccess(id, v); };
        // The conflict type differs from the queue type "item" registered below. It has to stay
        // "product", the name under which addConflictHandlers registers the item's handler.
        c.conflictType = QStringLiteral("product");
        c.setConflictState = [](const QString& id, bool f) { dataRepo<ItemRepository>()->setConflictState(id, f); };
        types.add(QStringLiteral("item"), c);
    }
    {
        SyncConfig c;
        c.endpoint = QStringLiteral("/products/sync-delete");
        c.idPath = QStringLiteral("id");
        c.onSynced = [](const QString& id) { dataRepo<ItemRepository>()->markItemSynced(id); };
        // A deletion is a version of its own: the device holds it at the server's.
        c.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { dataRepo<ItemRepository>()->applySyncSuccess(id, v); };
        types.add(QStringLiteral("item_delete"), c);
    }
    {
        SyncConfig c;
        c.endpoint = QStringLiteral("/stock-transaction/sync");
        c.idPath = QStringLiteral("stock_transaction.id");
        c.onSynced = [](const QString& id) { dataRepo<StockTransactionRepository>()->markStockTransactionAsSynced(id); };
        types.add(QStringLiteral("stock_transaction"), c);
    }
    {
        // Deletions are the one batch change with a body of its own. Other batch changes travel
        // inside the bodies of documents or items, which is why the batch pull handler looks into
        // those bodies as well as for this type.
        SyncConfig c;
        c.endpoint = QStringLiteral("/batches/sync-delete");
        c.idPath = QStringLiteral("id");
        c.onSynced = [](const QString& id) { dataRepo<BatchRepository>()->markBatchSynced(id); };
        types.add(QStringLiteral("batch_delete"), c);
    }
    {
        SyncConfig c;
        c.endpoint = QStringLiteral("/party-groups/sync");
        c.idPath = QStringLiteral("group.id|id");
        c.wrapKey = QStringLiteral("group");
        c.onSynced = [](const QString& id) { dataRepo<PartyGroupRepository>()->markSynced(id); };
        c.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { dataRepo<PartyGroupRepository>()->applySyncSuccess(id, v); };
        c.conflictType = QStringLiteral("party_group");
        c.setConflictState = [](const QString& id, bool f) { dataRepo<PartyGroupRepository>()->setConflictState(id, f); };
        types.add(QStringLiteral("party_group"), c);
    }
    {
        SyncConfig c;
        c.endpoint = QStringLiteral("/parties/sync");
        c.idPath = QStringLiteral("party.id|id");
        c.wrapKey = QStringLiteral("party");
        c.onSynced = [](const QString& id) { dataRepo<PartyRepository>()->markSynced(id); };
        c.applySyncSuccess = [](const QString& id, std::optional<qint64> v) { dataRepo<PartyRepository>()->applySyncSuccess(id, v); };
        c.conflictType = QStringLiteral("party");
        c.setConflictState = [](const QString& id, bool f) { dataRepo<PartyRepository>()->setConflictState(id, f); };
        types.add(QStringLiteral("party"), c);
    }
    // Saving and deleting a transfer differ in the endpoint alone, picked by the end of the type
    // name: "stock_internal_transfer_delete" goes to the sync-delete address. Both finish by
    // marking the same transfer synced.
    for (const QString& type : {QStringLiteral("stock_internal_transfer"), QStringLiteral("stock_internal_transfer_delete")}) {
        SyncConfig c;
        c.endpoint = type.endsWith(QLatin1String("_delete")) ? QStringLiteral("/stock-internal-transfers/sync-delete")
                                                             : QStringLiteral("/stock-internal-transfers/sync");
        c.idPath = QStringLiteral("id");
        c.onSynced = [](const QString& id) { dataRepo<StockInternalTransferRepository>()->markTransferSynced(id); };
        types.add(type, c);
    }
    {
        SyncConfig c;
        c.endpoint = QStringLiteral("/prefix-settings/sync");
        c.idPath = QStringLiteral("prefix_settings.id");
        c.onSynced = [](const QString& id) { dataRepo<PrefixSettingsRepository>()->markPrefixSettingsSynced(id); };
        types.add(QStringLiteral("prefix_settings"), c);
    }
    {
        SyncConfig c;
        c.endpoint = QStringLiteral("/settings/sync");
        c.idPath = QStringLiteral("type");
        // Settings are identified by their template type and not by a row id, so the callback
        // receives the type number as text: "2" is read as 2 and turned into the TemplateType with
        // that code. QString::toInt gives 0 for text that is not a number.
        c.onSynced = [](const QString& type) { dataRepo<TemplateSettingsRepository>()->markSettingsSynced(codeOf<TemplateType>(type.toInt())); };
        types.add(QStringLiteral("settings"), c);
    }
}

// The device's copy of a record for "keep mine": its JSON as the sync body carries it.
template <typename Read>
std::function<std::optional<SyncJson>(const QString&)> currentOf(Read read)
{
    // `read` is captured by value, because the returned function is kept in the conflict registry
    // long after this call has ended.
    return [read](const QString& id) -> std::optional<SyncJson> {
        const auto record = read(id);
        if (!record)
            return std::nullopt;
        SyncJson json = record->toJson();
        // A deleted record counts as no longer there, just like one that is not found, so in both
        // cases there is no local copy to send. A deleted_at that is present but null means not
        // deleted.
        if (json.contains("deleted_at") && !json["deleted_at"].is_null())
            return std::nullopt;
        return json;
    };
}

// A party with its addresses and opening balance, as the party push sends it.
std::optional<SyncJson> currentParty(const QString& id)
{
    // Parties do not go through currentOf: their push body also holds addresses and the opening
    // balance, which the party's own toJson call would not gather from the other two repositories.
    const auto party = dataRepo<PartyRepository>()->getById(id);
    if (!party)
        return std::nullopt;
    auto addresses = dataRepo<PartyAddressRepository>()->getByParty(id, true);
    auto opening = dataRepo<TransactionRepository>()->getOpeningBalanceByParty(id, true);
    return PartyApiRequest::buildPayload(addresses, opening, *party);
}

// Registers for each conflict type how to take the server's copy, how to set or clear the conflict
// mark and how to read the local copy. The type names match the conflictType values in
// addSyncTypes.
void addConflictHandlers()
{
    auto& conflicts = ConflictTypeRegistry::instance();
    conflicts.add({QStringLiteral("unit"),
                   [](const SyncJson& d) {
                       const auto m = UnitModel::fromJson(d);
                       // The upsert comes first, so that the row exists when applySyncSuccess
                       // records the version on it. That is the same call a successful push makes,
                       // which leaves the row at the server's version, for example 7 when the data
                       // holds "version": 7.
                       dataRepo<UnitRepository>()->upsertUnit(m);
                       dataRepo<UnitRepository>()->applySyncSuccess(m.id.value_or(QString()), versionOf(d));
                   },
                   [](const QString& id, bool f) { dataRepo<UnitRepository>()->setConflictState(id, f); },
                   {}, {}, currentOf([](const QString& id) { return dataRepo<UnitRepository>()->getUnitById(id); })});
    conflicts.add({QStringLiteral("category"),
                   [](const SyncJson& d) {
                       const auto m = CategoryModel::fromJson(d);
                       dataRepo<CategoryRepository>()->upsertCategory(m);
                       dataRepo<CategoryRepository>()->applySyncSuccess(m.id.value_or(QString()), versionOf(d));
                   },
                   [](const QString& id, bool f) { dataRepo<CategoryRepository>()->setConflictState(id, f); },
                   {}, {}, currentOf([](const QString& id) { return dataRepo<CategoryRepository>()->getCategoryById(id); })});
    conflicts.add({QStringLiteral("warehouse"),
                   [](const SyncJson& d) {
                       const auto m = WarehouseModel::fromJson(d);
                       dataRepo<WarehouseRepository>()->upsertWarehouse(m);
                       dataRepo<WarehouseRepository>()->applySyncSuccess(m.id, versionOf(d));
                   },
                   [](const QString& id, bool f) { dataRepo<WarehouseRepository>()->setConflictState(id, f); },
                   {}, {}, currentOf([](const QString& id) { return dataRepo<WarehouseRepository>()->getWarehouseById(id); })});
    conflicts.add({QStringLiteral("product"),
                   [](const SyncJson& d) {
                       // The server's copy may come bare or wrapped in "item". Model and version
                       // have to be read from the same object: for
                       // {"item":{"id":"i1","version":4}} the version is 4, while the outer object
                       // would give none.
                       const auto m = ItemModel::fromJson(d.contains("item") ? d["item"] : d);
                       dataRepo<ItemRepository>()->upsertItem(m);
                       dataRepo<ItemRepository>()->applySyncSuccess(m.id, versionOf(d.contains("item") ? d["item"] : d));
                   },
                   [](const QString& id, bool f) { dataRepo<ItemRepository>()->setConflictState(id, f); },
                   {}, {}, currentOf([](const QString& id) { return dataRepo<ItemRepository>()->getSingleItem(id); })});
    conflicts.add({QStringLiteral("party_group"),
                   [](const SyncJson& d) {
                       const auto m = PartyGroupModel::fromJson(d);
                       dataRepo<PartyGroupRepository>()->upsert(m);
                       dataRepo<PartyGroupRepository>()->applySyncSuccess(m.id.value_or(QString()), versionOf(d));
                   },
                   [](const QString& id, bool f) { dataRepo<PartyGroupRepository>()->setConflictState(id, f); },
                   {}, {}, currentOf([](const QString& id) { return dataRepo<PartyGroupRepository>()->getById(id); })});
    conflicts.add({QStringLiteral("party"),
                   [](const SyncJson& d) {
                       const auto m = PartyModel::fromJson(d);
                       dataRepo<PartyRepository>()->upsert(m);
                       dataRepo<PartyRepository>()->applySyncSuccess(m.id.value_or(QString()), versionOf(d));
                   },
                   [](const QString& id, bool f) { dataRepo<PartyRepository>()->setConflictState(id, f); },
                   {}, {}, currentParty});
}

} // namespace

// Each of the four calls fills its own process-wide registry, so their order is free. None of them
// needs a repository yet.
void registerMasterDataSyncTypes()
{
    addSyncTypes();
    addReferenceLists();
    addPullLists();
    addConflictHandlers();
}

// The order of these registrations does not matter, as each factory runs at its first get.
// AppDatabase, SyncQueueRepository and ApiClient are not registered here and must be available
// before the repositories that use them are first requested.
void registerMasterDataServices(ServiceLocator& locator)
{
    registerRepository<PartyRepository>(locator);
    registerRepository<PartyAddressRepository>(locator);
    registerRepository<PartyGroupRepository>(locator);
    // ItemRepository needs more than the database, so it has a factory of its own. Its first get
    // also creates the unit, conversion, tax-group, price and batch repositories if they do not
    // exist yet. Those are handed just the database, so none of them is given a way back to
    // ItemRepository that would make the creation circular.
    locator.registerLazySingleton<ItemRepository>([] {
        return std::make_shared<ItemRepository>(
            *getIt().get<AppDatabase>(),
            ItemRepository::Parts{.units = getIt().get<UnitRepository>(), .conversions = getIt().get<UnitConversationRepository>(),
                                  .taxGroups = getIt().get<TaxGroupRepository>(), .prices = getIt().get<ItemWholesalePriceRepository>(),
                                  .batches = getIt().get<BatchRepository>(), .queue = getIt().get<SyncQueueRepository>(),
                                  .api = getIt().get<ApiClient>()});
    });
    registerRepository<ItemWholesalePriceRepository>(locator);
    registerRepository<UnitRepository>(locator);
    registerRepository<UnitConversationRepository>(locator);
    registerRepository<CategoryRepository>(locator);
    registerRepository<TaxRateRepository>(locator);
    registerRepository<TaxGroupRepository>(locator);
    registerRepository<WarehouseRepository>(locator);
    registerRepository<WarehousesItemsRepository>(locator);
    registerRepository<BatchRepository>(locator);
    registerRepository<StockTransactionRepository>(locator);
    registerRepository<StockInternalTransferRepository>(locator);
    registerRepository<StockInternalTransferItemRepository>(locator);
    registerRepository<PrefixSettingsRepository>(locator);
    registerRepository<TemplateSettingsRepository>(locator);
    registerRepository<ThermalPrinterSettingsRepository>(locator);
    registerMasterDataSyncTypes();
    registerItemImportServices(locator);
}
