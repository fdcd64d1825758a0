// The item holder's writes: a new item, an edited one, a basic item typed in a document, and a
// delete, each in one transaction with its activity log and its sync hand-off.

#include "cubit/item/item_cubit.h"
#include "cubit/holder_support.h"

#include "api/requests/item_sync_payload.h"
#include "db/app_database.h"
#include "repositories/batch_repository.h"
#include "repositories/item_wholesale_price_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "models/stored_codes.h"
#include "services/activity_logger.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"
#include "utils/amounts/amount_text.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

using holder_support::errorText;
using holder_support::stageRecord;

namespace {

// A missing key counts as 0, the same as an untouched cell of a wholesale row. Text that is
// present goes through amounts::parseAmount, so typed amounts are read in one way across the write
// methods.
double number(const std::map<QString, QString>& row, const char* key)
{
    const auto it = row.find(QString::fromLatin1(key));
    if (it == row.end())
        return 0.0;
    return amounts::parseAmount(it->second);
}

// Quantity and worth travel together because the callers derive the unit price as value / total.
// They do so only where total is above 0.
struct Opening {
    double total = 0.0; // opening quantity plus batch quantities
    // The money worth of the whole total, not a price per unit.
    double value = 0.0;
};

// Opening stock is valued at what it cost: a batch at its cost price, the rest (and a batch
// without a cost price) at "As Price Per Unit", else at the purchase price. Never at a selling
// price: that would book the margin as stock value before anything is sold.
Opening openingOf(const ItemForm& form)
{
    // A price per unit that is set wins even when it is 0; the purchase price steps in only when
    // the field is unset.
    const double p = form.pricePerUnit ? *form.pricePerUnit : form.purchasePrice.value_or(0.0);
    double batchQty = 0, batchValue = 0;
    // Each batch is valued on its own, so batches with different costs blend into one value. With
    // p = 5, a batch of 4 at cost 6 and a batch of 2 without a cost give batchQty 6 and batchValue
    // 24 + 10 = 34.
    for (const auto& b : form.batches) {
        batchQty += b.quantity;
        batchValue += b.quantity * b.costPrice.value_or(p);
    }
    const double q = form.openingQuantity.value_or(0.0);
    // Continuing with an opening quantity of 10 at p = 5, the result is total 16 and value 50 + 34
    // = 84, which the callers book at 5.25 per unit.
    return {q + batchQty, q * p + batchValue};
}

// The opening stock after an edit. The item's batches hold more than the opening stock (a
// purchase receives into batches, a sale draws from them), and the form's "Opening Stock" showed
// the opening movement less the batches as stored, so the form's figures count only by what the
// user changed: the opening field against what it showed, the batch rows against the stored
// batches (unchanged when the form saved before reading them). The value keeps the form's
// average cost.
Opening editedOpening(const ItemForm& form, double storedOpening, const std::vector<BatchModel>& storedBatches)
{
    // The sum of the batches as stored before this edit. The caller must therefore read them
    // before it saves the form's batches, or the difference taken below would vanish.
    double stored = 0;
    for (const auto& b : storedBatches)
        stored += b.quantity;
    // openingOf adds the batches into its total, so the typed batch quantity is won back by taking
    // the opening field off again.
    const Opening asTyped = openingOf(form);
    double typedBatches = asTyped.total - form.openingQuantity.value_or(0.0);
    if (!form.batchesLoaded)
        typedBatches = stored;
    // Must follow the same formula as ItemEditForm::loadStored, which fills the field. Opening 10
    // with 4 in batches showed 6; opening 10 with 14 in batches showed 0, not -4.
    const double shown = std::max(0.0, storedOpening - stored);
    // Only differences are added. Stored opening 10, batches 14, so shown is 0: saving untouched
    // gives 10 + 0 + 0 = 10, and typing 3 gives 13. With batches of 4 (shown 6), typing 8 and
    // raising the batches to 5 gives 10 + 2 + 1 = 13.
    const double total = storedOpening + (form.openingQuantity.value_or(0.0) - shown) + (typedBatches - stored);
    // The average needs a typed total above 0. Otherwise the price falls back in the same order as
    // in openingOf, which avoids a division by zero.
    const double price = asTyped.total > 0 ? asTyped.value / asTyped.total
                                           : (form.pricePerUnit ? *form.pricePerUnit : form.purchasePrice.value_or(0.0));
    return {total, total * price};
}

// A service keeps no stock: no opening stock, no batches and so no stock movement.
ItemForm normalised(ItemForm form)
{
    if (form.itemType == ItemType::service) {
        form.openingQuantity.reset();
        form.pricePerUnit.reset();
        form.batches.clear();
        // With this flag off, updateItem skips its batch step, so the cleared list is not taken as
        // a request to delete the stored batches.
        form.batchesLoaded = false;
    }
    return form;
}

// Runs after normalised, so a service is not refused for stock figures that were dropped anyway.
// It reports by throwing, and saveItem and updateItem call it inside their try, which turns the
// message into an ItemSaveError.
void validate(const ItemForm& form)
{
    if (form.name.trimmed().isEmpty())
        throw std::invalid_argument("The item name is required");
    // Unset optional fields count as 0 and pass. The isfinite test is needed beside the sign test
    // because NaN < 0 is false and positive infinity is not below zero either.
    for (double v : {form.sellingPrice, form.purchasePrice.value_or(0.0), form.openingQuantity.value_or(0.0), form.minStock.value_or(0.0)})
        if (!std::isfinite(v) || v < 0)
            throw std::invalid_argument("Prices and quantities cannot be negative");
    // A quantity of 0 is accepted, but a batch number made of spaces is not.
    for (const auto& b : form.batches)
        if (!std::isfinite(b.quantity) || b.quantity < 0 || b.batchNumber.trimmed().isEmpty())
            throw std::invalid_argument("Every batch needs a number and a quantity that is not negative");
    // The total includes the batches, so a batch of 4 with an empty opening field still needs a
    // warehouse. Without any quantity the warehouse may stay empty.
    if (openingOf(form).total > 0 && form.warehouseId.isEmpty())
        throw std::invalid_argument("Select the warehouse of the opening stock");
}

// The conversion the form asks for: a stored one, a new one, or none.
std::optional<UnitConversationModel> newConversion(UnitConversationRepository& conversions, const ItemForm& form, bool synced)
{
    // A conversion that is already stored is used by its id and not written again. A form with one
    // of the units or the rate left out has no conversion to create, which is not an error.
    if (form.unitConversionId || !form.primaryUnitId || !form.secondaryUnitId || !form.conversionRate)
        return std::nullopt;
    // Written as !(rate > 0) and not rate <= 0 so that NaN is refused too.
    if (*form.primaryUnitId == *form.secondaryUnitId || !(*form.conversionRate > 0))
        throw std::invalid_argument("Choose two different units and a rate greater than zero");
    UnitConversationModel c;
    c.id = db::newUuidV4();
    c.primaryUnitId = *form.primaryUnitId;
    c.secondaryUnitId = *form.secondaryUnitId;
    c.conversationRate = *form.conversionRate;
    c.isSynced = synced;
    c.createdAt = c.updatedAt = QDateTime::currentDateTime();
    // Runs inside the caller's transaction, so the conversion is written together with the item
    // that refers to it. The same object is returned for the sync payload.
    conversions.insertConversation(c);
    return c;
}

// Copies what the form decides and leaves id, company, version, conflict flag, dates and
// conversion id to the caller. For an edit the item must start as a copy of the stored row,
// because the tax types below fall back to what it already holds.
void fill(ItemModel& item, const ItemForm& form)
{
    item.name = form.name.trimmed();
    item.itemType = form.itemType;
    item.categoryId = form.categoryId;
    item.hsnCode = form.hsnCode;
    item.description = form.description;
    item.serialNo = form.serialNo;
    item.purchasePrice = form.purchasePrice.value_or(0.0);
    // A form that offers no tax type leaves the stored one (a new item is priced without tax).
    auto taxType = [](const QString& typed, const std::optional<QString>& stored) {
        if (!typed.isEmpty())
            return typed;
        return stored && !stored->isEmpty() ? *stored : QStringLiteral("without_tax");
    };
    // The stored value is read as an argument before the assignment replaces it. An empty choice
    // on an item stored as "with_tax" therefore keeps "with_tax", while on a new item it becomes
    // "without_tax".
    item.purchasePriceTaxType = taxType(form.purchasePriceTaxType, item.purchasePriceTaxType);
    item.sellingPrice = form.sellingPrice;
    item.sellingPriceTaxType = taxType(form.sellingPriceTaxType, item.sellingPriceTaxType);
    // Cleared number fields are stored as 0, so an edit can remove a discount or a minimum stock.
    item.discountOnPrice = form.discountOnPrice.value_or(0.0);
    item.discountType = form.discountType;
    item.minStock = form.minStock.value_or(0.0);
    item.unitId = form.primaryUnitId;
    item.taxGroupId = form.taxGroupId;
    item.isLineItem = 0;
    // Each write through the form marks the row as not yet synced, also when the stored row was
    // synced before.
    item.isSynced = false;
}

} // namespace

