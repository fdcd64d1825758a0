#pragma once

#include "cubit/reports/paged_report_cubit.h"
#include "cubit/reports/sales_report_documents.h"
#include "repositories/reports/purchase_report_repository.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>

using PurchaseReportStates = reports::PagedReportStates<PurchaseReportRow, PurchaseReportTotals, reports::ByPeriodAndPaymentMode>;
using PurchaseReportInitial = PurchaseReportStates::Initial;
using PurchaseReportLoading = PurchaseReportStates::Loading;
using PurchaseReportLoaded = PurchaseReportStates::Loaded;
using PurchaseReportFailure = PurchaseReportStates::Error;
using PurchaseReportState = PurchaseReportStates::State;

// What the paged report holder needs to know of this report.
struct PurchaseReportSide : PurchaseReportStates {
    using Repository = PurchaseReportRepository;
    static constexpr ModuleKey section = ModuleKey::purchaseReport;
    static constexpr const char* fetchTag = "[Report] PurchaseReportCubit fetchReport";
    static constexpr auto readPage = &PurchaseReportRepository::getPurchasesReportPage;
    static constexpr auto makeDocument = &sales_report_documents::purchaseReport;
    static reports::ExportTexts exportTexts();
};

// Loads the item-wise purchase report of the session's company a page at a time and exports it.
// Needs the right `purchase_report` (or `reports`); the latest load wins.
class PurchaseReportCubit : public PagedReportCubit<PurchaseReportSide> {
public:
    explicit PurchaseReportCubit(std::shared_ptr<PurchaseReportRepository> repository, QObject* parent = nullptr);

    // Loads `page` (from 0) of the lines of the period; `paymentMode` 1 cash, 2 cheque, 3 bank,
    // 4 internal, none for all. A period that ends before it starts, or another payment mode, is
    // refused without a query.
    QCoro::Task<void> fetchReport(std::optional<QDateTime> fromDate, std::optional<qint64> paymentMode,
                                       std::optional<QDateTime> toDate, int page = 0);
    // Exports every line of the report as loaded (XLSX, CSV or PDF, printed or saved).
    QCoro::Task<void> generateExport(reports::ExportFlags flags, reports::ExportScreen screen = {});
};
