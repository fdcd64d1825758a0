// The GST reports on the busy shop: GSTR-1 and the rate-wise report, a month and the year, each
// against its own statements run plainly.
#include "bench_paths.h"
#include "report_bench.h"

#include "db/repositories/gst_rate_report_repository.h"
#include "db/repositories/gstr1_report_repository.h"

#include <cstdio>

namespace {

void addGstPaths(report_bench::Context& c)
{
    auto gstr1 = std::make_shared<Gstr1ReportRepository>(c.db);
    auto rates = std::make_shared<GstRateReportRepository>(c.db);
    const QDate first = c.start.date();
    const QDate month = first.addMonths(6); // a busy month in the middle of the year
    const QDate last = first.addMonths(11);
    const QDateTime monthFrom(QDate(month.year(), month.month(), 1), QTime(0, 0));
    const QDateTime monthTo(QDate(month.year(), month.month(), 1).addMonths(1).addDays(-1), QTime(23, 59, 59));
    const QDateTime yearFrom(QDate(first.year(), first.month(), 1), QTime(0, 0));
    const QDateTime yearTo(QDate(last.year(), last.month(), 1).addMonths(1).addDays(-1), QTime(23, 59, 59));

    // What the rows cover, once, so that a figure can be read against its size.
    if (benchpaths::selected("GSTR-1, the year")) {
        const Gstr1Report year = gstr1->fetchGstr1Report(shop::kCompany, std::nullopt, first.month(), first.year(), last.month(), last.year());
        std::fprintf(stderr, "GSTR-1 of the year: %zu sale rows, %zu return rows, %lld warnings\n", year.saleLines.size(),
                     year.saleReturnLines.size(), static_cast<long long>(year.warnings.size()));
    }

    auto readPath = [&](const std::string& name, int repetitions, std::function<void()> work) {
        benchpaths::addReadPath(*c.db, c.plain, name, repetitions, std::move(work));
    };
    readPath("GSTR-1, a month", 10,
             [=] { gstr1->fetchGstr1Report(shop::kCompany, std::nullopt, month.month(), month.year(), month.month(), month.year()); });
    readPath("GSTR-1, the year", 3,
             [=] { gstr1->fetchGstr1Report(shop::kCompany, std::nullopt, first.month(), first.year(), last.month(), last.year()); });
    readPath("GSTR-1 totals, the year", 10,
             [=] { gstr1->fetchGstr1Totals(shop::kCompany, std::nullopt, first.month(), first.year(), last.month(), last.year()); });
    readPath("GST rates, a month", 10, [=] { rates->fetchGstRateReport(shop::kCompany, monthFrom, monthTo); });
    readPath("GST rates, the year", 3, [=] { rates->fetchGstRateReport(shop::kCompany, yearFrom, yearTo); });
}

const bool kRegistered = report_bench::registerPaths("gst", addGstPaths);

} // namespace
