#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/report_support.h"
#include "db/repositories/reports/purchase_bill_report_repository.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>

struct PurchaseBillReportInitial {
    bool operator==(const PurchaseBillReportInitial&) const = default;
};
struct PurchaseBillReportLoading {
    bool operator==(const PurchaseBillReportLoading&) const = default;
};
// One page of the purchase-bill report, with the count and totals over the whole filter and
// the filter it was loaded with.
struct PurchaseBillReportLoaded {
    std::vector<PurchaseBillReportRow> rows;
    std::int64_t totalCount = 0;
    PurchaseBillReportTotals totals;
    int page = 0;
    reports::ReportPeriod period;
    bool operator==(const PurchaseBillReportLoaded&) const = default;
};
struct PurchaseBillReportError {
    QString message;
    bool operator==(const PurchaseBillReportError&) const = default;
};
using PurchaseBillReportState = std::variant<PurchaseBillReportInitial, PurchaseBillReportLoading, PurchaseBillReportLoaded, PurchaseBillReportError>;

// Loads the purchase-bill report of the session's company a page at a time and exports it.
// Needs the right `purchase_report` (or `reports`); the latest load wins.
class PurchaseBillReportCubit : public Cubit<PurchaseBillReportState> {
public:
    explicit PurchaseBillReportCubit(std::shared_ptr<PurchaseBillReportRepository> repository, QObject* parent = nullptr);

    // Loads `page` (from 0) of the bills of the period. A period that ends before it starts is
    // refused without a query.
    QCoro::Task<void> fetchPurchaseBillReports(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate, int page = 0);
    // Loads another page of the filter last loaded; nothing before a load.
    QCoro::Task<void> loadPage(int page);
    // Exports every line of the report as loaded (XLSX, CSV or PDF, printed or saved).
    QCoro::Task<void> generatePdf(reports::ExportFlags flags, reports::ExportScreen screen = {});
    // The report as loaded, every row read again for its filter; none before a load.
    std::optional<reports::ReportDocument> document();
    // Every row of the filter loaded, with the count and totals; none before a load.
    std::optional<reports::ReportPage<PurchaseBillReportRow, PurchaseBillReportTotals>> allRows();

private:
    // Loads `page`; `known` (the count and totals of this same filter from an earlier page)
    // spares summing the whole filter again.
    QCoro::Task<void> fetchPage(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate, int page, std::optional<reports::KnownSummary<PurchaseBillReportTotals>> known);

    std::shared_ptr<PurchaseBillReportRepository> m_repository;
    reports::LoadSequence m_loads;
    QString m_companyId;
};
