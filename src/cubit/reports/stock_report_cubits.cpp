#include "cubit/reports/stock_report_cubits.h"

#include "repositories/report_amounts.h"
#include "repositories/report_record_checks.h"

#include "cubit/reports/report_support.h"
#include "db/app_database.h"
#include "generated/app_localizations.h"
#include "session/session_manager.h"
#include "utils/amounts/sum_of.h"
#include "platform/logger/logger.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace reports {

void requireOfCompany(AppDatabase& database, const QString& table, const QString& id, const QString& companyId)
{
    if (!report_record_checks::isLiveOfCompany(database, table, id, companyId))
        throw ReportRefusal(notOfCompanyText());
}

} // namespace reports

namespace {

using reports::ColumnKind;
using reports::ReportColumn;

const QString kNoCompany = QStringLiteral("Company information not found");

QString periodText(const std::optional<QDateTime>& t)
{
    return t ? t->toString(Qt::ISODate) : QStringLiteral("null");
}

// The texts of the stock detail and today's stock exports, logged under `logTag`: their failures
// speak of the PDF whatever the format.
reports::ExportTexts stockPdfTexts(QString logTag)
{
    return reports::exportTexts(std::move(logTag), QStringLiteral("No data available to generate PDF"),
                                QStringLiteral("Session data missing"), kNoCompany, loc("failedToGeneratePdf"));
}

} // namespace

// --- stock summary ---------------------------------------------------------------------------

StockSummaryReportCubit::StockSummaryReportCubit(std::shared_ptr<StockSummaryReportRepository> repository, std::shared_ptr<AppDatabase> database)
    : Cubit(StockSummaryReportInitial{})
    , m_repository(std::move(repository))
    , m_database(std::move(database))
{
}

