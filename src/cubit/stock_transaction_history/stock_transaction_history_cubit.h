#pragma once

#include "cubit/cubit.h"
#include "models/company_model.h"
#include "models/stock_transaction_model.h"
#include "models/stock_transfer_preview.h"
#include "models/warehouse_model.h"
#include "utils/date_range_utils.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AppDatabase;
class BatchRepository;
class CompanyRepository;
class ItemRepository;
class StockInternalTransferItemRepository;
class StockInternalTransferRepository;
class StockTransactionRepository;
class UnitRepository;
class WarehouseRepository;
class WarehousesItemsRepository;

struct StockTransactionHistoryInitial {
    bool operator==(const StockTransactionHistoryInitial&) const = default;
};
struct StockTransactionHistoryLoading {
    bool operator==(const StockTransactionHistoryLoading&) const = default;
};
// Carries the time it was made, so the same list published again still reaches the listeners.
struct StockTransactionHistoryLoaded {
    std::vector<StockInternalTransferModel> transfers;
    QDateTime at;
    friend bool operator==(const StockTransactionHistoryLoaded& a, const StockTransactionHistoryLoaded& b)
    {
        return a.at == b.at && a.transfers.size() == b.transfers.size()
               && std::equal(a.transfers.begin(), a.transfers.end(), b.transfers.begin(),
                             [](const auto& x, const auto& y) { return x.id == y.id && x.updatedAt == y.updatedAt; });
    }
};
struct StockTransactionHistoryFailure {
    QString message;
    bool operator==(const StockTransactionHistoryFailure&) const = default;
};
using StockTransactionHistoryState = std::variant<StockTransactionHistoryInitial, StockTransactionHistoryLoading,
                                                  StockTransactionHistoryLoaded, StockTransactionHistoryFailure>;

// The stock transfer history: the company's transfers filtered by a date preset or range and a
// warehouse, the preview of one transfer, and the deletion that puts every moved quantity back
// (warehouse stock and batches) with its activity-log and sync-queue rows in one transaction.
// Never throws unless said.
class StockTransactionHistoryCubit : public Cubit<StockTransactionHistoryState>,
                                     public std::enable_shared_from_this<StockTransactionHistoryCubit> {
public:
    // What the history reads and a deletion writes through.
    struct Stores {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<StockInternalTransferRepository> transfers;
        std::shared_ptr<StockInternalTransferItemRepository> transferLines;
        std::shared_ptr<WarehouseRepository> warehouses;
        std::shared_ptr<WarehousesItemsRepository> stock;
        std::shared_ptr<StockTransactionRepository> movements;
        std::shared_ptr<BatchRepository> batches;
        std::shared_ptr<ItemRepository> items;
        std::shared_ptr<UnitRepository> units;
        std::shared_ptr<CompanyRepository> companies;
    };
    explicit StockTransactionHistoryCubit(Stores stores);

    QCoro::Task<void> loadTransfers();
    QCoro::Task<void> setDateFilter(DateFilter filter, QDateTime now = QDateTime::currentDateTime());
    QCoro::Task<void> updateCustomStartDate(QDateTime date, bool isMobile = false);
    QCoro::Task<void> updateCustomEndDate(QDateTime date, bool isMobile = false);
    QCoro::Task<void> setWarehouseFilter(std::optional<QString> warehouseId);
    QCoro::Task<void> clearAllFilters();
    void updateFilterUIState();
    std::vector<WarehouseModel> getAllWarehouses();
    // Throws when a read fails.
    StockTransferPreviewData fetchTransferPreviewData(const StockInternalTransferModel& transfer);
    QString getWarehouseName(const QString& warehouseId);
    // The company a transfer's export is headed with; throws what the database throws.
    std::optional<CompanyModel> exportCompany(const QString& companyId) const;
    QCoro::Task<void> deleteTransfer(QString transferId);

    DateFilter dateFilter() const { return m_filter; }
    const std::optional<QDateTime>& rangeStart() const { return m_start; }
    const std::optional<QDateTime>& rangeEnd() const { return m_end; }

private:
    const Stores m_stores;
    DateFilter m_filter = DateFilter::none;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    std::optional<QString> m_warehouseId;
    bool m_busy = false;
};
