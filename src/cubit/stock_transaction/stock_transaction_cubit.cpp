/*
 * Pages through an item's movements and books, changes and deletes stock adjustments. The three
 * changing methods share one path: a write callback alters the movement, its batch and the
 * warehouse stock inside a database transaction and stages a record, then
 * holder_support::writeAndSend runs it and success is published only if that yields true.
 * signedBase supplies the amount by which a batch moves, and stageMovement builds the record from
 * the rows just written. m_busy guards the changes and m_fetching the paging, so the two do not
 * block each other.
 */
#include "cubit/stock_transaction/stock_transaction_cubit.h"

#include "api/requests/item_sync_payload.h"
#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/batch_repository.h"
#include "repositories/item_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "services/activity_logger.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

using holder_support::errorText;
using holder_support::stageRecord;

// An empty id counts the same as a missing one, so no batch is looked up or adjusted for either.
bool hasBatch(const std::optional<QString>& id) { return id && !id->isEmpty(); }

} // namespace

StockTransactionCubit::StockTransactionCubit(Stores stores)
    : Cubit<StockTransactionState>(StockTransactionInitial{})
    , m_database(std::move(stores.database))
    , m_movements(std::move(stores.movements))
    , m_items(std::move(stores.items))
    , m_units(std::move(stores.units))
    , m_conversions(std::move(stores.conversions))
    , m_stock(std::move(stores.stock))
    , m_batches(std::move(stores.batches))
{
}

void StockTransactionCubit::close()
{
    m_loaded.clear();
    CubitBase::close();
}

// Publishes the initial state only. The loaded rows and the page counter stay, so a later fetch
// without reset carries on from the next page.
void StockTransactionCubit::clear()
{
    emitState(StockTransactionInitial{});
}

QCoro::Task<void> StockTransactionCubit::fetchTransactions(QString itemId, bool reset)
{
    // A call that arrives during a fetch is dropped without a state, even when it asks for a
    // reset.
    if (m_fetching)
        co_return;
    m_fetching = true;
    if (reset) {
        m_loaded.clear();
        m_nextPage = 0;
        m_hasMore = true;
    }
    emitState(StockTransactionLoading{m_loaded, m_hasMore});
    try {
        // The third argument is a row offset: with m_nextPage at 2 and 20 rows a page, the first
        // 40 rows are skipped.
        const auto page = m_movements->getTransactionsByItemId(itemId, kPageSize, m_nextPage * kPageSize);
        m_loaded.insert(m_loaded.end(), page.begin(), page.end());
        // A full page is taken to mean that more may follow. With exactly 40 movements the second
        // page is still full, and only a third, empty fetch turns this to false.
        m_hasMore = int(page.size()) == kPageSize;
        // Counted up only after a successful read, so a failed page is asked for again by the next
        // call.
        ++m_nextPage;
        // Released before the state goes out, so that a listener answering with another fetch is
        // not turned away by the guard.
        m_fetching = false;
        loggerDavuveZaz().info(QStringLiteral("[Item] StockTransactionCubit fetchTransactions success:%1").arg(m_loaded.size()));
        emitState(StockTransactionLoaded{m_loaded, m_hasMore, false});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Item] StockTransactionCubit fetchTransactions error:") + errorText(e));
        m_fetching = false;
        emitState(StockTransactionError{errorText(e)});
    }
}

// The movement's base quantity signed by its direction ("in" adds, anything else takes away).
double StockTransactionCubit::signedBase(const StockTransactionModel& movement, std::optional<QString>* conversionId)
{
    // The item is needed for the conversion to the base quantity; without it the exception ends
    // the caller's write.
    const auto item = m_items->getSingleItem(movement.itemId);
    if (!item)
        throw std::runtime_error("Item not found");
    const BaseQuantity base = m_movements->getBaseQuantity(movement, *item, *m_conversions);
    if (conversionId)
        *conversionId = base.conversationId;
    // A base quantity of 24 gives 24 for "in" and -24 for "out", so callers can add the result to
    // a batch or negate it to undo the movement.
    return movement.type == QStringLiteral("in") ? base.quantity : -base.quantity;
}

// Reads the warehouse stock and the batch back from the repositories, so it must run after they
// have been updated; called earlier, the payload would carry the old quantities.
StagedRecord StockTransactionCubit::stageMovement(const StockTransactionModel& movement)
{
    StockTransactionSyncPayload payload;
    payload.stockTransaction = movement;
    payload.warehouseItem = m_stock->getWarehouseItem(movement.itemId, movement.warehouseId);
    if (hasBatch(movement.batchId))
        if (auto batch = m_batches->getById(*movement.batchId))
            payload.batches.push_back(*batch);
    // The callback below holds its own shared pointers and ids instead of `this`, so it does not
    // depend on the cubit still being alive when it is called.
    auto repo = m_movements;
    auto batches = m_batches;
    const QString id = movement.id;
    std::vector<QString> batchIds;
    for (const auto& b : payload.batches)
        batchIds.push_back(b.id);
    // The batch went out with the movement: the server holds it as it stands, so a later pull
    // may bring another device's change of it.
    const auto synced = [repo, batches, id, batchIds](std::optional<qint64>) {
        repo->markStockTransactionAsSynced(id);
        for (const auto& b : batchIds)
            batches->markBatchSynced(b);
    };
    return stageRecord(payload.toJson(), QStringLiteral("/stock-transaction/sync"), QStringLiteral("stock_transaction"), id, synced);
}

