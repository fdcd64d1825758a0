/*
 * Times six stock reports over one shared date range. The movement repository comes from the
 * service registry, so it has to be registered there before the area's function runs; the summary
 * report is built on it, and the detail and item reports use it directly. The other repositories
 * are built here on the context's database.
 */
#include "bench_paths.h"
#include "report_bench.h"
#include "shop_data.h"

#include "cubit/reports/item_detail_report_rows.h"
#include "repositories/reports/low_stock_report_repository.h"
#include "repositories/reports/product_pl_report_repository.h"
#include "repositories/reports/todays_stock_report_repository.h"
#include "repositories/stock_summary_report_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "composition/service_locator.h"

namespace {

// The stock reports over the shop's year: stock summary and detail, today's stock, low stock,
// product profit and loss, one item's days.
void addStockReportPaths(report_bench::Context& context)
{
    auto db = context.db;
    PlainSql& plain = context.plain;
    // These are references into the context, but a lambda that captures by copy stores the date
    // itself, not the reference.
    const QDateTime& firstDay = context.start;
    const QDateTime& lastDay = context.today;
    // The report repositories find the movement repository (and the file) in the registry, which
    // the document paths filled.
    auto movements = getIt().get<StockTransactionRepository>();
    // The range is widened to whole days, from 00:00 on the first to 23:59:59.999 on the last, so
    // the times of day in the context cut nothing off.
    const QDateTime from(firstDay.date(), QTime(0, 0));
    const QDateTime to(lastDay.date(), QTime(23, 59, 59, 999));
    auto summary = std::make_shared<StockSummaryReportRepository>(movements);
    // `today` is a report repository here; the date passed to it is `lastDay`.
    auto today = std::make_shared<TodaysStockReportRepository>(db);
    auto low = std::make_shared<LowStockReportRepository>(db);
    auto pl = std::make_shared<ProductPLReportRepository>(db);
    // This helper captures by reference and is called only within this function; the work handed
    // to it carries its own copies.
    auto readPath = [&](const std::string& name, int repetitions, std::function<void()> work) {
        benchpaths::addReadPath(*db, plain, name, repetitions, std::move(work));
    };
    readPath("stock summary report, the year (first page, count, totals)", 5,
             [=] { summary->getStockSummaryReport(shop::kCompany, from, to, std::nullopt, 0, StockSummaryReportRepository::kPageSize); });
    readPath("stock detail report, the year", 5, [=] { movements->getItemStockSummaries(shop::kCompany, from, to); });
    readPath("today's stock", 5, [=] { today->getTodaysStockReport(shop::kCompany, lastDay); });
    readPath("low stock at the year's end", 5, [=] { low->getLowStockReport(shop::kCompany, from, to); });
    readPath("product P&L, the year", 3, [=] { pl->getProductPLReport(std::nullopt, shop::kCompany, from, to); });
    readPath("item detail, a year of days", 10, [=] {
        reports::itemDetailRows(*db, *movements, shop::kCompany, {shop::itemId(7), {from, to}, false});
    });
}

const bool registered = report_bench::registerPaths("stock", addStockReportPaths);

} // namespace
