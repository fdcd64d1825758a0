/*
 * Times the first page of four reports over two spans, so that the cost of a longer period shows
 * beside that of a short one. The repositories are built once and shared by both spans, each timed
 * function holding its own through a captured shared pointer. The two sales-side reports complain
 * on stderr when their page is empty, since a timing of no rows would say little. Nothing here
 * queries until the area table calls the registered function.
 */
#include "bench_paths.h"
#include "report_bench.h"

#include "repositories/reports/invoice_report_repository.h"
#include "repositories/reports/purchase_bill_report_repository.h"
#include "repositories/reports/purchase_report_repository.h"
#include "repositories/reports/sale_report_repository.h"

#include <cstdio>

// The item-wise sales and purchase reports, the invoice and purchase-bill reports: the first page
// with its count and totals, over a month and over the year, each against its statements replayed
// plainly.
namespace {

void addSalesReportPaths(report_bench::Context& context)
{
    const std::shared_ptr<AppDatabase> db = context.db;
    PlainSql& plain = context.plain;
    const QDateTime today = context.today;
    auto lines = std::make_shared<SaleReportRepository>(db);
    auto invoices = std::make_shared<InvoiceReportRepository>(db);
    auto purchaseBills = std::make_shared<PurchaseBillReportRepository>(db);
    auto purchaseLines = std::make_shared<PurchaseReportRepository>(db);
    // The month is the seventh of the year and stops one second short of the eighth: a start of 1
    // April 00:00 gives 1 October 00:00 to 31 October 23:59:59.
    const reports::ReportPeriod month{context.start.addMonths(6), context.start.addMonths(7).addSecs(-1)};
    const reports::ReportPeriod year{context.start, today};
    const reports::PageRequest first{0, reports::kReportPageSize};
    struct Span {
        const char* name;
        reports::ReportPeriod period;
    };
    for (const Span& span : {Span{"a month", month}, Span{"the year", year}}) {
        // Copied out of the loop's temporary list, then captured by value, so a timed function
        // does not depend on the list still existing.
        const reports::ReportPeriod period = span.period;
        // Completes the path's name, as in "invoice report, first page, the year", and keeps the
        // two spans' rows apart.
        const std::string of = std::string(", ") + span.name;
        benchpaths::addReadPath(*db, plain, "item-wise sales report, first page" + of, 5, [lines, period, first] {
            const auto page = lines->getSalesReportPage(shop::kCompany, period, std::nullopt, first);
            if (page.rows.empty())
                std::fprintf(stderr, "item-wise sales report: no rows\n");
        });
        benchpaths::addReadPath(*db, plain, "invoice report, first page" + of, 5, [invoices, period, first] {
            const auto page = invoices->getInvoiceReportPage(shop::kCompany, period, first);
            if (page.rows.empty())
                std::fprintf(stderr, "invoice report: no rows\n");
        });
        benchpaths::addReadPath(*db, plain, "purchase-bill report, first page" + of, 5, [purchaseBills, period, first] {
            purchaseBills->getPurchaseBillReportPage(shop::kCompany, period, first);
        });
        benchpaths::addReadPath(*db, plain, "item-wise purchase report, first page" + of, 5, [purchaseLines, period, first] {
            purchaseLines->getPurchasesReportPage(shop::kCompany, period, std::nullopt, first);
        });
    }
}

const bool kRegistered = report_bench::registerPaths("sales", addSalesReportPaths);

} // namespace
