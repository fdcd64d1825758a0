#include "phone_item_bench.h"

#include "bench_paths.h"

#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/warehouse_repository.h"

void addPhoneItemPaths(const std::shared_ptr<AppDatabase>& db, PlainSql& plain)
{
    const auto busiest = db->customSelect(QStringLiteral("SELECT item_id, COUNT(*) AS n FROM stock_transaction WHERE deleted_at IS NULL"
                                                         " GROUP BY item_id ORDER BY n DESC LIMIT 1"));
    if (busiest.empty())
        return;
    const QString itemId = busiest.front().readText(QStringLiteral("item_id"));
    auto stock = std::make_shared<StockTransactionRepository>(*db);
    auto warehouses = std::make_shared<WarehouseRepository>(*db);
    auto transfers = std::make_shared<StockInternalTransferRepository>(*db);
    // The 20th page of 20, as the list appends it when scrolled that far: the page, then the
    // warehouse of each line (the other end of a transfer).
    benchpaths::addReadPath(*db, plain, "phone item detail: movements page 20 of the busiest item", 30, [=] {
        for (const auto& row : stock->getTransactionsByItemId(itemId, 20, 19 * 20)) {
            const auto& m = row.stockTransaction;
            QString id = m.warehouseId;
            if (m.stockInternalTransferId && !m.stockInternalTransferId->isEmpty()) {
                const auto t = transfers->getTransferById(*m.stockInternalTransferId);
                if (!t)
                    continue;
                id = t->fromWarehouseId == m.warehouseId ? t->toWarehouseId : t->fromWarehouseId;
            }
            warehouses->getWarehouseById(id);
        }
    });
}
