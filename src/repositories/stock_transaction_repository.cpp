/*
 * Reads and writes stock movement rows: inserts, edits, soft deletions, sync marks, and lookups by
 * id, sale, purchase, transfer or item. Updates go through companions, partial rows in which a
 * column left unset keeps its stored value, so the fields a helper fills decide what a write can
 * change. Rows are not removed here: a deletion stamps deletedAt, and the lookups skip rows that
 * have it. Local edits and deletions clear isSynced so that they wait for the next push, and the
 * two mark methods at the end close that cycle.
 */
#include "repositories/stock_transaction_repository.h"
#include "repositories/sync_marks.h"
#include "db/record_reads.h"

#include "sync/sync_helper.h"
#include "sync/sync_outbox.h"
#include "repositories/batch_repository.h"
#include "api/requests/item_sync_payload.h"

#include "db/app_database.h"
#include "db/bulk_insert.h"
#include "db/stock_movement_totals.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/warehouse_repository.h"
#include "db/tables/stock_transaction_columns.h"
#include "db/tables/warehouses_table.h"
#include "platform/logger/logger.h"

#include <QSet>

namespace {

void logItem(const QString& operation)
{
    loggerDavuveZaz().info(QStringLiteral("[Item] StockTransactionRepository ") + operation);
}

// Built as an update of three columns, so the movement's quantities and links survive its
// deletion. Clearing isSynced makes the deletion itself something to push.
StockTransactionCompanion softDeletion(const QDateTime& deletedAt, const QDateTime& updatedAt)
{
    StockTransactionCompanion c;
    c.deletedAt = std::optional<QDateTime>(deletedAt);
    c.updatedAt = updatedAt;
    c.isSynced = false;
    return c;
}

// The columns of a movement that both a sync upsert and an edit rewrite, left for the next push.
StockTransactionCompanion rewrittenColumns(const StockTransactionModel& m)
{
    // itemId, saleId, unitConversationId, createdAt and deletedAt are left unset on purpose. A
    // caller that means to rewrite one of them sets it on the returned companion, as the upsert
    // does with saleId.
    StockTransactionCompanion c;
    c.warehouseId = m.warehouseId;
    c.quantity = m.quantity;
    c.type = m.type;
    c.stockValue = m.stockValue;
    c.pricePerUnit = m.pricePerUnit;
    c.transactionType = m.transactionType;
    c.unitId = m.unitId;
    c.transactionDate = m.transactionDate;
    c.stockInternalTransferId = m.stockInternalTransferId;
    c.purchaseId = m.purchaseId;
    c.batchId = m.batchId;
    c.isSynced = false;
    // The time of the local write, not the model's own updatedAt, which is ignored here.
    c.updatedAt = db::localNow();
    return c;
}

} // namespace

// Only a reference is kept, so the database must outlive the repository.
StockTransactionRepository::StockTransactionRepository(AppDatabase& database)
    : m_db(database)
{
}

bool StockTransactionRepository::movesStock(const QString& type)
{
    // This is a list of exclusions: a type not named here, even a new one, counts as moving stock.
    // A new document type that must not change stock has to be added.
    return type != QLatin1String("purchase_order") && type != QLatin1String("sale_order")
        && type != QLatin1String("purchase_type") && type != QLatin1String("sale_type");
}

StockTransactionModel StockTransactionRepository::fromRow(const StockTransactionData& r)
{
    return db::namedColumnsOf<StockTransactionModel>(r);
}

namespace {

StockTransactionCompanion insertCompanion(const StockTransactionModel& m)
{
    auto c = db::namedColumnsOf<StockTransactionCompanion>(m);
    c.unitConversationId = {}; // an insert leaves the unit conversion out
    return c;
}

} // namespace

void StockTransactionRepository::insertTransaction(const StockTransactionModel& m)
{
    m_db.insert(m_db.stockTransaction(), insertCompanion(m));
}

void StockTransactionRepository::insertTransactionsBulk(const std::vector<StockTransactionModel>& movements, bool itemsAreNew)
{
    std::vector<StockTransactionCompanion> rows;
    rows.reserve(movements.size());
    for (const auto& m : movements)
        rows.push_back(insertCompanion(m));
    // The distinct item ids in order of first appearance; the set only makes the duplicate check
    // quick.
    QStringList items;
    QSet<QString> seen;
    for (const auto& m : movements)
        if (!seen.contains(m.itemId)) {
            seen.insert(m.itemId);
            items << m.itemId;
        }
    // The insert is handed to the totals code as a callback instead of being run here, so that it
    // happens together with the totals update. It captures rows by reference and must not be kept
    // beyond this call.
    const auto write = [&] { db::insertRows(m_db, m_db.stockTransaction(), rows); };
    // Equal counts prove that no item has two movements. Movements for items A, B, A give 3 rows
    // but 2 items, so they take the general path even when the items are new.
    if (itemsAreNew && qsizetype(movements.size()) == items.size())
        stock_totals::insertForNewItems(m_db, qint64(movements.size()), write);
    else
        stock_totals::insertInBulk(m_db, items, write);
}

