#include "cubit/stock_internal_transfer/stock_internal_transfer_cubit.h"

#include "sync/record_sync_payloads.h"
#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/batch_repository.h"
#include "repositories/stock_internal_transfer_item_repository.h"
#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "generated/app_localizations.h"
#include "platform/ui_host.h"
#include "services/activity_logger.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <stdexcept>

namespace {

using holder_support::stageRecord;

} // namespace

StockInternalTransferCubit::StockInternalTransferCubit(Stores stores)
    : Cubit<StockInternalTransferState>(StockInternalTransferState::initial())
    , m_stores(std::move(stores))
{
}

void StockInternalTransferCubit::setTransferDate(const QDateTime& date)
{
    emitState(StockInternalTransferState::dateUpdate(date));
}

void StockInternalTransferCubit::reset()
{
    emitState(StockInternalTransferState::initial());
}

std::vector<StockInternalTransferCubit::BatchMove> StockInternalTransferCubit::moveBatches(const QDateTime& at,
                                                                                           const std::vector<BatchModel>& batches,
                                                                                           const QString& toWarehouseId,
                                                                                           std::vector<BatchModel>& changed)
{
    const auto& repository = m_stores.batches;
    std::vector<BatchMove> moves;
    for (const auto& pick : batches) {
        if (pick.quantity <= 0)
            continue;
        const auto source = repository->getById(pick.id);
        if (!source)
            continue;
        repository->adjustQuantity(source->id, -pick.quantity);
        if (auto again = repository->getById(source->id))
            changed.push_back(*again);
        std::optional<BatchModel> target;
        for (const auto& b : repository->getByItemId(source->itemId))
            if (b.warehouseId == toWarehouseId && b.batchNumber == source->batchNumber && b.id != source->id) {
                target = b;
                break;
            }
        if (target) {
            repository->adjustQuantity(target->id, pick.quantity);
            if (auto again = repository->getById(target->id))
                changed.push_back(*again);
            moves.push_back({source->id, target->id, pick.quantity});
            continue;
        }
        BatchModel created = *source;
        created.id = db::newUuidV4();
        created.quantity = pick.quantity;
        created.warehouseId = toWarehouseId;
        created.isSynced = false;
        created.createdAt = at;
        created.updatedAt = at;
        created.deletedAt.reset();
        repository->insert(created);
        changed.push_back(created);
        moves.push_back({source->id, created.id, pick.quantity});
    }
    return moves;
}

