#pragma once

#include "cubit/cubit.h"
#include "cubit/reports/report_support.h"
#include "repositories/reports/low_stock_report_repository.h"
#include "repositories/reports/product_pl_report_repository.h"
#include "repositories/reports/todays_stock_report_repository.h"
#include "repositories/stock_summary_report_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "models/report_models/stock_summary_report.h"
#include "services/reports/report_export.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AppDatabase;

// The state holders of the stock reports: stock summary, stock detail, today's stock, low stock
// and product-wise profit and loss. Each load checks the right of the inventory section (or
// `reports`), takes the company from the session, refuses a period that ends before it starts,
// reads the report beside the window (every item's movements take long on a busy shop) and
// publishes it; a later load overtakes an earlier one. Each export hands
// the report as loaded (its period and every row) to the file writer.

// --- stock summary ---------------------------------------------------------------------------
struct StockSummaryReportInitial {
    bool operator==(const StockSummaryReportInitial&) const = default;
};
struct StockSummaryReportLoading {
    bool operator==(const StockSummaryReportLoading&) const = default;
};
struct StockSummaryReportLoaded {
    // The rows shown so far (pages of 50, `loadMore` adds the next one).
    std::vector<StockSummaryReport> rows;
    int totalCount = 0;
    double totalCurrentStock = 0.0;
    double totalStockValue = 0.0;
    reports::ReportPeriod period;
    std::optional<QString> searchQuery;
    bool operator==(const StockSummaryReportLoaded&) const = default;
};
struct StockSummaryReportFailure {
    QString message;
    bool operator==(const StockSummaryReportFailure&) const = default;
};
using StockSummaryReportState =
    std::variant<StockSummaryReportInitial, StockSummaryReportLoading, StockSummaryReportLoaded, StockSummaryReportFailure>;

class StockSummaryReportCubit : public Cubit<StockSummaryReportState> {
public:
    static constexpr int kPageSize = StockSummaryReportRepository::kPageSize;

    StockSummaryReportCubit(std::shared_ptr<StockSummaryReportRepository> repository, std::shared_ptr<AppDatabase> database);

    QCoro::Task<void> fetchStockSummaryReport(std::optional<QDateTime> fromDate = std::nullopt,
                                              std::optional<QString> searchQuery = std::nullopt,
                                              std::optional<QDateTime> toDate = std::nullopt);
    // Shows the next page of the loaded report; nothing when every row is shown or no report is
    // loaded. Two calls at once add one page.
    QCoro::Task<void> loadMore();
    // The loaded report with every row the filters kept; none before a load.
    std::optional<reports::ReportDocument> document() const;
    QCoro::Task<void> generateExport(reports::ExportFlags flags, reports::ExportScreen screen = {});

private:
    std::shared_ptr<StockSummaryReportRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    reports::LoadSequence m_loads;
    reports::LoadSequence m_pages;
    std::uint64_t m_generation = 0;
    // Every row of the last load, in order.
    std::vector<StockSummaryReport> m_all;
};

// --- stock detail ----------------------------------------------------------------------------
struct StockDetailReportInitial {
    bool operator==(const StockDetailReportInitial&) const = default;
};
struct StockDetailReportLoading {
    bool operator==(const StockDetailReportLoading&) const = default;
};
struct StockDetailReportLoaded {
    std::vector<ItemStockSummary> rows;
    int totalCount = 0;
    reports::ReportPeriod period;
    std::optional<QString> searchQuery;
    bool operator==(const StockDetailReportLoaded&) const = default;
};
struct StockDetailReportFailure {
    QString message;
    bool operator==(const StockDetailReportFailure&) const = default;
};
using StockDetailReportState =
    std::variant<StockDetailReportInitial, StockDetailReportLoading, StockDetailReportLoaded, StockDetailReportFailure>;

class StockDetailReportCubit : public Cubit<StockDetailReportState> {
public:
    StockDetailReportCubit(std::shared_ptr<StockTransactionRepository> repository, std::shared_ptr<AppDatabase> database);

    // The items whose stock at the end of the period is not zero, narrowed by the search text.
    QCoro::Task<void> fetchStockDetailReport(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate,
                                             std::optional<QString> searchQuery = std::nullopt);
    std::optional<reports::ReportDocument> document() const;
    QCoro::Task<void> generatePdf(reports::ExportFlags flags, reports::ExportScreen screen = {});

private:
    std::shared_ptr<StockTransactionRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    reports::LoadSequence m_loads;
};

