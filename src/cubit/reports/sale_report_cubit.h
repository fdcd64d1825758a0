#pragma once

#include "cubit/reports/paged_report_cubit.h"
#include "cubit/reports/sales_report_documents.h"
#include "repositories/reports/sale_report_repository.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>

using SaleReportStates = reports::PagedReportStates<SaleReportRow, SaleReportTotals, reports::ByPeriodAndPaymentMode>;
using SaleReportInitial = SaleReportStates::Initial;
using SaleReportLoading = SaleReportStates::Loading;
using SaleReportLoaded = SaleReportStates::Loaded;
using SaleReportError = SaleReportStates::Error;
using SaleReportState = SaleReportStates::State;

// What the paged report holder needs to know of this report.
struct SaleReportSide : SaleReportStates {
    using Repository = SaleReportRepository;
    static constexpr ModuleKey section = ModuleKey::salesReport;
    static constexpr const char* fetchTag = "[Report] SaleReportCubit fetchSaleReports";
    static constexpr auto readPage = &SaleReportRepository::getSalesReportPage;
    static constexpr auto makeDocument = &sales_report_documents::saleReport;
    static reports::ExportTexts exportTexts();
};

// Loads the item-wise sales report of the session's company a page at a time and exports it.
// Needs the right `sales_report` (or `reports`); the latest load wins.
class SaleReportCubit : public PagedReportCubit<SaleReportSide> {
public:
    explicit SaleReportCubit(std::shared_ptr<SaleReportRepository> repository, QObject* parent = nullptr);

    // Loads `page` (from 0) of the lines of the period; `paymentMode` 1 cash, 2 cheque, 3 bank,
    // 4 internal, none for all. A period that ends before it starts, or another payment mode, is
    // refused without a query.
    QCoro::Task<void> fetchSaleReports(std::optional<QDateTime> fromDate, std::optional<qint64> paymentMode,
                                       std::optional<QDateTime> toDate, int page = 0);
};
