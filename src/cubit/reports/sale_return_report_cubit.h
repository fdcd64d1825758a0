#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/report_support.h"
#include "repositories/reports/sale_return_report_repository.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>

class AppDatabase;

struct SaleReturnReportInitial {
    bool operator==(const SaleReturnReportInitial&) const = default;
};
struct SaleReturnReportLoading {
    bool operator==(const SaleReturnReportLoading&) const = default;
};
// Every line of the sale returns of the period, with their totals and the period loaded.
struct SaleReturnReportLoaded {
    std::vector<SaleReturnReportRow> rows;
    SaleReturnReportTotals totals;
    reports::ReportPeriod period;
    bool operator==(const SaleReturnReportLoaded&) const = default;
};
struct SaleReturnReportFailure {
    QString message;
    bool operator==(const SaleReturnReportFailure&) const = default;
};
using SaleReturnReportState =
    std::variant<SaleReturnReportInitial, SaleReturnReportLoading, SaleReturnReportLoaded, SaleReturnReportFailure>;

// Loads the sale-return report of the session's company and exports it. Needs the right
// `sales_report` (or `reports`); the latest load wins.
class SaleReturnReportCubit : public Cubit<SaleReturnReportState> {
public:
    SaleReturnReportCubit(std::shared_ptr<SaleReturnReportRepository> repository, std::shared_ptr<AppDatabase> database, QObject* parent = nullptr);

    // A period that ends before it starts is refused without a query.
    QCoro::Task<void> fetchSaleReturnReports(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate);
    QCoro::Task<void> generatePdf(reports::ExportFlags flags, reports::ExportScreen screen = {});
    // The report as loaded; none before a load.
    std::optional<reports::ReportDocument> document() const;

private:
    std::shared_ptr<SaleReturnReportRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    reports::LoadSequence m_loads;
};