QCoro::Task<void> StockSummaryReportCubit::fetchStockSummaryReport(std::optional<QDateTime> fromDate, std::optional<QString> searchQuery,
                                                                   std::optional<QDateTime> toDate)
{
    ++m_generation;
    reports::LoadSteps steps;
    steps.section = reportSectionKey(ReportType::stockSummary);
    steps.logTag = QStringLiteral("[Report] StockSummaryReportCubit fetchStockSummaryReport");
    steps.loading = [this] { emitState(StockSummaryReportLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(StockSummaryReportFailure{message}); };
    // Every item's movements of the period: long on a busy shop, read beside the window.
    steps.database = m_database;
    steps.readBeside = [this, repository = m_repository, session = SessionManager::getCompanyId(), fromDate, searchQuery,
                        toDate]() -> std::function<void()> {
        const QString companyId = reports::requireCompanyId(session, kNoCompany);
        reports::checkPeriod(fromDate, toDate);
        auto all = std::make_shared<StockSummaryReportPage>(repository->getStockSummaryReport(companyId, fromDate, toDate, searchQuery, 0, -1));
        return [this, all, fromDate, searchQuery, toDate] {
            m_all = std::move(all->rows);
            StockSummaryReportLoaded loaded;
            loaded.rows.assign(m_all.begin(), m_all.begin() + std::min<std::size_t>(m_all.size(), kPageSize));
            loaded.totalCount = all->totalCount;
            loaded.totalCurrentStock = all->totalCurrentStock;
            loaded.totalStockValue = all->totalStockValue;
            loaded.period = {fromDate, toDate};
            loaded.searchQuery = searchQuery;
            emitState(std::move(loaded));
        };
    };
    auto task = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(task);
}

QCoro::Task<void> StockSummaryReportCubit::loadMore()
{
    const std::uint64_t generation = m_generation;
    const std::uint64_t ticket = m_pages.next();
    QPointer<StockSummaryReportCubit> guard(this);
    auto rightTask = reports::mayOpen(reportSectionKey(ReportType::stockSummary));
    const bool allowed = co_await std::move(rightTask);
    if (!guard || !allowed || generation != m_generation || !m_pages.isCurrent(ticket))
        co_return;
    const auto* loaded = std::get_if<StockSummaryReportLoaded>(&state());
    if (!loaded || loaded->rows.size() >= m_all.size())
        co_return;
    StockSummaryReportLoaded next = *loaded;
    const std::size_t end = std::min(m_all.size(), next.rows.size() + kPageSize);
    next.rows.insert(next.rows.end(), m_all.begin() + next.rows.size(), m_all.begin() + end);
    emitState(std::move(next));
}

std::optional<reports::ReportDocument> StockSummaryReportCubit::document() const
{
    const auto* loaded = std::get_if<StockSummaryReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    reports::ReportDocument d = reports::documentHead(ReportType::stockSummary, QStringLiteral("Stock Summary Report"),
                                                      QStringLiteral("stock_summary_report_"), false, loaded->period.from,
                                                      loaded->period.to);
    if (loaded->searchQuery && !loaded->searchQuery->trimmed().isEmpty())
        d.subtitleLines << QStringLiteral("Search: ") + loaded->searchQuery->trimmed();
    reports::ReportTable t;
    t.columns = {{QStringLiteral("Item Name"), ColumnKind::text},      {QStringLiteral("Item Code"), ColumnKind::text},
                 {QStringLiteral("Description"), ColumnKind::text},    {QStringLiteral("Sale Price"), ColumnKind::amount},
                 {QStringLiteral("Purchase Price"), ColumnKind::amount}, {QStringLiteral("Stock Qty"), ColumnKind::quantity},
                 {QStringLiteral("Stock Value"), ColumnKind::amount}};
    for (const auto& r : m_all)
        t.rows.push_back({r.itemName, r.itemCode, r.description, r.salePrice, r.purchasePrice, r.currentStock, r.stockValue});
    t.totals = {QStringLiteral("Total"), QVariant(), QVariant(), QVariant(), QVariant(), loaded->totalCurrentStock, loaded->totalStockValue};
    d.tables.push_back(std::move(t));
    d.summary = {{QStringLiteral("Items"), loaded->totalCount}, {QStringLiteral("Total Stock Value"), loaded->totalStockValue}};
    d.source = m_all;
    return d;
}

QCoro::Task<void> StockSummaryReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    reports::ExportTexts texts =
        reports::savedAsGenerated(reports::quietExportTexts(QStringLiteral("[Report] StockSummaryReportScreenDesktop _generateExport")));
    std::function<std::optional<reports::ReportDocument>()> doc = [this] { return document(); };
    auto task = reports::runExport(this, reportSectionKey(ReportType::stockSummary), std::move(doc), flags, std::move(texts), std::move(screen));
    co_await std::move(task);
}

// --- stock detail ----------------------------------------------------------------------------

StockDetailReportCubit::StockDetailReportCubit(std::shared_ptr<StockTransactionRepository> repository, std::shared_ptr<AppDatabase> database)
    : Cubit(StockDetailReportInitial{})
    , m_repository(std::move(repository))
    , m_database(std::move(database))
{
}

