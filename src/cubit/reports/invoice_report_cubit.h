#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/report_support.h"
#include "db/repositories/reports/invoice_report_repository.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>

struct InvoiceReportInitial {
    bool operator==(const InvoiceReportInitial&) const = default;
};
struct InvoiceReportLoading {
    bool operator==(const InvoiceReportLoading&) const = default;
};
// One page of the invoice report, with the count and totals over the whole filter and
// the filter it was loaded with.
struct InvoiceReportLoaded {
    std::vector<InvoiceReportRow> rows;
    std::int64_t totalCount = 0;
    InvoiceReportTotals totals;
    int page = 0;
    reports::ReportPeriod period;
    bool operator==(const InvoiceReportLoaded&) const = default;
};
struct InvoiceReportError {
    QString message;
    bool operator==(const InvoiceReportError&) const = default;
};
using InvoiceReportState = std::variant<InvoiceReportInitial, InvoiceReportLoading, InvoiceReportLoaded, InvoiceReportError>;

// Loads the invoice report of the session's company a page at a time and exports it.
// Needs the right `sales_report` (or `reports`); the latest load wins.
class InvoiceReportCubit : public Cubit<InvoiceReportState> {
public:
    explicit InvoiceReportCubit(std::shared_ptr<InvoiceReportRepository> repository, QObject* parent = nullptr);

    // Loads `page` (from 0) of the bills of the period. A period that ends before it starts is
    // refused without a query.
    QCoro::Task<void> fetchInvoiceReports(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate, int page = 0);
    // Loads another page of the filter last loaded; nothing before a load.
    QCoro::Task<void> loadPage(int page);
    // Exports every line of the report as loaded (XLSX, CSV or PDF, printed or saved).
    QCoro::Task<void> generatePdf(reports::ExportFlags flags, reports::ExportScreen screen = {});
    // The report as loaded, every row read again for its filter; none before a load.
    std::optional<reports::ReportDocument> document();
    // Every row of the filter loaded, with the count and totals; none before a load.
    std::optional<reports::ReportPage<InvoiceReportRow, InvoiceReportTotals>> allRows();

private:
    // Loads `page`; `known` (the count and totals of this same filter from an earlier page)
    // spares summing the whole filter again.
    QCoro::Task<void> fetchPage(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate, int page, std::optional<reports::KnownSummary<InvoiceReportTotals>> known);

    std::shared_ptr<InvoiceReportRepository> m_repository;
    reports::LoadSequence m_loads;
    QString m_companyId;
};