std::vector<StockTransactionModel> StockTransactionRepository::getBySaleId(const QString& saleId)
{
    logItem(QStringLiteral("getBySaleId"));
    auto& t = m_db.stockTransaction();
    std::vector<StockTransactionModel> out;
    for (const auto& r : m_db.select(t).where(t.saleId().equals(saleId) && t.deletedAt().isNull()).get()) {
        StockTransactionModel m = fromRow(r);
        // Models from this lookup carry no batch or transaction date, unlike those from
        // getByPurchaseId. Passing one to an upsert or edit would hand on those empty values, so
        // load the movement by id for that.
        m.batchId.reset();
        m.transactionDate.reset();
        out.push_back(std::move(m));
    }
    return out;
}

void StockTransactionRepository::softDeleteBySaleId(const QString& saleId, const QDateTime& at)
{
    logItem(QStringLiteral("softDeleteBySaleId"));
    auto& t = m_db.stockTransaction();
    // The deletedAt condition keeps the original deletion time of movements deleted earlier and
    // does not queue them for a push again.
    m_db.update(t, softDeletion(at, at), t.saleId().equals(saleId) && t.deletedAt().isNull());
}

void StockTransactionRepository::upsertStockTransaction(const StockTransactionModel& m)
{
    auto& t = m_db.stockTransaction();
    StockTransactionCompanion c = rewrittenColumns(m);
    c.saleId = m.saleId;
    // The match is on id alone, so a soft-deleted row is rewritten too and stays deleted. A count
    // of 0 therefore means that no row has this id, and only then is an insert right.
    const int updated = m_db.update(t, c, t.id().equals(m.id));
    if (updated == 0)
        insertTransaction(m);
}

int StockTransactionRepository::updateStockTransaction(const StockTransactionModel& m)
{
    logItem(QStringLiteral("updateStockTransaction"));
    auto& t = m_db.stockTransaction();
    StockTransactionCompanion c = rewrittenColumns(m);
    // The one write here that stores the unit conversion; inserts and upserts leave it out.
    c.unitConversationId = m.unitConversationId;
    c.createdAt = m.createdAt;
    // Taken from the model along with createdAt, so the caller must pass the stored values for
    // both unless it means to change them.
    c.deletedAt = m.deletedAt;
    return m_db.update(t, c, t.id().equals(m.id));
}

BaseQuantity StockTransactionRepository::getBaseQuantity(const StockTransactionModel& m, const ItemModel& item,
                                                         UnitConversationRepository& conversations)
{
    const BaseQuantity unchanged{m.quantity, std::nullopt, 1.0};
    if (m.unitId == item.unitId)
        return unchanged;
    // The movement's own conversion wins over the item's; an empty id counts as none.
    const bool movementHas = m.unitConversationId && !m.unitConversationId->isEmpty();
    const bool itemHas = item.unitConversationId && !item.unitConversationId->isEmpty();
    if (!movementHas && !itemHas)
        return unchanged;
    const auto conversion = conversations.getConversationById(movementHas ? *m.unitConversationId : *item.unitConversationId);
    // The rate applies only if the conversion's secondary unit is the movement's unit, and it must
    // be positive because it is the divisor. With 12 secondary units per base unit, a movement of
    // 24 becomes 2. Otherwise the quantity comes back as entered, with rate 1 and no conversion
    // id.
    if (conversion && m.unitId && conversion->conversation.secondaryUnitId == *m.unitId
        && conversion->conversation.conversationRate > 0)
        return {m.quantity / conversion->conversation.conversationRate, item.unitConversationId,
                conversion->conversation.conversationRate};
    return unchanged;
}

std::vector<StockTransactionModel> StockTransactionRepository::getByPurchaseId(const QString& purchaseId)
{
    logItem(QStringLiteral("getByPurchaseId"));
    auto& t = m_db.stockTransaction();
    return record_reads::all(m_db.select(t).where(t.purchaseId().equals(purchaseId) && t.deletedAt().isNull()), fromRow);
}

std::optional<StockTransactionModel> StockTransactionRepository::getStockTransactionById(const QString& id)
{
    logItem(QStringLiteral("getStockTransactionById"));
    auto& t = m_db.stockTransaction();
    return record_reads::one(m_db.select(t).where(t.id().equals(id) && t.deletedAt().isNull()), fromRow);
}

std::vector<StockTransactionModel> StockTransactionRepository::getTransactionsByInternalTransferId(const QString& transferId)
{
    logItem(QStringLiteral("getTransactionsByInternalTransferId"));
    auto& t = m_db.stockTransaction();
    // Oldest first, by creation time.
    return record_reads::all(m_db.select(t)
                                 .where(t.stockInternalTransferId().equals(transferId) && t.deletedAt().isNull())
                                 .orderBy({t.createdAt().asc()}), fromRow);
}