// Throws at the first rule broken, in the order of the checks. It runs inside the write callbacks,
// before their transaction starts, so a refused form changes no row.
void StockTransactionCubit::validate(const StockAdjustmentForm& form)
{
    if (form.itemId.isEmpty())
        throw std::invalid_argument("Select an item");
    if (form.warehouseId.isEmpty())
        throw std::invalid_argument("Select a warehouse");
    // The finite check is needed because NaN compares false with everything and would pass the
    // test for zero or less.
    if (!std::isfinite(form.quantity) || form.quantity <= 0)
        throw std::invalid_argument("The quantity must be greater than zero");
    // A price of zero is accepted, unlike a quantity of zero.
    if (!std::isfinite(form.pricePerUnit) || form.pricePerUnit < 0)
        throw std::invalid_argument("The price per unit cannot be negative");
    if (form.type != QStringLiteral("in") && form.type != QStringLiteral("out"))
        throw std::invalid_argument("Choose stock in or stock out");
}

void StockTransactionCubit::fail(const QString& doing, const std::exception& e)
{
    loggerDavuveZaz().error(QStringLiteral("[Item] StockTransactionCubit %1 error:").arg(doing) + errorText(e));
    emitState(StockTransactionError{errorText(e)});
}

// The form is taken by value so that the coroutine keeps its own copy while suspended.
QCoro::Task<void> StockTransactionCubit::insertStockAdjustment(StockAdjustmentForm form)
{
    // The scope stays in the coroutine frame across the co_await, so the guard covers the sending
    // step too, not just the database write.
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    const std::function<bool(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        validate(form);
        const QDateTime now = QDateTime::currentDateTime();
        StockTransactionModel m;
        m.id = db::newUuidV4();
        m.warehouseId = form.warehouseId;
        m.itemId = form.itemId;
        m.quantity = form.quantity;
        m.type = form.type;
        m.pricePerUnit = form.pricePerUnit;
        // Quantity and price are both taken as entered, without conversion: 3 at 2.50 gives 7.50.
        m.stockValue = form.quantity * form.pricePerUnit;
        m.transactionType = QStringLiteral("stock_adjustment");
        m.unitId = form.unitId && !form.unitId->isEmpty() ? form.unitId : std::nullopt;
        m.batchId = hasBatch(form.batchId) ? form.batchId : std::nullopt;
        m.transactionDate = form.date.isValid() ? form.date : now;
        m.isSynced = false;
        m.createdAt = now;
        m.updatedAt = now;
        m_database->transaction([&] {
            std::optional<QString> conversion;
            // This `change` is the signed base quantity and hides the ChangeScope of the same
            // name. The call also fills the conversion id, which must be set on the movement
            // before it is inserted.
            const double change = signedBase(m, &conversion);
            m.unitConversationId = conversion;
            m_movements->insertTransaction(m);
            // A plain test is enough, since an empty batch id was turned into nullopt above.
            if (m.batchId)
                m_batches->adjustQuantity(*m.batchId, change);
            // Follows the insert so that the new movement is among those the stock is refreshed
            // from.
            m_stock->refreshFromMovements(m.itemId, m.warehouseId);
            staged.push_back(stageMovement(m));
            ActivityLogger::log(QStringLiteral("create"), m.id, QStringLiteral("stock_adjustment"), m.toJson(), std::nullopt);
        });
        loggerDavuveZaz().info(QStringLiteral("[Item] StockTransactionCubit insertStockAdjustment success"));
        return true;
    };
    const auto onFailure = std::bind_front(&StockTransactionCubit::fail, this);
    auto committing = holder_support::writeAndSend(QStringLiteral("insertStockAdjustment"), write, onFailure);
    const bool committed = co_await std::move(committing);
    if (committed)
        emitState(StockTransactionSuccess{});
}