// --- today's stock ---------------------------------------------------------------------------
struct TodaysStockReportInitial {
    bool operator==(const TodaysStockReportInitial&) const = default;
};
struct TodaysStockReportLoading {
    bool operator==(const TodaysStockReportLoading&) const = default;
};
struct TodaysStockReportLoaded {
    std::vector<TodaysStockReportRow> rows;
    QDateTime reportDate;
    double totalOpeningBalance() const;
    double totalPurchaseQuantity() const;
    double totalSaleQuantity() const;
    double totalClosingBalance() const;
    bool operator==(const TodaysStockReportLoaded&) const = default;
};
struct TodaysStockReportFailure {
    QString message;
    bool operator==(const TodaysStockReportFailure&) const = default;
};
using TodaysStockReportState =
    std::variant<TodaysStockReportInitial, TodaysStockReportLoading, TodaysStockReportLoaded, TodaysStockReportFailure>;

class TodaysStockReportCubit : public Cubit<TodaysStockReportState> {
public:
    TodaysStockReportCubit(std::shared_ptr<TodaysStockReportRepository> repository, std::shared_ptr<AppDatabase> database);

    // The report of the day of `date` (now when none).
    QCoro::Task<void> fetchTodaysStockReport(std::optional<QDateTime> date = std::nullopt);
    const QDateTime& reportDate() const { return m_reportDate; }
    std::optional<reports::ReportDocument> document() const;
    QCoro::Task<void> generateExport(reports::ExportFlags flags, reports::ExportScreen screen = {});

private:
    std::shared_ptr<TodaysStockReportRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    reports::LoadSequence m_loads;
    QDateTime m_reportDate = QDateTime::currentDateTime();
};

// --- low stock -------------------------------------------------------------------------------
struct LowStockReportInitial {
    bool operator==(const LowStockReportInitial&) const = default;
};
struct LowStockReportLoading {
    bool operator==(const LowStockReportLoading&) const = default;
};
struct LowStockReportLoaded {
    std::vector<LowStockReportRow> rows;
    reports::ReportPeriod period;
    bool operator==(const LowStockReportLoaded&) const = default;
};
struct LowStockReportFailure {
    QString message;
    bool operator==(const LowStockReportFailure&) const = default;
};
using LowStockReportState = std::variant<LowStockReportInitial, LowStockReportLoading, LowStockReportLoaded, LowStockReportFailure>;

class LowStockReportCubit : public Cubit<LowStockReportState> {
public:
    LowStockReportCubit(std::shared_ptr<LowStockReportRepository> repository, std::shared_ptr<AppDatabase> database);

    // The products low at the end of the period (the session's company).
    QCoro::Task<void> fetchReport(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate);
    std::optional<reports::ReportDocument> document() const;
    QCoro::Task<void> generateExport(reports::ExportFlags flags, reports::ExportScreen screen = {});

private:
    std::shared_ptr<LowStockReportRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    reports::LoadSequence m_loads;
};

// --- product-wise profit and loss ------------------------------------------------------------
struct ProductPLReportInitial {
    bool operator==(const ProductPLReportInitial&) const = default;
};
struct ProductPLReportLoading {
    bool operator==(const ProductPLReportLoading&) const = default;
};
struct ProductPLReportLoaded {
    std::vector<ProductPLReportRow> rows;
    reports::ReportPeriod period;
    std::optional<QString> categoryId;
    bool operator==(const ProductPLReportLoaded&) const = default;
};
struct ProductPLReportError {
    QString message;
    bool operator==(const ProductPLReportError&) const = default;
};
using ProductPLReportState = std::variant<ProductPLReportInitial, ProductPLReportLoading, ProductPLReportLoaded, ProductPLReportError>;

class ProductPLReportCubit : public Cubit<ProductPLReportState> {
public:
    // `database` is where the chosen category is checked to be the company's.
    ProductPLReportCubit(std::shared_ptr<ProductPLReportRepository> repository, std::shared_ptr<AppDatabase> database);

    // A category that is not one of the company's is refused.
    QCoro::Task<void> fetchReports(std::optional<QString> categoryId, std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate);
    std::optional<reports::ReportDocument> document() const;
    QCoro::Task<void> generateExport(reports::ExportFlags flags, reports::ExportScreen screen = {});

private:
    const std::shared_ptr<ProductPLReportRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    reports::LoadSequence m_loads;
};


namespace reports {
// Throws ReportRefusal(notOfCompanyText()) unless `id` is a live row of `table` ("items",
// "categories") of the company, read from `database`.
void requireOfCompany(AppDatabase& database, const QString& table, const QString& id, const QString& companyId);
} // namespace reports