// The payload must be complete before this call, so the write methods make it near the end of
// their transaction. The record is only collected there; SyncOutbox::sendAll gets it once the
// transaction has returned.
StagedRecord ItemCubit::stageItem(const ItemSyncPayload& payload) const
{
    return m_stores.items->stageItemSync(payload);
}

// Call this before stageItem: it fills payload.batches with the rows as the store kept them, and
// it puts the deletions in front of the item's own record in staged.
void ItemCubit::keepBatches(const QString& itemId, const std::vector<BatchModel>& batches, ItemSyncPayload& payload,
                            std::vector<StagedRecord>& staged) const
{
    auto store = m_stores.batches;
    const BatchSaveResult saved = store->saveAllForItem(itemId, batches);
    payload.batches = saved.stored;
    // A batch the form no longer lists is deleted on the server too; its deletion goes before the item.
    for (auto& deletion : store->stageDeletions(saved))
        staged.push_back(std::move(deletion));
}

// Writes the conversion, item, wholesale prices, warehouse row, opening movement and batches in
// one transaction, collecting a sync payload on the way. A failure ends in ItemSaveError, a
// success in ItemSaved with the new id.
QCoro::Task<void> ItemCubit::saveItem(ItemForm form)
{
    const ChangeScope change(*this, m_busy);
    // A scope that tests false ends the call before any state is emitted, so the caller sees
    // neither ItemSaving nor a result from it.
    if (!change)
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemCubit saveItem"));
    emitState(ItemSaving{});
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(ItemSaveError{QStringLiteral("Company ID not found")});
        co_return;
    }
    // Declared outside the transaction because the records are sent after it. The item stands here
    // too, since its id is needed for ItemSaved.
    std::vector<StagedRecord> staged;
    ItemModel item;
    form = normalised(std::move(form));
    try {
        validate(form);
        const QDateTime now = QDateTime::currentDateTime();
        // The id is made before anything is written, as the wholesale, stock, movement and batch
        // rows all point to it.
        item.id = db::newUuidV4();
        item.companyId = *company;
        fill(item, form);
        item.version = 1;
        item.hasConflict = false;
        item.createdAt = now;
        item.updatedAt = now;
        m_stores.database->transaction([&] {
            ItemSyncPayload payload;
            // Comes before insertItem because the item row stores the conversion's id.
            payload.unitConversation = newConversion(*m_stores.conversions, form, false);
            // A conversion created just now wins; otherwise the one picked in the form is used,
            // which may be none.
            item.unitConversationId = payload.unitConversation ? std::optional(payload.unitConversation->id) : form.unitConversionId;
            m_stores.items->insertItem(item);
            for (const auto& row : form.wholesaleRows) {
                ItemWholesalePriceModel w;
                w.id = db::newUuidV4();
                w.itemId = item.id;
                w.minQuantity = number(row, "qty");
                w.price = number(row, "price");
                w.isSynced = false;
                w.createdAt = w.updatedAt = now;
                m_stores.wholesale->insert(w);
                payload.wholesalePrices.push_back(w);
            }
            const Opening o = openingOf(form);
            // The warehouse row is written even when the opening total is 0, so the item is known
            // in the chosen warehouse from the start. A service gets none.
            if (!form.warehouseId.isEmpty() && form.itemType != ItemType::service) {
                WarehousesItemsModel w;
                w.id = db::newUuidV4();
                w.warehouseId = form.warehouseId;
                w.itemId = item.id;
                // Opening field and batches together: 10 typed plus batches of 4 and 2 make 16
                // available. The movement below carries the same total, so stock and movements
                // agree.
                w.availableQuantity = o.total;
                w.isSynced = false;
                w.createdAt = w.updatedAt = now;
                m_stores.stock->insertWarehouseItem(w);
                payload.warehouseItem = w;
            }
            // The guard also protects the division for pricePerUnit. A total above 0 has passed
            // validate, so a warehouse is set here.
            if (o.total > 0) {
                StockTransactionModel m;
                m.id = db::newUuidV4();
                m.warehouseId = form.warehouseId;
                m.itemId = item.id;
                m.quantity = o.total;
                m.type = QStringLiteral("in");
                m.stockValue = o.value;
                // The average over the opening field and the batches, for example 84 / 16 = 5.25.
                m.pricePerUnit = o.value / o.total;
                m.transactionType = QStringLiteral("opening_stock");
                m.isSynced = false;
                m.unitId = form.primaryUnitId;
                // The date chosen in the form may lie in the past; createdAt still records the
                // moment of saving.
                m.transactionDate = form.openingStockDate.value_or(now);
                m.createdAt = m.updatedAt = now;
                m_stores.movements->insertTransaction(m);
                payload.openingStockTransaction = m;
            }
            if (!form.batches.empty()) {
                std::vector<BatchModel> copies;
                // Taken by value, so the ids are set on a copy and the form stays as it was typed.
                for (auto b : form.batches) {
                    b.itemId = item.id;
                    b.companyId = *company;
                    // A batch that names its own warehouse keeps it; the others take the warehouse
                    // of the opening stock.
                    if (!b.warehouseId && !form.warehouseId.isEmpty())
                        b.warehouseId = form.warehouseId;
                    copies.push_back(b);
                }
                keepBatches(item.id, copies, payload, staged);
            }
            payload.item = item;
            // Last use of the payload, after keepBatches has filled in the batches. Anything added
            // to it later would be left out of the record.
            staged.push_back(stageItem(payload));
            ActivityLogger::log(QStringLiteral("create"), item.id, QStringLiteral("product"), item.toJson(), std::nullopt);
        });
        loggerDavuveZaz().info(QStringLiteral("[Item] ItemCubit saveItem success"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] ItemCubit saveItem error:") + errorText(e));
        // Leaves before sendAll, so records collected by a failed transaction are not sent.
        emitState(ItemSaveError{errorText(e)});
        co_return;
    }
    // Sent only after the transaction has returned, so the server is not told of an item that was
    // not stored. ItemSaved follows once this is done.
    co_await SyncOutbox::sendAll(std::move(staged));
    emitState(ItemSaved{item.id});
}