std::optional<StockTransactionWithRelational> StockTransactionRepository::getOpeningStockWithWarehouse(const QString& itemId)
{
    logItem(QStringLiteral("getOpeningStockWithWarehouse"));
    auto& t = m_db.stockTransaction();
    auto& w = m_db.warehouses();
    // The check for a live warehouse sits in the join, not in the where clause. A movement whose
    // warehouse was deleted is thus still returned, with its warehouse left unset; in the where
    // clause it would drop the movement.
    const auto rows = m_db.selectJoined(t)
                          .leftJoin(w, w.id().equalsColumn(t.warehouseId()) && w.deletedAt().isNull())
                          .where(t.itemId().equals(itemId) && t.transactionType().equals(QStringLiteral("opening_stock"))
                                 && t.deletedAt().isNull())
                          .get();
    if (rows.size() > 1)
        throw db::DatabaseException(QStringLiteral("Expected at most one row, got %1").arg(rows.size()));
    if (rows.empty()) {
        logItem(QStringLiteral("getOpeningStockWithWarehouse row is null"));
        return std::nullopt;
    }
    logItem(QStringLiteral("getOpeningStockWithWarehouse row in not null"));
    StockTransactionWithRelational out;
    out.stockTransaction = fromRow(rows.front().read(t));
    if (auto warehouse = rows.front().readOrNull(w))
        out.warehouse = WarehouseRepository::fromRow(*warehouse);
    return out;
}

void StockTransactionRepository::deleteByItemId(const QString& itemId)
{
    logItem(QStringLiteral("deleteByItemId"));
    const QDateTime now = db::localNow();
    // There is no deletedAt condition, so movements of the item that were already deleted get the
    // new time as well and become unsynced again.
    m_db.update(m_db.stockTransaction(), softDeletion(now, now), m_db.stockTransaction().itemId().equals(itemId));
}

void StockTransactionRepository::softDeleteByPurchaseId(const QString& purchaseId, const QDateTime& at)
{
    logItem(QStringLiteral("softDeleteByPurchaseId"));
    auto& t = m_db.stockTransaction();
    m_db.update(t, softDeletion(at, at), t.purchaseId().equals(purchaseId) && t.deletedAt().isNull());
}

void StockTransactionRepository::softDeleteById(const QString& id)
{
    const QDateTime now = db::localNow();
    m_db.update(m_db.stockTransaction(), softDeletion(now, now), m_db.stockTransaction().id().equals(id));
}

void StockTransactionRepository::softDeleteByIds(const std::vector<QString>& ids)
{
    // An empty list ends here without running a statement.
    if (ids.empty())
        return;
    const QDateTime now = db::localNow();
    m_db.update(m_db.stockTransaction(), softDeletion(now, now), m_db.stockTransaction().id().isIn(ids));
}

void StockTransactionRepository::applyServerDeletion(const QString& id, const QDateTime& deletedAt)
{
    auto& t = m_db.stockTransaction();
    // softDeletion is not used because it would clear isSynced and send the server's own deletion
    // back to it. Only deletedAt is written, and a movement already deleted locally keeps its
    // time.
    StockTransactionCompanion c;
    c.deletedAt = std::optional<QDateTime>(deletedAt);
    m_db.update(t, c, t.id().equals(id) && t.deletedAt().isNull());
}

void StockTransactionRepository::deleteOpeningStock(const QString& movementId)
{
    logItem(QStringLiteral("deleteOpeningStock"));
    auto& t = m_db.stockTransaction();
    const QDateTime now = db::localNow();
    // The type condition turns the call into a no-op when the id belongs to another kind of
    // movement.
    m_db.update(t, softDeletion(now, now), t.id().equals(movementId) && t.transactionType().equals(QStringLiteral("opening_stock")));
}

// Takes the id of a transfer, not of a movement, and deletes all movements that carry it in one
// statement with one shared time.
void StockTransactionRepository::softDeleteStockTransaction(const QString& transferId)
{
    auto& t = m_db.stockTransaction();
    const QDateTime now = db::localNow();
    m_db.update(t, softDeletion(now, now), t.stockInternalTransferId().equals(transferId));
}

void StockTransactionRepository::markStockTransactionAsSynced(const QString& id)
{
    // Deleted rows match too, which they must, since soft deletions also wait unsynced for a push.
    sync_marks::markSyncedNow(m_db, m_db.stockTransaction(), m_db.stockTransaction().id().equals(id));
}

void StockTransactionRepository::markTransactionsSyncedByTransferId(const QString& transferId)
{
    logItem(QStringLiteral("markTransactionsSyncedByTransferId"));
    sync_marks::markSyncedNow(m_db, m_db.stockTransaction(), m_db.stockTransaction().stockInternalTransferId().equals(transferId));
}