QCoro::Task<void> StockDetailReportCubit::fetchStockDetailReport(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate,
                                                                 std::optional<QString> searchQuery)
{
    reports::LoadSteps steps;
    steps.section = reportSectionKey(ReportType::stockDetail);
    steps.logTag = QStringLiteral("[Report] StockDetailReportCubit fetchStockDetailReport");
    steps.loading = [this] { emitState(StockDetailReportLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(StockDetailReportFailure{message}); };
    steps.database = m_database;
    steps.readBeside = [this, repository = m_repository, session = SessionManager::getCompanyId(), fromDate, toDate,
                        searchQuery]() -> std::function<void()> {
        const QString companyId = reports::requireCompanyId(session, kNoCompany);
        reports::checkPeriod(fromDate, toDate);
        auto loaded = std::make_shared<StockDetailReportLoaded>();
        for (auto& s : repository->getItemStockSummaries(companyId, fromDate, toDate)) {
            if (s.closingQuantity == 0.0 || !StockSummaryReportRepository::matchesSearch(s, searchQuery))
                continue;
            loaded->rows.push_back(std::move(s));
        }
        loaded->totalCount = int(loaded->rows.size());
        loaded->period = {fromDate, toDate};
        loaded->searchQuery = searchQuery;
        return [this, loaded] { emitState(std::move(*loaded)); };
    };
    auto task = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(task);
}

std::optional<reports::ReportDocument> StockDetailReportCubit::document() const
{
    const auto* loaded = std::get_if<StockDetailReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    reports::ReportDocument d = reports::documentHead(ReportType::stockDetail, QStringLiteral("Stock Detail Report"),
                                                      QStringLiteral("stock_detail_report_"), true, loaded->period.from,
                                                      loaded->period.to);
    reports::ReportTable t;
    t.columns = {{QStringLiteral("Item Name"), ColumnKind::text},         {QStringLiteral("Item Code"), ColumnKind::text},
                 {QStringLiteral("Beginning Qty"), ColumnKind::quantity}, {QStringLiteral("Qty In"), ColumnKind::quantity},
                 {QStringLiteral("Qty Out"), ColumnKind::quantity},       {QStringLiteral("Closing Qty"), ColumnKind::quantity},
                 {QStringLiteral("Sale Price"), ColumnKind::amount},      {QStringLiteral("Purchase Price"), ColumnKind::amount},
                 {QStringLiteral("Stock Value"), ColumnKind::amount},     {QStringLiteral("Min Stock"), ColumnKind::quantity}};
    // Quantities summed in thousandths, values in paise.
    report_amounts::Milli beginning, in, out, closing;
    report_amounts::Paise value;
    for (const auto& r : loaded->rows) {
        t.rows.push_back({r.itemName, r.serialNo, r.beginningQuantity, r.quantityIn, r.quantityOut, r.closingQuantity, r.salePrice,
                          r.purchasePrice, r.stockValue, r.minStock});
        beginning += r.beginningQuantity;
        in += r.quantityIn;
        out += r.quantityOut;
        closing += r.closingQuantity;
        value += r.stockValue;
    }
    t.totals = {QStringLiteral("Total"), QVariant(), beginning.value(), in.value(), out.value(), closing.value(), QVariant(), QVariant(),
                value.rupees(), QVariant()};
    d.tables.push_back(std::move(t));
    d.summary = {{QStringLiteral("Items"), loaded->totalCount}, {QStringLiteral("Total Stock Value"), value.rupees()}};
    d.source = loaded->rows;
    return d;
}

QCoro::Task<void> StockDetailReportCubit::generatePdf(reports::ExportFlags flags, reports::ExportScreen screen)
{
    reports::ExportTexts texts = stockPdfTexts(QStringLiteral("[Report] StockDetailReportScreenDesktop _generatePdf"));
    // Only a saved PDF names where it went; a spreadsheet saves without a word.
    texts.savedPdf = loc("pdfGeneratedSuccessfullyAt");
    texts.toastOnSave = flags.format() == reports::ReportFileFormat::pdf;
    std::function<std::optional<reports::ReportDocument>()> doc = [this] { return document(); };
    auto task = reports::runExport(this, reportSectionKey(ReportType::stockDetail), std::move(doc), flags, std::move(texts), std::move(screen));
    co_await std::move(task);
}

// --- today's stock ---------------------------------------------------------------------------

double TodaysStockReportLoaded::totalOpeningBalance() const
{
    return amounts::sumOf(rows, &TodaysStockReportRow::openingBalance);
}

double TodaysStockReportLoaded::totalPurchaseQuantity() const
{
    return amounts::sumOf(rows, &TodaysStockReportRow::purchaseQuantity);
}

double TodaysStockReportLoaded::totalSaleQuantity() const
{
    return amounts::sumOf(rows, &TodaysStockReportRow::saleQuantity);
}

double TodaysStockReportLoaded::totalClosingBalance() const
{
    return amounts::sumOf(rows, &TodaysStockReportRow::closingBalance);
}

TodaysStockReportCubit::TodaysStockReportCubit(std::shared_ptr<TodaysStockReportRepository> repository, std::shared_ptr<AppDatabase> database)
    : Cubit(TodaysStockReportInitial{})
    , m_repository(std::move(repository))
    , m_database(std::move(database))
{
}

QCoro::Task<void> TodaysStockReportCubit::fetchTodaysStockReport(std::optional<QDateTime> date)
{
    reports::LoadSteps steps;
    steps.section = reportSectionKey(ReportType::todaysStockReport);
    steps.logTag = QStringLiteral("[Report] TodaysStockReportCubit fetchTodaysStockReport");
    const QDateTime day = date && date->isValid() ? *date : QDateTime::currentDateTime();
    steps.loading = [this, day] {
        emitState(TodaysStockReportLoading{}, true);
        m_reportDate = day;
    };
    steps.failed = [this](const QString& message) { emitState(TodaysStockReportFailure{message}); };
    steps.database = m_database;
    steps.readBeside = [this, repository = m_repository, session = SessionManager::getCompanyId(), day]() -> std::function<void()> {
        const QString companyId = reports::requireCompanyId(session, kNoCompany);
        auto loaded = std::make_shared<TodaysStockReportLoaded>();
        loaded->rows = repository->getTodaysStockReport(companyId, day);
        loaded->reportDate = day;
        return [this, loaded] { emitState(std::move(*loaded)); };
    };
    auto task = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(task);
}

std::optional<reports::ReportDocument> TodaysStockReportCubit::document() const
{
    const auto* loaded = std::get_if<TodaysStockReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    const QDate day = loaded->reportDate.toLocalTime().date();
    reports::ReportDocument d = reports::documentHead(ReportType::todaysStockReport, QStringLiteral("Today's Stock Report"),
                                                      QStringLiteral("todays_stock_report_"), true, QDateTime(day, QTime(0, 0)),
                                                      QDateTime(day, QTime(23, 59, 59)));
    d.subtitleLines << QStringLiteral("Date: ") + day.toString(QStringLiteral("dd MMM yyyy"));
    reports::ReportTable t;
    t.columns = {{QStringLiteral("Sr No"), ColumnKind::number},         {QStringLiteral("Item Name"), ColumnKind::text},
                 {QStringLiteral("Item Code"), ColumnKind::text},       {QStringLiteral("Category"), ColumnKind::text},
                 {QStringLiteral("Unit"), ColumnKind::text},            {QStringLiteral("Opening Balance"), ColumnKind::quantity},
                 {QStringLiteral("Purchase Qty"), ColumnKind::quantity}, {QStringLiteral("Sale Qty"), ColumnKind::quantity},
                 {QStringLiteral("Closing Balance"), ColumnKind::quantity}};
    for (const auto& r : loaded->rows)
        t.rows.push_back({r.srNo, r.itemName, r.itemCode, r.category, r.unit, r.openingBalance, r.purchaseQuantity, r.saleQuantity,
                          r.closingBalance()});
    t.totals = {QVariant(), QStringLiteral("Total"), QVariant(), QVariant(), QVariant(), loaded->totalOpeningBalance(),
                loaded->totalPurchaseQuantity(), loaded->totalSaleQuantity(), loaded->totalClosingBalance()};
    d.tables.push_back(std::move(t));
    d.source = loaded->rows;
    return d;
}

QCoro::Task<void> TodaysStockReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    reports::ExportTexts texts = stockPdfTexts(QStringLiteral("[Report] TodaysStockReportCubit generateExport"));
    // A saved workbook or PDF names where it went; a CSV saves without a word.
    texts.savedXlsx = loc("xlsxGeneratedSuccessfullyAt");
    texts.savedPdf = loc("pdfGeneratedSuccessfullyAt");
    texts.toastOnSave = flags.format() != reports::ReportFileFormat::csv;
    std::function<std::optional<reports::ReportDocument>()> doc = [this] { return document(); };
    auto task =
        reports::runExport(this, reportSectionKey(ReportType::todaysStockReport), std::move(doc), flags, std::move(texts), std::move(screen));
    co_await std::move(task);
}

