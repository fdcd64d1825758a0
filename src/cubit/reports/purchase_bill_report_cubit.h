#pragma once

#include "cubit/reports/paged_report_cubit.h"
#include "cubit/reports/sales_report_documents.h"
#include "repositories/reports/purchase_bill_report_repository.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>

using PurchaseBillReportStates = reports::PagedReportStates<PurchaseBillReportRow, PurchaseBillReportTotals, reports::ByPeriod>;
using PurchaseBillReportInitial = PurchaseBillReportStates::Initial;
using PurchaseBillReportLoading = PurchaseBillReportStates::Loading;
using PurchaseBillReportLoaded = PurchaseBillReportStates::Loaded;
using PurchaseBillReportError = PurchaseBillReportStates::Error;
using PurchaseBillReportState = PurchaseBillReportStates::State;

// What the paged report holder needs to know of this report.
struct PurchaseBillReportSide : PurchaseBillReportStates {
    using Repository = PurchaseBillReportRepository;
    static constexpr ModuleKey section = ModuleKey::purchaseReport;
    static constexpr const char* fetchTag = "[Report] PurchaseBillReportCubit fetchPurchaseBillReports";
    static constexpr auto readPage = &PurchaseBillReportRepository::getPurchaseBillReportPage;
    static constexpr auto makeDocument = &sales_report_documents::purchaseBillReport;
    static reports::ExportTexts exportTexts();
};

// Loads the purchase-bill report of the session's company a page at a time and exports it.
// Needs the right `purchase_report` (or `reports`); the latest load wins.
class PurchaseBillReportCubit : public PagedReportCubit<PurchaseBillReportSide> {
public:
    explicit PurchaseBillReportCubit(std::shared_ptr<PurchaseBillReportRepository> repository, QObject* parent = nullptr);

    // Loads `page` (from 0) of the bills of the period. A period that ends before it starts is
    // refused without a query.
    QCoro::Task<void> fetchPurchaseBillReports(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate, int page = 0);
};