QCoro::Task<void> StockTransactionCubit::editStockAdjustment(QString movementId, StockAdjustmentForm form)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(StockTransactionLoading{{}, true});
    const std::function<bool(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        const auto stored = m_movements->getStockTransactionById(movementId);
        // Only adjustments can be changed here; a movement of another kind is reported as not
        // found.
        if (!stored || stored->transactionType != QStringLiteral("stock_adjustment")) {
            emitState(StockTransactionError{QStringLiteral("Original transaction not found.")});
            // The error is already published, and returning false keeps the success state from
            // following it.
            return false;
        }
        if (!m_items->getSingleItem(stored->itemId)) {
            emitState(StockTransactionError{QStringLiteral("Item not found for transaction.")});
            return false;
        }
        // The item of a stored movement never changes.
        form.itemId = stored->itemId;
        // Comes after the item id is filled in from the stored movement, so a form that left it
        // empty is not refused for that.
        validate(form);
        // Starting from a copy keeps what the form does not carry, such as the id and the creation
        // time.
        StockTransactionModel changed = *stored;
        changed.warehouseId = form.warehouseId;
        changed.quantity = form.quantity;
        changed.type = form.type;
        changed.pricePerUnit = form.pricePerUnit;
        changed.unitId = form.unitId && !form.unitId->isEmpty() ? form.unitId : std::nullopt;
        // An invalid date keeps the stored one, whereas a new booking falls back to the current
        // time.
        changed.transactionDate = form.date.isValid() ? form.date : stored->transactionDate;
        changed.batchId = hasBatch(form.batchId) ? form.batchId : std::nullopt;
        changed.stockValue = form.quantity * form.pricePerUnit;
        changed.updatedAt = QDateTime::currentDateTime();
        changed.isSynced = false;
        m_database->transaction([&] {
            const double oldChange = signedBase(*stored);
            std::optional<QString> conversion;
            const double newChange = signedBase(changed, &conversion);
            changed.unitConversationId = conversion;
            // When the batch changes, the old one gets its full amount back and the new one takes
            // the full new amount: "in" 10 on batch A changed to "in" 4 on batch B means -10 for A
            // and +4 for B.
            if (stored->batchId != changed.batchId) {
                if (hasBatch(stored->batchId))
                    m_batches->adjustQuantity(*stored->batchId, -oldChange);
                if (hasBatch(changed.batchId))
                    m_batches->adjustQuantity(*changed.batchId, newChange);
            } else if (hasBatch(changed.batchId)) {
                // With the same batch only the difference is applied: "in" 10 changed to "out" 4
                // gives -4 - 10 = -14.
                m_batches->adjustQuantity(*changed.batchId, newChange - oldChange);
            }
            m_movements->updateStockTransaction(changed);
            // Both the old and the new warehouse are refreshed, after the update, because the
            // movement may have left one for the other.
            m_stock->refreshFromMovements(stored->itemId, stored->warehouseId);
            m_stock->refreshFromMovements(changed.itemId, changed.warehouseId);
            staged.push_back(stageMovement(changed));
        });
        return true;
    };
    const auto onFailure = std::bind_front(&StockTransactionCubit::fail, this);
    auto committing = holder_support::writeAndSend(QStringLiteral("editStockAdjustment"), write, onFailure);
    const bool committed = co_await std::move(committing);
    if (committed)
        emitState(StockTransactionSuccess{});
}

QCoro::Task<void> StockTransactionCubit::deleteStockAdjustment(QString movementId)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(StockTransactionLoading{{}, true});
    const std::function<bool(std::vector<StagedRecord>&)> write = [&](std::vector<StagedRecord>& staged) {
        m_database->transaction([&] {
            const auto stored = m_movements->getStockTransactionById(movementId);
            // Throwing, rather than returning false as the edit does, is what leaves the
            // transaction from inside its callback.
            if (!stored || stored->transactionType != QStringLiteral("stock_adjustment"))
                throw std::runtime_error("Transaction not found");
            if (!m_items->getSingleItem(stored->itemId)) {
                loggerDavuveZaz().error(QStringLiteral("[Item] StockTransactionCubit deleteStockAdjustment item not found"));
                throw std::runtime_error("Item not found");
            }
            // Undoes the movement: deleting "in" 10 takes 10 from the batch, deleting "out" 4 puts
            // 4 back.
            const double reversal = -signedBase(*stored);
            if (hasBatch(stored->batchId))
                m_batches->adjustQuantity(*stored->batchId, reversal);
            // The row is kept and marked with a deletion time, so the deletion can be staged and
            // sent like any other change.
            StockTransactionModel gone = *stored;
            gone.isSynced = false;
            gone.deletedAt = QDateTime::currentDateTime();
            m_movements->updateStockTransaction(gone);
            // Must follow the update, so that the refresh sees the movement as deleted.
            m_stock->refreshFromMovements(stored->itemId, stored->warehouseId);
            staged.push_back(stageMovement(gone));
        });
        return true;
    };
    const auto onFailure = std::bind_front(&StockTransactionCubit::fail, this);
    auto committing = holder_support::writeAndSend(QStringLiteral("deleteStockAdjustment"), write, onFailure);
    const bool committed = co_await std::move(committing);
    // Reached with true only after the write went through; a failure is published by `fail`
    // instead.
    if (committed)
        emitState(StockTransactionSuccess{});
}

// Publishes no state and does not look at m_busy, so the form can call it while a change is under
// way.
std::vector<UnitModel> StockTransactionCubit::adjustmentUnits(const std::optional<QString>& conversionId,
                                                              const std::optional<QString>& unitId) const
{
    return m_units->getUnitsForStockAdjustment(conversionId, *m_conversions, unitId);
}

std::vector<BatchModel> StockTransactionCubit::itemBatches(const QString& itemId) const
{
    return m_batches->getByItemId(itemId);
}