// Edits against what the database holds now, not against the form's copy: item, opening movement
// and batches are read again inside the transaction. The two stored arguments serve to spot
// removed wholesale rows and to find the opening movement when the fresh lookup returns none.
QCoro::Task<void> ItemCubit::updateItem(QString itemId, ItemForm form, std::vector<ItemWholesalePriceModel> storedWholesale,
                                        std::optional<StockTransactionWithRelational> currentOpening)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(ItemSaving{});
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemCubit updateItem"));
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(ItemSaveError{QStringLiteral("Company ID not found")});
        co_return;
    }
    std::vector<StagedRecord> staged;
    form = normalised(std::move(form));
    try {
        validate(form);
        m_stores.database->transaction([&] {
            const QDateTime now = QDateTime::currentDateTime();
            ItemSyncPayload payload;
            payload.unitConversation = newConversion(*m_stores.conversions, form, false);
            // A row with deletedAt set counts as missing, so an edit cannot bring back an item
            // that was deleted while the form was open. The throw leaves the transaction and
            // becomes an ItemSaveError.
            const auto stored = m_stores.items->getSingleItem(itemId);
            if (!stored || stored->deletedAt)
                throw std::runtime_error("Item not found");
            // Starting from the stored row keeps what the form does not carry, such as createdAt
            // and version, and gives fill its stored tax types.
            ItemModel item = *stored;
            item.companyId = *company;
            fill(item, form);
            item.unitConversationId = payload.unitConversation ? std::optional(payload.unitConversation->id) : form.unitConversionId;
            // A form without a unit choice (cleared in the picker, or opened without the item's
            // unit) keeps the stored unit and conversion: the item's stock movements in a
            // secondary unit are counted through them.
            if (!form.primaryUnitId || form.primaryUnitId->isEmpty()) {
                item.unitId = stored->unitId;
                item.unitConversationId = stored->unitConversationId;
            }
            item.updatedAt = now;
            m_stores.items->updateItem(item);
            // Logs the new and the former content; stored is left untouched for that reason.
            ActivityLogger::log(QStringLiteral("update"), item.id, QStringLiteral("product"), item.toJson(), stored->toJson());

            // Wholesale prices: rows of the form are written, stored rows no longer in it are removed.
            std::set<QString> known, kept;
            // Only ids in storedWholesale count as existing rows. A form row with no id, or with
            // an unknown one, is inserted under a new id.
            for (const auto& w : storedWholesale)
                known.insert(w.id);
            std::vector<ItemWholesalePriceModel> removed;
            // Example: A and B are stored, and the form lists A and a row without an id. A is
            // updated, the new row is inserted as C, and B, not in kept, is marked deleted in the
            // next loop.
            for (const auto& row : form.wholesaleRows) {
                ItemWholesalePriceModel w;
                const auto idIt = row.find(QStringLiteral("id"));
                const bool update = idIt != row.end() && known.count(idIt->second);
                w.id = update ? idIt->second : db::newUuidV4();
                w.itemId = itemId;
                w.minQuantity = number(row, "qty");
                w.price = number(row, "price");
                w.isSynced = false;
                w.updatedAt = now;
                if (update) {
                    m_stores.wholesale->update(w);
                } else {
                    w.createdAt = now;
                    m_stores.wholesale->insert(w);
                }
                kept.insert(w.id);
                payload.wholesalePrices.push_back(w);
            }
            for (auto w : storedWholesale)
                if (!kept.count(w.id)) {
                    // Removal is an update with deletedAt set, not an erase, so that the payload
                    // can carry the deletion to the server.
                    w.deletedAt = now;
                    w.updatedAt = now;
                    w.isSynced = false;
                    m_stores.wholesale->update(w);
                    removed.push_back(w);
                }
            payload.wholesalePrices.insert(payload.wholesalePrices.end(), removed.begin(), removed.end());

            auto stock = m_stores.stock;
            auto movements = m_stores.movements;
            // The stored opening stock, as it is now (the form's copy may be missing when it was
            // saved before its read finished).
            std::optional<StockTransactionModel> old;
            // The fresh read comes first. The form's copy only lends its id, and the row is read
            // again by that id, so a stale quantity from the form is never used as the old
            // opening.
            if (const auto stored = movements->getOpeningStockWithWarehouse(itemId))
                old = stored->stockTransaction;
            else if (currentOpening && !currentOpening->stockTransaction.deletedAt)
                old = movements->getStockTransactionById(currentOpening->stockTransaction.id);
            // Must run before keepBatches further down, because editedOpening compares the typed
            // batches with those still stored.
            const Opening o = editedOpening(form, old ? old->quantity : 0.0, m_stores.batches->getByItemId(itemId));
            // Four cases follow from the old movement and the new total: both present updates it,
            // only the old one deletes it, only a new total inserts one, and neither writes
            // nothing. A total of 0 therefore never stays behind as an empty movement.
            if (old && o.total > 0) {
                // A copy of the old movement, so its id, type and createdAt survive and the server
                // sees the same movement changed.
                StockTransactionModel m = *old;
                m.quantity = o.total;
                m.unitId = form.primaryUnitId;
                m.warehouseId = form.warehouseId;
                m.stockValue = o.value;
                m.pricePerUnit = o.value / o.total;
                m.transactionDate = form.openingStockDate.value_or(now);
                m.updatedAt = now;
                m.isSynced = false;
                movements->upsertStockTransaction(m);
                payload.openingStockTransaction = m;
            } else if (old) {
                // The payload gets the movement with deletedAt set, since leaving it out would not
                // show that it was removed.
                movements->deleteOpeningStock(old->id);
                StockTransactionModel gone = *old;
                gone.deletedAt = now;
                payload.openingStockTransaction = gone;
            } else if (o.total > 0) {
                StockTransactionModel m;
                m.id = db::newUuidV4();
                m.warehouseId = form.warehouseId;
                m.itemId = itemId;
                m.quantity = o.total;
                m.type = QStringLiteral("in");
                m.stockValue = o.value;
                m.pricePerUnit = o.value / o.total;
                m.transactionType = QStringLiteral("opening_stock");
                m.unitId = form.primaryUnitId;
                m.transactionDate = form.openingStockDate.value_or(now);
                m.createdAt = m.updatedAt = now;
                movements->insertTransaction(m);
                payload.openingStockTransaction = m;
            }
            // The warehouse stock follows the movements: the opening stock's old warehouse loses
            // it, the form's warehouse holds what its movements add up to.
            if (old && !old->warehouseId.isEmpty() && old->warehouseId != form.warehouseId)
                stock->refreshFromMovements(itemId, old->warehouseId);
            // Has to come after the movement is written, since the quantity is recomputed from the
            // movements. Moving the opening stock from warehouse X to Y refreshes X first and then
            // Y; the payload holds the row of Y.
            if (!form.warehouseId.isEmpty())
                payload.warehouseItem = stock->refreshFromMovements(itemId, form.warehouseId);
            // An unread batch list is empty without meaning "no batches". Saving it would delete
            // the stored ones, so the step is skipped.
            if (form.batchesLoaded) {
                std::vector<BatchModel> copies;
                for (auto b : form.batches) {
                    b.itemId = itemId;
                    b.companyId = *company;
                    copies.push_back(b);
                }
                keepBatches(itemId, copies, payload, staged);
            }
            // Read back so the payload shows the row as the database holds it after the steps
            // above; the local copy serves only if the read finds nothing.
            payload.item = m_stores.items->getSingleItem(itemId).value_or(item);
            staged.push_back(stageItem(payload));
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] ItemCubit updateItem error:") + errorText(e));
        emitState(ItemSaveError{errorText(e)});
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    // No id here, unlike saveItem: the caller already knows which item it edited.
    emitState(ItemSaved{std::nullopt});
}

// Takes no busy scope and emits no state, so a document can add an item while it is being typed.
// Failures are thrown to the caller, and the id is returned after the send has finished.
QCoro::Task<QString> ItemCubit::createBasicItem(QString name, std::optional<QString> taxGroupId, QString warehouseId,
                                                double purchasePrice, double sellingPrice)
{
    const QString id = db::newUuidV4();
    std::vector<StagedRecord> staged{writeBasicItem(id, name, taxGroupId, warehouseId, purchasePrice, sellingPrice)};
    co_await SyncOutbox::sendAll(std::move(staged));
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemCubit createBasicItem completed: ") + id);
    co_return id;
}

// Stores the item but does not send it: the returned record is the caller's to pass to
// SyncOutbox::sendAll. The id comes from outside so the caller knows it before the write. Throws
// when the company or the name is missing, before anything is written.
StagedRecord ItemCubit::writeBasicItem(const QString& id, const QString& name, const std::optional<QString>& taxGroupId,
                                       const QString& warehouseId, double purchasePrice, double sellingPrice) const
{
    loggerDavuveZaz().info(QStringLiteral("[Item] ItemCubit createBasicItem: ") + name);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty())
        throw std::runtime_error("Company ID not found");
    if (name.trimmed().isEmpty())
        throw std::invalid_argument("The item name is required");
    const QDateTime now = QDateTime::currentDateTime();
    ItemModel item;
    item.id = id;
    item.companyId = *company;
    item.name = name.trimmed();
    QString code;
    auto* random = QRandomGenerator::system();
    // Twelve random digits, each from 0 to 9. The code is built as text, so a leading zero stays,
    // as in 004718230596.
    for (int i = 0; i < 12; ++i)
        code += QChar(u'0' + random->bounded(10));
    item.serialNo = code;
    item.purchasePrice = purchasePrice;
    item.purchasePriceTaxType = QStringLiteral("without_tax");
    item.sellingPrice = sellingPrice;
    item.sellingPriceTaxType = QStringLiteral("without_tax");
    item.discountOnPrice = 0;
    item.minStock = 0;
    item.taxGroupId = taxGroupId;
    item.version = 1;
    item.createdAt = item.updatedAt = now;
    // Empty until the transaction body fills it. The dereference at the end relies on that body
    // having run through; a throw inside it skips the return.
    std::optional<StagedRecord> staged;
    m_stores.database->transaction([&] {
        m_stores.items->insertItem(item);
        ItemSyncPayload payload;
        // A row with quantity 0 links the item to the document's warehouse. No opening movement
        // goes with it, as there is no stock to value.
        if (!warehouseId.isEmpty()) {
            WarehousesItemsModel w;
            w.id = db::newUuidV4();
            w.warehouseId = warehouseId;
            w.itemId = item.id;
            w.availableQuantity = 0;
            w.createdAt = w.updatedAt = now;
            m_stores.stock->insertWarehouseItem(w);
            payload.warehouseItem = w;
        }
        // Follows insertItem, so the record describes the stored row and not only the values set
        // here.
        payload.item = m_stores.items->getSingleItem(item.id).value_or(item);
        staged = stageItem(payload);
        ActivityLogger::log(QStringLiteral("create"), item.id, QStringLiteral("product"), item.toJson(), std::nullopt);
    });
    return std::move(*staged);
}

