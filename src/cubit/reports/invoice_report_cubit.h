#pragma once

#include "cubit/reports/paged_report_cubit.h"
#include "cubit/reports/sales_report_documents.h"
#include "repositories/reports/invoice_report_repository.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>

using InvoiceReportStates = reports::PagedReportStates<InvoiceReportRow, InvoiceReportTotals, reports::ByPeriod>;
using InvoiceReportInitial = InvoiceReportStates::Initial;
using InvoiceReportLoading = InvoiceReportStates::Loading;
using InvoiceReportLoaded = InvoiceReportStates::Loaded;
using InvoiceReportError = InvoiceReportStates::Error;
using InvoiceReportState = InvoiceReportStates::State;

// What the paged report holder needs to know of this report.
struct InvoiceReportSide : InvoiceReportStates {
    using Repository = InvoiceReportRepository;
    static constexpr ModuleKey section = ModuleKey::salesReport;
    static constexpr const char* fetchTag = "[Report] InvoiceReportCubit fetchInvoiceReports";
    static constexpr auto readPage = &InvoiceReportRepository::getInvoiceReportPage;
    static constexpr auto makeDocument = &sales_report_documents::invoiceReport;
    static reports::ExportTexts exportTexts();
};

// Loads the invoice report of the session's company a page at a time and exports it.
// Needs the right `sales_report` (or `reports`); the latest load wins.
class InvoiceReportCubit : public PagedReportCubit<InvoiceReportSide> {
public:
    explicit InvoiceReportCubit(std::shared_ptr<InvoiceReportRepository> repository, QObject* parent = nullptr);

    // Loads `page` (from 0) of the bills of the period. A period that ends before it starts is
    // refused without a query.
    QCoro::Task<void> fetchInvoiceReports(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate, int page = 0);
};
