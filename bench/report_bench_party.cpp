// The party reports on the busy shop: the day book of its busiest day, the year's statement of its
// busiest customer, and pages of the party report with their count and summary.
#include "bench_paths.h"
#include "report_bench.h"
#include "report_shop_data.h"

#include "repositories/day_book_report_repository.h"
#include "repositories/party_report_repository.h"
#include "repositories/party_statement_report_repository.h"

#include <QTime>

#include <cstdio>

namespace {

// Looks up the busiest day and party once, while the paths are being added, so no repetition times
// that search. The timed functions capture by copy: each holds its own shared pointer to its
// repository and its own dates, which keeps them usable after this function has returned.
void addPartyPaths(report_bench::Context& c)
{
    auto dayBook = std::make_shared<DayBookReportRepository>(c.db);
    auto statements = std::make_shared<PartyStatementReportRepository>(c.db);
    auto parties = std::make_shared<PartyReportRepository>(c.db);
    const QDate busiest = report_shop::busiestDay(*c.db);
    const QString party = report_shop::busiestParty(*c.db);
    const QDateTime day(busiest, QTime(12, 0));
    // One second before `today`: if that is midnight, the statement ends at 23:59:59 of the day
    // before.
    const QDateTime yearEnd = c.today.addSecs(-1);
    // Both reports are fetched once here, outside any timed function, to give the number of rows
    // behind the figures.
    std::fprintf(stderr, "Party reports: the day book of %s (%zu entries), the statement of %s (%zu lines)\n",
                 qPrintable(busiest.toString(Qt::ISODate)), dayBook->fetchDayBookReport(shop::kCompany, day, QString()).entries.size(),
                 qPrintable(party), statements->getPartyStatementReport(shop::kCompany, party, c.start, yearEnd).size());

    benchpaths::addReadPath(*c.db, c.plain, "day book of the busiest day", 30,
                            [=] { dayBook->fetchDayBookReport(shop::kCompany, day, QString()); });
    benchpaths::addReadPath(*c.db, c.plain, "day book of the busiest day, searched", 30,
                            [=] { dayBook->fetchDayBookReport(shop::kCompany, day, QStringLiteral("Traders 1")); });
    benchpaths::addReadPath(*c.db, c.plain, "busiest party's year statement", 20,
                            [=] { statements->getPartyStatementReport(shop::kCompany, party, c.start, yearEnd); });
    // Stepping back a month keeps the time and clamps the day to the month's length: 31 March
    // 23:59:59 gives 28 February 23:59:59, or the 29th in a leap year.
    benchpaths::addReadPath(*c.db, c.plain, "busiest party's statement, last month", 20,
                            [=] { statements->getPartyStatementReport(shop::kCompany, party, yearEnd.addMonths(-1), yearEnd); });
    const PartyReportRepository::Filter all{shop::kCompany, std::nullopt, QString()};
    benchpaths::addReadPath(*c.db, c.plain, "party report, first page with count and summary", 30, [=] { parties->fetchPage(all, 0); });
    benchpaths::addReadPath(*c.db, c.plain, "party report, a later page of customers", 30, [=] {
        parties->fetchPage(PartyReportRepository::Filter{shop::kCompany, 1, QString()}, 1000);
    });
    benchpaths::addReadPath(*c.db, c.plain, "party report, searched", 30,
                            [=] { parties->fetchPage(PartyReportRepository::Filter{shop::kCompany, std::nullopt, QStringLiteral("Traders 17")}, 0); });
}

// Initialising this constant is what makes the call at program start. Only the function is stored
// then; its queries wait until a Context is passed in.
[[maybe_unused]] const bool kRegistered = report_bench::registerPaths("party", addPartyPaths);

} // namespace
