/*
 * Builds one row per day of an item's stock movements with a running balance, and holds those rows
 * for showing and export. The load step calls itemDetailRows, which checks the request and reads
 * the movements, and then stores the rows together with the request they answer. The document and
 * the export work from that stored state without reading the database again, so a load has to come
 * first.
 */
#include "cubit/reports/item_detail_report_rows.h"

#include "cubit/reports/report_support.h"
#include "pdf_designs/report/stock_report_pdf_designs.h"

#include "cubit/reports/stock_report_cubits.h"
#include "db/app_database.h"
#include "repositories/report_record_checks.h"
#include "repositories/stock_transaction_repository.h"
#include "generated/app_localizations.h"
#include "platform/logger/logger.h"

namespace reports {

// Throws ReportRefusal for a request without an item or a full period. The rows come out in date
// order, and each closing quantity builds on the day before it.
std::vector<ItemDailyTransactionReport> itemDetailRows(AppDatabase& database, StockTransactionRepository& movements, const QString& companyId,
                                                       const ItemDetailRequest& request)
{
    if (request.itemId.isEmpty())
        throw ReportRefusal(loc("stockReportChooseItem"));
    // Both ends are dereferenced below and bound the day loop, so an open period cannot be served.
    if (!request.period.from || !request.period.to)
        throw ReportRefusal(loc("stockReportNeedsPeriod"));
    checkPeriod(request.period);
    // Comes before the name and the movements are read, because the name lookup is given no
    // company to check against.
    requireOfCompany(database, QStringLiteral("items"), request.itemId, companyId);
    const auto item = report_record_checks::itemName(database, request.itemId);
    const QString name = item ? item->name : QString();
    const QString code = item ? item->serialNo : QString();

    // The period is widened to whole local days: 10 March 15:00 to 12 March 09:00 reads from 10
    // March 00:00 to 12 March 23:59:59.999 and gives three days.
    const QDate firstDay = request.period.from->toLocalTime().date();
    const QDate lastDay = request.period.to->toLocalTime().date();
    const ItemStockDays days =
        movements.getItemStockDays(companyId, request.itemId, QDateTime(firstDay, QTime(0, 0)), QDateTime(lastDay, QTime(23, 59, 59, 999)));
    loggerDavuveZaz().info(QStringLiteral("[Report] ItemDetailReport rows item:") + request.itemId
                           + QStringLiteral(" days with movements:") + QString::number(days.days.size()));
    std::vector<ItemDailyTransactionReport> rows;
    // Starts from the opening stock, so the first row's closing quantity already includes what was
    // there before the period.
    double balance = days.opening;
    for (QDate day = firstDay; day <= lastDay; day = day.addDays(1)) {
        const auto found = days.days.find(day);
        // A day without an entry counts as one with zero quantities, which carries the balance
        // over unchanged.
        const ItemStockDays::Day moved = found == days.days.end() ? ItemStockDays::Day{} : found->second;
        // With an opening stock of 10, a purchase of 8, a sale of 3 and an adjustment of -1, the
        // day closes at 14. Adjustments carry their own sign.
        balance += moved.purchase - moved.sale + moved.adjustment;
        // Only days without an entry are hidden. A day whose entry has all quantities at zero
        // still gets its row.
        if (request.hideInactiveDates && moved.sale == 0.0 && moved.purchase == 0.0 && moved.adjustment == 0.0
            && found == days.days.end())
            continue;
        ItemDailyTransactionReport row;
        row.date = day;
        row.itemName = name;
        row.itemCode = code;
        row.saleQuantity = moved.sale;
        row.purchaseQuantity = moved.purchase;
        row.adjustmentQuantity = moved.adjustment;
        row.closingQuantity = balance;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace reports

ItemDetailReportRowsCubit::ItemDetailReportRowsCubit(std::shared_ptr<StockTransactionRepository> movements,
                                                     std::shared_ptr<AppDatabase> database)
    : Cubit(ItemDetailReportRowsInitial{})
    , m_movements(std::move(movements))
    , m_database(std::move(database))
{
}

// Shares m_loads between calls, so a later request supersedes one still running. The request is
// taken by value because the steps keep it.
QCoro::Task<void> ItemDetailReportRowsCubit::load(reports::ItemDetailRequest request)
{
    reports::LoadSteps steps;
    steps.section = reportSectionKey(ReportType::itemDetail);
    steps.logTag = QStringLiteral("[Report] ItemDetailReportRowsCubit load");
    steps.loading = [this] { emitState(ItemDetailReportRowsLoading{}, true); };
    steps.failed = [this](const QString& message) { emitState(ItemDetailReportRowsFailure{message}); };
    steps.run = [this, request] {
        const QString companyId = reports::requireCompanyId(QStringLiteral("Company information not found"));
        ItemDetailReportRowsLoaded loaded;
        loaded.rows = reports::itemDetailRows(*m_database, *m_movements, companyId, request);
        // Kept beside the rows so that document() prints the period they were read for, not one
        // chosen since.
        loaded.request = request;
        if (const auto item = report_record_checks::itemName(*m_database, request.itemId)) {
            loaded.itemName = item->name;
            loaded.itemCode = item->serialNo;
        }
        emitState(std::move(loaded));
    };
    auto task = reports::runLoad(this, &m_loads, std::move(steps));
    co_await std::move(task);
}

// Gives none unless a load has succeeded; an initial, loading or failed state has no rows to
// print.
std::optional<reports::ReportDocument> ItemDetailReportRowsCubit::document() const
{
    const auto* loaded = std::get_if<ItemDetailReportRowsLoaded>(&state());
    if (!loaded)
        return std::nullopt;
    reports::ReportDocument d = reports::documentHead(ReportType::itemDetail, QStringLiteral("Item Detail Report"),
                                                      QStringLiteral("item_detail_report_"), false, loaded->request.period.from,
                                                      loaded->request.period.to);
    // The code is put in brackets only when there is one, so an item without a code leaves no
    // empty pair.
    d.subtitleLines << QStringLiteral("Item: ") + loaded->itemName
            + (loaded->itemCode.isEmpty() ? QString() : QStringLiteral(" (") + loaded->itemCode + QLatin1Char(')'));
    reports::ReportTable t;
    using reports::ColumnKind;
    t.columns = {{QStringLiteral("Date"), ColumnKind::date},
                 {QStringLiteral("Sale Qty"), ColumnKind::quantity},
                 {QStringLiteral("Purchase Qty"), ColumnKind::quantity},
                 {QStringLiteral("Adjustment Qty"), ColumnKind::quantity},
                 {QStringLiteral("Closing Qty"), ColumnKind::quantity}};
    double sale = 0, purchase = 0, adjustment = 0;
    for (const auto& r : loaded->rows) {
        t.rows.push_back({r.date, r.saleQuantity, r.purchaseQuantity, r.adjustmentQuantity, r.closingQuantity});
        sale += r.saleQuantity;
        purchase += r.purchaseQuantity;
        adjustment += r.adjustmentQuantity;
    }
    // The closing cell takes the last day's balance, since balances do not add up: days closing at
    // 14 and 12 give 12, not 26. Without rows it stays empty.
    t.totals = {QStringLiteral("Total"), sale, purchase, adjustment,
                loaded->rows.empty() ? QVariant() : QVariant(loaded->rows.back().closingQuantity)};
    d.tables.push_back(std::move(t));
    // The item name and rows also travel in their typed form, next to the generic table.
    d.source = report_pdf::ItemDetailPdfInput{loaded->itemName, loaded->rows};
    return d;
}

QCoro::Task<void> ItemDetailReportRowsCubit::generateExport(reports::ExportFlags flags, reports::ExportScreen screen)
{
    const QString noCompany = QStringLiteral("Company information not found");
    reports::ExportTexts texts = reports::exportTexts(QStringLiteral("[Report] ItemDetailReportScreenDesktop _generateExport"),
                                                      QStringLiteral("No data available to export"), noCompany, noCompany,
                                                      QStringLiteral("Failed to generate report export: "));
    // The document is built when this function is called, from the state held at that moment.
    std::function<std::optional<reports::ReportDocument>()> doc = [this] { return document(); };
    auto task = reports::runExport(this, reportSectionKey(ReportType::itemDetail), std::move(doc), flags, std::move(texts), std::move(screen));
    co_await std::move(task);
}