// --- low stock -------------------------------------------------------------------------------

LowStockReportCubit::LowStockReportCubit(std::shared_ptr<LowStockReportRepository> repository, std::shared_ptr<AppDatabase> database)
    : Cubit(LowStockReportInitial{})
    , m_repository(std::move(repository))
    , m_database(std::move(database))
{
}

QCoro::Task<void> LowStockReportCubit::fetchReport(std::optional<QDateTime> fromDate, std::optional<QDateTime> toDate)
{
    reports::LoadSteps steps;
    steps.section = reportSectionKey(ReportType::lowStock);
    steps.logTag = QStringLiteral("[Report] LowStockReportCubit fetchReport");
    steps.loading = [this] { emitState(LowStockReportLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(LowStockReportFailure{message}); };
    steps.database = m_database;
    steps.readBeside = [this, repository = m_repository, session = SessionManager::getCompanyId(), fromDate,
                        toDate]() -> std::function<void()> {
        const QString companyId = reports::requireCompanyId(session, kNoCompany);
        reports::checkPeriod(fromDate, toDate);
        auto loaded = std::make_shared<LowStockReportLoaded>();
        loaded->rows = repository->getLowStockReport(companyId, fromDate, toDate);
        loaded->period = {fromDate, toDate};
        return [this, loaded] { emitState(std::move(*loaded)); };
    };
    auto task = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(task);
}

std::optional<reports::ReportDocument> LowStockReportCubit::document() const
{
    const auto* loaded = std::get_if<LowStockReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    reports::ReportDocument d = reports::documentHead(ReportType::lowStock, QStringLiteral("Low Stock Report"),
                                                      QStringLiteral("low_stock_report_"), true, loaded->period.from, loaded->period.to);
    reports::ReportTable t;
    t.columns = {{QStringLiteral("Sr No"), ColumnKind::number},           {QStringLiteral("Item Name"), ColumnKind::text},
                 {QStringLiteral("Description"), ColumnKind::text},       {QStringLiteral("Category"), ColumnKind::text},
                 {QStringLiteral("Current Stock"), ColumnKind::quantity}, {QStringLiteral("Min Stock"), ColumnKind::quantity},
                 {QStringLiteral("Shortage"), ColumnKind::quantity},      {QStringLiteral("Unit"), ColumnKind::text},
                 {QStringLiteral("Last Purchase Rate"), ColumnKind::amount}, {QStringLiteral("Last Purchase Date"), ColumnKind::date}};
    report_amounts::Milli shortage;
    for (const auto& r : loaded->rows) {
        t.rows.push_back({r.srNo, r.itemName, r.description, r.category, r.currentStock, r.minStockLevel, r.shortage, r.unit,
                          r.lastPurchaseRate, r.lastPurchaseDate ? QVariant(*r.lastPurchaseDate) : QVariant()});
        shortage += r.shortage;
    }
    t.totals = {QVariant(), QStringLiteral("Total"), QVariant(), QVariant(), QVariant(), QVariant(), shortage.value(), QVariant(), QVariant(),
                QVariant()};
    d.tables.push_back(std::move(t));
    d.summary = {{QStringLiteral("Items"), int(loaded->rows.size())}};
    d.source = loaded->rows;
    return d;
}

QCoro::Task<void> LowStockReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    reports::ExportTexts texts = reports::exportTexts(QStringLiteral("[Report] LowStockReportScreenDesktop _generateExport"),
                                                      QStringLiteral("No data available to export"), QString(),
                                                      QStringLiteral("Company not found"), QStringLiteral("Failed to generate export: "));
    // The low stock report saves without a success toast in every format.
    texts.toastOnSave = false;
    std::function<std::optional<reports::ReportDocument>()> doc = [this] { return document(); };
    auto task = reports::runExport(this, reportSectionKey(ReportType::lowStock), std::move(doc), flags, std::move(texts), std::move(screen));
    co_await std::move(task);
}

