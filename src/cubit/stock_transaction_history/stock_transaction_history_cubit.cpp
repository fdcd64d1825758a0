/*
 * Publishes the internal stock transfers that match a stored start, end and warehouse, and takes a
 * transfer back when it is deleted. The filter methods change those stored values and then go
 * through loadTransfers, which reads the list and publishes loading, then loaded or failure; on
 * mobile the custom dates are stored without that reload. deleteTransfer makes its database
 * changes in one transaction, hands the staged records to the outbox after it, and ends by
 * reloading with the same filters. The preview and name lookups answer their caller directly and
 * leave the published state alone.
 */
#include "cubit/stock_transaction_history/stock_transaction_history_cubit.h"

#include "sync/record_sync_payloads.h"
#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/company_repository.h"
#include "repositories/batch_repository.h"
#include "repositories/item_repository.h"
#include "repositories/stock_internal_transfer_item_repository.h"
#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouse_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "services/activity_logger.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <cmath>
#include <stdexcept>

namespace {

using holder_support::stageRecord;

// The start of the day in local time, so a range that begins here includes the whole of its first
// day.
QDateTime midnight(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

} // namespace

StockTransactionHistoryCubit::StockTransactionHistoryCubit(Stores stores)
    : Cubit<StockTransactionHistoryState>(StockTransactionHistoryInitial{})
    , m_stores(std::move(stores))
{
}

// Runs without suspending: the read happens on the calling thread, and the co_return at the end is
// what makes this a coroutine. An exception ends as a failure state, so callers that await it go
// on normally.
QCoro::Task<void> StockTransactionHistoryCubit::loadTransfers()
{
    emitState(StockTransactionHistoryLoading{}, true);
    try {
        // The end goes before the start. Both have the same type, so the compiler would not notice
        // a swap. An unset optional is passed on as it is.
        auto list = m_stores.transfers->getTransfers(m_end, m_start, m_warehouseId);
        // The size is logged before the list is moved into the state below.
        loggerDavuveZaz().info(QStringLiteral("Loaded transfers: %1").arg(list.size()));
        emitState(StockTransactionHistoryLoaded{std::move(list), QDateTime::currentDateTime()}, true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error loading transfers: ") + QString::fromUtf8(e.what()));
        emitState(StockTransactionHistoryFailure{QString::fromUtf8(e.what())}, true);
    }
    co_return;
}

// Turns a preset into a concrete start and end, both derived from the one `now`, so the two limits
// cannot fall on different sides of midnight. The range is fixed at this moment and does not move
// on as time passes.
QCoro::Task<void> StockTransactionHistoryCubit::setDateFilter(DateFilter filter, QDateTime now)
{
    m_filter = filter;
    const QDate today = now.date();
    const QDate firstOfMonth(today.year(), today.month(), 1);
    switch (filter) {
    // Keeps the stored start and end as they are; clearAllFilters is the method that removes them.
    case DateFilter::none:
        break;
    case DateFilter::thisMonth:
        m_start = midnight(firstOfMonth);
        m_end = now;
        break;
    case DateFilter::previousMonth:
        // The whole previous month, its last day included.
        m_start = midnight(firstOfMonth.addMonths(-1));
        // The day before the first of this month, up to its last millisecond. On 15 March of a
        // leap year the range runs from 1 February 00:00 to 29 February 23:59:59.999, with no
        // table of month lengths.
        m_end = QDateTime(firstOfMonth.addDays(-1), QTime(23, 59, 59, 999));
        break;
    case DateFilter::last3Months:
        // addMonths keeps the day of the month where it exists and otherwise takes the month's
        // last day: three months before 31 May is 28 or 29 February.
        m_start = midnight(today.addMonths(-3));
        m_end = now;
        break;
    case DateFilter::last6Months:
        m_start = midnight(today.addMonths(-6));
        m_end = now;
        break;
    }
    co_await loadTransfers();
}

// A hand-picked start replaces the preset but keeps the current end. On mobile the date is stored
// and the list stays as it was until something calls loadTransfers.
QCoro::Task<void> StockTransactionHistoryCubit::updateCustomStartDate(QDateTime date, bool isMobile)
{
    m_start = date;
    m_filter = DateFilter::none;
    if (!isMobile)
        co_await loadTransfers();
    // On mobile this is the one publication, which lets a view read the new range; elsewhere it
    // follows the reload.
    updateFilterUIState();
}

// The counterpart for the end of the range: the start is kept, the preset is dropped, and mobile
// again stores the date without reloading.
QCoro::Task<void> StockTransactionHistoryCubit::updateCustomEndDate(QDateTime date, bool isMobile)
{
    m_end = date;
    m_filter = DateFilter::none;
    if (!isMobile)
        co_await loadTransfers();
    updateFilterUIState();
}

QCoro::Task<void> StockTransactionHistoryCubit::setWarehouseFilter(std::optional<QString> warehouseId)
{
    // An empty id counts as no warehouse filter, so the query gets either a real id or nullopt.
    m_warehouseId = warehouseId && !warehouseId->isEmpty() ? warehouseId : std::nullopt;
    co_await loadTransfers();
}

QCoro::Task<void> StockTransactionHistoryCubit::clearAllFilters()
{
    m_filter = DateFilter::none;
    m_start.reset();
    m_end.reset();
    m_warehouseId.reset();
    co_await loadTransfers();
}

// Publishes the loaded list again with a fresh time. The time takes part in the comparison of
// loaded states, so the unchanged list still counts as a new state. In any other state there is no
// list to repeat and nothing happens.
void StockTransactionHistoryCubit::updateFilterUIState()
{
    if (const auto* loaded = std::get_if<StockTransactionHistoryLoaded>(&state()))
        emitState(StockTransactionHistoryLoaded{loaded->transfers, QDateTime::currentDateTime()});
}

// A session without a company and a failed read both give an empty list, so a caller cannot tell
// them apart from a company without warehouses.
std::vector<WarehouseModel> StockTransactionHistoryCubit::getAllWarehouses()
{
    try {
        const auto company = SessionManager::getCompanyId();
        if (!company || company->isEmpty())
            return {};
        return m_stores.warehouses->getWarehousesByCompany(*company);
    } catch (const std::exception&) {
        return {};
    }
}

// Falls back to the id itself when the warehouse is not found or the read throws, so a label has
// text to show.
QString StockTransactionHistoryCubit::getWarehouseName(const QString& warehouseId)
{
    try {
        if (const auto w = m_stores.warehouses->getWarehouseById(warehouseId))
            return w->name;
    } catch (const std::exception&) {
    }
    return warehouseId;
}

// Builds one row per transfer line from the item, its unit and the source warehouse's stock as it
// is now, not as it was on the transfer date. A failed read is logged and thrown on, so the caller
// gets no half-filled preview.
StockTransferPreviewData StockTransactionHistoryCubit::fetchTransferPreviewData(const StockInternalTransferModel& transfer)
{
    try {
        StockTransferPreviewData data;
        for (const auto& line : m_stores.transferLines->getItemsByTransfer(transfer.id)) {
            const auto item = m_stores.items->getSingleItem(line.itemId);
            // A line whose item cannot be found gets no row, so the preview may have fewer rows
            // than the transfer has lines.
            if (!item)
                continue;
            StockTransferPreviewRow row;
            row.itemCode = item->serialNo.value_or(QString());
            row.itemName = item->name;
            row.description = item->description;
            // The short name wins and the full name stands in when it is empty. Without a unit the
            // field keeps its default.
            if (item->unitId && !item->unitId->isEmpty())
                if (const auto unit = m_stores.units->getUnitById(*item->unitId))
                    row.unit = !unit->shortName.isEmpty() ? unit->shortName : unit->name;
            const auto stock = m_stores.stock->getWarehouseItem(line.itemId, transfer.fromWarehouseId);
            row.balance = stock ? stock->availableQuantity : 0.0;
            row.transferred = line.quantity;
            // Adds the moved quantity back to show what the source held before: with 15 left and 5
            // transferred, available is 20. A missing stock row counts as a balance of 0, which
            // gives 5.
            row.available = row.balance + line.quantity;
            data.rows.push_back(row);
        }
        data.fromWarehouseName = getWarehouseName(transfer.fromWarehouseId);
        data.toWarehouseName = getWarehouseName(transfer.toWarehouseId);
        data.transferDate = transfer.transferDate;
        return data;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error building preview data: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

QCoro::Task<void> StockTransactionHistoryCubit::deleteTransfer(QString transferId)
{
    // Lives until the coroutine ends, so m_busy covers the sending and the reload too. A second
    // call in that time returns before it publishes anything.
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    emitState(StockTransactionHistoryLoading{}, true);
    std::vector<StagedRecord> staged;
    try {
        m_stores.database->transaction([&] {
            const auto transfer = m_stores.transfers->getTransferById(transferId);
            // A transfer that is gone or already deleted must not be reversed twice. Nothing is
            // staged then, and the reload below still replaces the loading state.
            if (!transfer || transfer->deletedAt)
                return;
            const QDateTime now = QDateTime::currentDateTime();
            const auto& stock = m_stores.stock;
            const auto& movements = m_stores.movements;
            const auto& batches = m_stores.batches;
            // Lines and movements are read before the soft deletes below, because the stock
            // refresh, the payload and the log still need them.
            const auto lines = m_stores.transferLines->getItemsByTransfer(transferId);
            auto moved = movements->getTransactionsByInternalTransferId(transferId);
            std::vector<WarehousesItemsModel> rows;
            // Each batch gets back what the transfer moved through it.
            std::vector<BatchModel> touched;
            for (auto& m : moved) {
                if (m.batchId && !m.batchId->isEmpty()) {
                    // The sign is the opposite of the movement: an "in" of 5 adjusts its batch by
                    // -5, any other type by +5. Movements without a batch id skip this and are
                    // still marked deleted.
                    batches->adjustQuantity(*m.batchId, m.type == QStringLiteral("in") ? -m.quantity : m.quantity);
                    if (auto b = batches->getById(*m.batchId))
                        touched.push_back(*b);
                }
                m.deletedAt = now;
                m.updatedAt = now;
                m.isSynced = false;
            }
            // Must come before the stock refresh, which would otherwise still count this
            // transfer's movements.
            movements->softDeleteStockTransaction(transferId);
            // Both warehouses' stock follows the movements that remain.
            for (const auto& line : lines)
                for (const QString& w : {transfer->toWarehouseId, transfer->fromWarehouseId})
                    if (auto row = stock->refreshFromMovements(line.itemId, w))
                        rows.push_back(*row);
            m_stores.transferLines->softDeleteStockInternalTransferItem(transferId);
            m_stores.transfers->softDeleteTransfer(transferId);

            // Stamped copies for the payload and the log. `transfer` and `lines` stay as they were
            // read, so the log gets the state before and after.
            StockInternalTransferModel gone = *transfer;
            gone.deletedAt = now;
            gone.updatedAt = now;
            gone.isSynced = false;
            std::vector<StockInternalTransferItemModel> goneLines = lines;
            for (auto& l : goneLines) {
                l.deletedAt = now;
                l.updatedAt = now;
                l.isSynced = false;
            }
            std::vector<QString> batchIds;
            for (const auto& b : touched)
                batchIds.push_back(b.id);
            // Holds its own copies of the ids and repository pointers instead of `this`, so it
            // does not depend on the cubit still existing when it is called.
            const auto synced = [transferId, batchIds, transfers = m_stores.transfers, batches](std::optional<qint64>) {
                transfers->markTransferSynced(transferId);
                for (const auto& b : batchIds)
                    batches->markBatchSynced(b);
            };
            staged.push_back(stageRecord(StockInternalTransferSyncRequest::buildPayload(gone, goneLines, moved, rows, touched),
                                         QStringLiteral("/stock-internal-transfers/sync"), QStringLiteral("stock_internal_transfer"),
                                         transferId, synced));
            ActivityLogger::log(QStringLiteral("delete"), transferId, QStringLiteral("stock_internal_transfer"), gone.toJson(),
                                transfer->toJson());
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error deleting transfer: ") + QString::fromUtf8(e.what()));
        emitState(StockTransactionHistoryFailure{QString::fromUtf8(e.what())}, true);
        co_return;
    }
    // Reached after the transaction has returned normally; a failure leaves through the catch
    // above, so records of a failed deletion are not sent.
    co_await SyncOutbox::sendAll(std::move(staged));
    co_await loadTransfers();
}

std::optional<CompanyModel> StockTransactionHistoryCubit::exportCompany(const QString& companyId) const
{
    return m_stores.companies->getCompanyById(companyId);
}