QCoro::Task<void> StockInternalTransferCubit::completeTransfer(std::optional<WarehouseModel> from, std::optional<WarehouseModel> to,
                                                               std::vector<TransferItem> items)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return;
    loggerDavuveZaz().info(QStringLiteral("[Warehouse] StockInternalTransferCubit completeTransfer"));
    if (!from || !to || items.empty()) {
        UiHost::instance().showError(loc("stockTransferFillRequired"));
        co_return;
    }
    if (from->id == to->id) {
        UiHost::instance().showError(loc("stockTransferSameWarehouse"));
        co_return;
    }
    const auto user = SessionManager::getUserId();
    if (!user || user->isEmpty()) {
        UiHost::instance().showError(loc("stockTransferNoUser"));
        co_return;
    }
    std::vector<StagedRecord> staged;
    try {
        for (const auto& line : items)
            if (line.transfer <= 0 || line.itemId.isEmpty())
                throw std::invalid_argument("Every line needs an item and a quantity greater than zero");
        const QDateTime at = state().transferDate.value_or(QDateTime::currentDateTime());
        StockInternalTransferModel header;
        header.id = db::newUuidV4();
        header.fromWarehouseId = from->id;
        header.toWarehouseId = to->id;
        header.createdBy = *user;
        header.remark = QString();
        header.transferDate = at;
        double total = 0;
        for (const auto& line : items)
            total += double(line.transfer);
        header.totalQuantity = total;
        header.totalItems = qint64(items.size());
        header.isSynced = false;
        header.version = 1;
        header.createdAt = at;
        header.updatedAt = at;

        m_stores.database->transaction([&] {
            const auto& movements = m_stores.movements;
            const auto& stock = m_stores.stock;
            m_stores.transfers->insertTransfer(header);
            std::vector<WarehousesItemsModel> rows;
            std::vector<BatchModel> batches;
            OrderedJson lines = OrderedJson::array();
            for (const auto& line : items) {
                const double qty = double(line.transfer);
                std::vector<StockValueLot> lots;
                for (const auto& m : movements->getTransactionsByItemId(line.itemId, 20, 0))
                    lots.push_back({m.stockTransaction.quantity, m.stockTransaction.pricePerUnit, m.stockTransaction.type == QLatin1String("in")});
                const double value = Utils::calculateStockValue(lots, qty);
                const double price = qty > 0 ? value / qty : 0.0;

                StockInternalTransferItemModel l;
                l.id = db::newUuidV4();
                l.stockInternalTransferId = header.id;
                l.itemId = line.itemId;
                l.quantity = qty;
                l.remark = QString();
                l.unit = line.unit;
                l.createdAt = at;
                l.updatedAt = at;
                m_stores.transferLines->insertTransferItem(l);

                // One pair of movements per batch moved (each naming its batch, so a deletion can
                // put the batch quantities back), and one pair for the rest of the line.
                std::vector<BatchMove> moves;
                if (!line.batches.empty())
                    moves = moveBatches(at, line.batches, to->id, batches);
                double rest = qty;
                for (const auto& mv : moves)
                    rest -= mv.quantity;
                if (rest > 1e-9 || moves.empty())
                    moves.push_back({QString(), QString(), std::max(rest, 0.0)});
                for (const auto& mv : moves) {
                    for (bool in : {true, false}) {
                        StockTransactionModel m;
                        m.id = db::newUuidV4();
                        m.warehouseId = in ? to->id : from->id;
                        m.itemId = line.itemId;
                        m.quantity = mv.quantity;
                        m.type = in ? QStringLiteral("in") : QStringLiteral("out");
                        m.transactionType = in ? QStringLiteral("transfer_in") : QStringLiteral("transfer_out");
                        m.stockValue = price * mv.quantity;
                        m.pricePerUnit = price;
                        m.stockInternalTransferId = header.id;
                        m.unitId = line.unit.isEmpty() ? std::nullopt : std::optional<QString>(line.unit);
                        const QString batch = in ? mv.targetId : mv.sourceId;
                        m.batchId = batch.isEmpty() ? std::nullopt : std::optional<QString>(batch);
                        m.transactionDate = at;
                        m.createdAt = at;
                        m.updatedAt = at;
                        movements->insertTransaction(m);
                    }
                }
                // Both warehouses' stock follows the movements (in the item's base unit, whatever
                // unit the line was counted in).
                for (const QString& warehouse : {to->id, from->id})
                    if (auto row = stock->refreshFromMovements(line.itemId, warehouse))
                        rows.push_back(*row);
                lines.push_back({{"item_id", line.itemId.toStdString()},
                                 {"item_name", line.name.toStdString()},
                                 {"quantity", line.transfer},
                                 {"unit", line.unit.toStdString()}});
            }
            const auto body = StockInternalTransferSyncRequest::buildPayload(
                header, m_stores.transferLines->getItemsByTransfer(header.id),
                movements->getTransactionsByInternalTransferId(header.id), rows, batches);
            const QString id = header.id;
            std::vector<QString> batchIds;
            for (const auto& b : batches)
                batchIds.push_back(b.id);
            const auto synced = [id, batchIds, stores = m_stores](std::optional<qint64>) {
                const auto& transfers = stores.transfers;
                if (auto t = transfers->getTransferById(id)) {
                    t->isSynced = true;
                    t->updatedAt = QDateTime::currentDateTime();
                    transfers->upsert(*t);
                }
                stores.transferLines->markItemsSyncedByTransferId(id);
                stores.movements->markTransactionsSyncedByTransferId(id);
                for (const auto& b : batchIds)
                    stores.batches->markBatchSynced(b);
            };
            staged.push_back(stageRecord(body, QStringLiteral("/stock-internal-transfers/sync"),
                                         QStringLiteral("stock_internal_transfer"), id, synced));

            OrderedJson data = header.toJson();
            data["from_warehouse_name"] = from->name.toStdString();
            data["to_warehouse_name"] = to->name.toStdString();
            data["items"] = lines;
            ActivityLogger::log(QStringLiteral("create"), header.id, QStringLiteral("stock_internal_transfer"), data, std::nullopt);
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Stock Internal Transfer Catch Error: ") + QString::fromUtf8(e.what()));
        emitState(StockInternalTransferState::failure(QStringLiteral("Failed to complete transfer: ") + QString::fromUtf8(e.what())));
        co_return;
    }
    co_await SyncOutbox::sendAll(std::move(staged));
    emitState(StockInternalTransferState::succeeded());
}