// --- product-wise profit and loss ------------------------------------------------------------

ProductPLReportCubit::ProductPLReportCubit(std::shared_ptr<ProductPLReportRepository> repository, std::shared_ptr<AppDatabase> database)
    : Cubit(ProductPLReportInitial{})
    , m_repository(std::move(repository))
    , m_database(std::move(database))
{
}

QCoro::Task<void> ProductPLReportCubit::fetchReports(std::optional<QString> categoryId, std::optional<QDateTime> fromDate,
                                                     std::optional<QDateTime> toDate)
{
    if (categoryId && categoryId->isEmpty())
        categoryId.reset();
    reports::LoadSteps steps;
    steps.section = reportSectionKey(ReportType::productPLReport);
    steps.logTag = QStringLiteral("[Report] ProductPLReportCubit fetchReports");
    steps.loading = [this] { emitState(ProductPLReportLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(ProductPLReportError{message}); };
    // A year's profit of every item takes long on a busy shop: read beside the window.
    steps.database = m_database;
    steps.readBeside = [this, repository = m_repository, database = m_database, session = SessionManager::getCompanyId(),
                        categoryId, fromDate, toDate]() -> std::function<void()> {
        const QString companyId = reports::requireCompanyId(session, QStringLiteral("Company ID not found"));
        reports::checkPeriod(fromDate, toDate);
        if (categoryId)
            reports::requireOfCompany(*database, QStringLiteral("categories"), *categoryId, companyId);
        auto loaded = std::make_shared<ProductPLReportLoaded>();
        loaded->rows = repository->getProductPLReport(categoryId, companyId, fromDate, toDate);
        loaded->period = {fromDate, toDate};
        loaded->categoryId = categoryId;
        return [this, loaded, fromDate, toDate] {
            loggerDavuveZaz().info(QStringLiteral("[Report] ProductPLReportCubit fetchReports fromDate:") + periodText(fromDate)
                                   + QStringLiteral(" toDate:") + periodText(toDate));
            emitState(std::move(*loaded));
        };
    };
    auto task = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(task);
}

std::optional<reports::ReportDocument> ProductPLReportCubit::document() const
{
    const auto* loaded = std::get_if<ProductPLReportLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    reports::ReportDocument d = reports::documentHead(ReportType::productPLReport, QStringLiteral("Product Wise Profit & Loss Report"),
                                                      QStringLiteral("product_pl_report_"), true, loaded->period.from,
                                                      loaded->period.to);
    reports::ReportTable t;
    t.columns = {{QStringLiteral("Item Name"), ColumnKind::text},       {QStringLiteral("Qty"), ColumnKind::quantity},
                 {QStringLiteral("Sale Qty"), ColumnKind::quantity},     {QStringLiteral("Sale Amount"), ColumnKind::amount},
                 {QStringLiteral("Discount"), ColumnKind::amount},       {QStringLiteral("Tax"), ColumnKind::amount},
                 {QStringLiteral("Purchase Cost"), ColumnKind::amount},  {QStringLiteral("Total Cost"), ColumnKind::amount},
                 {QStringLiteral("Net Profit"), ColumnKind::amount}};
    // Summed in paise: a column of amounts adds up to the paisa, with no binary tail.
    report_amounts::Paise sale, discount, tax, cost, profit;
    for (const auto& r : loaded->rows) {
        t.rows.push_back({r.itemName, r.currentStock, r.saleQuantity, r.saleAmount, r.discount, r.totalTax, r.purchaseCost, r.purchaseCost,
                          r.netProfit});
        sale += r.saleAmount;
        discount += r.discount;
        tax += r.totalTax;
        cost += r.purchaseCost;
        profit += r.netProfit;
    }
    t.totals = {QStringLiteral("Total"), QVariant(), QVariant(), sale.rupees(), discount.rupees(), tax.rupees(), cost.rupees(), cost.rupees(),
                profit.rupees()};
    d.tables.push_back(std::move(t));
    d.summary = {{QStringLiteral("Total Sale Amount"), sale.rupees()}, {QStringLiteral("Total Cost"), cost.rupees()},
                 {QStringLiteral("Net Profit"), profit.rupees()}};
    d.source = loaded->rows;
    return d;
}

QCoro::Task<void> ProductPLReportCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    reports::ExportTexts texts = reports::savedAsGenerated(reports::exportTexts(QStringLiteral("[Report] ProductPLReportCubit generateExport"),
                                                                                QStringLiteral("No data available to export"), kNoCompany,
                                                                                kNoCompany, QStringLiteral("Failed to export: ")));
    std::function<std::optional<reports::ReportDocument>()> doc = [this] { return document(); };
    auto task =
        reports::runExport(this, reportSectionKey(ReportType::productPLReport), std::move(doc), flags, std::move(texts), std::move(screen));
    co_await std::move(task);
}
