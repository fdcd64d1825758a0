#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/report_support.h"
#include "models/reports_model/item_daily_transaction_report.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AppDatabase;
class StockTransactionRepository;

namespace reports {

// What an item detail report is asked for.
struct ItemDetailRequest {
    QString itemId;
    ReportPeriod period;
    bool hideInactiveDates = false;
    bool operator==(const ItemDetailRequest&) const = default;
};

// One row per local day of the period for one item of the company, in its base unit: the stock
// before the first day, then each day's sale documents (returns netted), purchase documents
// (returns netted) and other stock-moving movements, and the stock at the end of each day. Orders
// and quotations never count. Days without any movement are left out when `hideInactiveDates`
// (they still carry the stock on). Throws ReportRefusal for an empty item, an item that is not
// the company's, a period without both ends or one that ends before it starts. The item's name and
// code are read from `database`.
std::vector<ItemDailyTransactionReport> itemDetailRows(AppDatabase& database, StockTransactionRepository& movements, const QString& companyId,
                                                       const ItemDetailRequest& request);

} // namespace reports

struct ItemDetailReportRowsInitial {
    bool operator==(const ItemDetailReportRowsInitial&) const = default;
};
struct ItemDetailReportRowsLoading {
    bool operator==(const ItemDetailReportRowsLoading&) const = default;
};
struct ItemDetailReportRowsLoaded {
    std::vector<ItemDailyTransactionReport> rows;
    reports::ItemDetailRequest request;
    QString itemName;
    QString itemCode;
    bool operator==(const ItemDetailReportRowsLoaded&) const = default;
};
struct ItemDetailReportRowsFailure {
    QString message;
    bool operator==(const ItemDetailReportRowsFailure&) const = default;
};
using ItemDetailReportRowsState =
    std::variant<ItemDetailReportRowsInitial, ItemDetailReportRowsLoading, ItemDetailReportRowsLoaded, ItemDetailReportRowsFailure>;

// Loads and exports the day rows of the item detail report (the screen's filter holder gives the
// item, the period and the hide-inactive-days option).
class ItemDetailReportRowsCubit : public Cubit<ItemDetailReportRowsState> {
public:
    ItemDetailReportRowsCubit(std::shared_ptr<StockTransactionRepository> movements, std::shared_ptr<AppDatabase> database);

    QCoro::Task<void> load(reports::ItemDetailRequest request);
    std::optional<reports::ReportDocument> document() const;
    QCoro::Task<void> generateExport(reports::ExportFlags flags, reports::ExportScreen screen = {});

private:
    const std::shared_ptr<StockTransactionRepository> m_movements;
    const std::shared_ptr<AppDatabase> m_database;
    reports::LoadSequence m_loads;
};

// The item detail report's own holder has nothing to load: the day rows come from the filter.
struct ItemDetailReportInitial {
    bool operator==(const ItemDetailReportInitial&) const = default;
};
using ItemDetailReportState = std::variant<ItemDetailReportInitial>;
class ItemDetailReportCubit : public Cubit<ItemDetailReportState> {
public:
    ItemDetailReportCubit()
        : Cubit(ItemDetailReportInitial{})
    {
    }
};