// Deletes the item and its dependent rows in one transaction, then corrects the loaded list in
// memory without fetching it again. Whether the item is used in sales or purchases is not checked
// here; isUsedInSales and isUsedInPurchases answer that for the caller.
QCoro::Task<void> ItemCubit::deleteItem(QString itemId)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    // Carries the current rows and total, so listeners still have the list while the delete runs.
    emitState(PaginatedItemsLoading{m_rows, m_total});
    std::vector<StagedRecord> staged;
    try {
        m_stores.database->transaction([&] {
            // Read before the soft delete, because the activity log needs the item as it was.
            const auto stored = m_stores.items->getSingleItem(itemId);
            m_stores.items->softDeleteItem(itemId);
            m_stores.wholesale->deleteByItemId(itemId);
            m_stores.stock->deleteByItemId(itemId);
            m_stores.movements->deleteByItemId(itemId);
            OrderedJson body = OrderedJson::object();
            body["id"] = itemId.toStdString();
            // The deletion is a version of its own: held here as the server holds it.
            staged.push_back(stageRecord(body, QStringLiteral("/products/sync-delete"), QStringLiteral("item_delete"), itemId,
                                         [itemId, items = m_stores.items](std::optional<qint64> version) { items->applySyncSuccess(itemId, version); }));
            // The deletion is staged even when no row was found; only the log entry depends on
            // having the old content.
            if (stored) {
                ItemModel gone = *stored;
                gone.deletedAt = gone.updatedAt = QDateTime::currentDateTime();
                ActivityLogger::log(QStringLiteral("delete"), itemId, QStringLiteral("product"), gone.toJson(), stored->toJson());
            }
        });
        // Done after the transaction has returned, so a failed delete leaves the row in the list.
        std::erase_if(m_rows, [&](const ItemWithRelational& r) { return r.item.id == itemId; });
        if (m_companyId)
            m_total = m_stores.items->getTotalItemsCount(filter());
        // Compares loaded rows with the recounted total: 19 rows left of 45 means more can be
        // fetched, 19 of 19 means the end is reached.
        m_hasMore = int(m_rows.size()) < m_total;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] ItemCubit deleteItem error:") + errorText(e));
        // Puts listeners back from loading to loaded. The error itself goes to the log only, and
        // nothing is sent.
        emitState(PaginatedItemsLoaded{m_rows, m_hasMore, m_total});
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    emitState(PaginatedItemsLoaded{m_rows, m_hasMore, m_total});
}
