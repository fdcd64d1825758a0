// The point-of-sale day reports on the shop's busiest day, each loaded through its state holder as
// the report screen loads it, against its statements run plainly.
#include "bench_paths.h"
#include "report_bench.h"
#include "report_shop_data.h"

#include "utils/startup_wait.h"
#include "cubit/reports/counter_wise_sales_report/counter_wise_sales_report_cubit.h"
#include "cubit/reports/daily_sales_report/daily_sales_report_cubit.h"
#include "cubit/reports/payment_mode_report/payment_mode_report_cubit.h"
#include "cubit/reports/tax_summary_report/tax_summary_report_cubit.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_repository_support.h"

#include <cstdio>
#include <memory>

namespace {

// Loads through `load` and fails loudly when the holder did not end with its loaded state.
template <typename Holder, typename Loaded>
void loadOrComplain(Holder& holder, const char* what, QCoro::Task<void> (Holder::*load)(QDateTime), const QDateTime& day)
{
    // The state is read only after the wait, because before the coroutine has finished the holder
    // may still show an earlier state.
    waitForTask((holder.*load)(day));
    // Loaded has to be one of the alternatives of the holder's state variant, or this does not
    // compile. A mismatch prints a line and returns normally, so the run goes on and the message
    // is the only sign of it.
    if (!std::holds_alternative<Loaded>(holder.state()))
        std::fprintf(stderr, "%s did not load\n", what);
}

// Builds one holder per report and times the call that sets its date. Three of them read through
// the same sale repository, and the payment modes read through the account entries. All four get
// the same day, so their figures describe the same bills.
void addPosPaths(report_bench::Context& c)
{
    const QDate busiest = report_shop::busiestDay(*c.db);
    const QDateTime day(busiest, QTime(12, 0));
    auto sales = std::make_shared<SaleRepository>(c.db, txn_support::companyAndChildIdsFrom(c.db));
    auto entries = std::make_shared<AccountTransactionRepository>(c.db, std::make_shared<AccountRepository>(c.db));
    // The holders live for the run, as one report screen each.
    auto counters = std::make_shared<CounterWiseSalesReportCubit>(sales);
    // Each holder is shared with its timed function and reused in all its repetitions, so a
    // repetition starts from the state the previous one left.
    auto daily = std::make_shared<DailySalesReportCubit>(sales);
    auto tax = std::make_shared<TaxSummaryReportCubit>(sales);
    auto modes = std::make_shared<PaymentModeReportCubit>(entries);

    benchpaths::addReadPath(*c.db, c.plain, "POS counter-wise sales of a day", 30, [counters, day] {
        // Loaded appears in no parameter, so it cannot be deduced and both template arguments are
        // spelled out.
        loadOrComplain<CounterWiseSalesReportCubit, CounterWiseSalesReportLoaded>(*counters, "counter-wise sales",
                                                                                  &CounterWiseSalesReportCubit::updateDate, day);
    });
    benchpaths::addReadPath(*c.db, c.plain, "POS daily sales summary of a day", 30, [daily, day] {
        loadOrComplain<DailySalesReportCubit, DailySalesReportLoaded>(*daily, "daily summary", &DailySalesReportCubit::updateDate, day);
    });
    benchpaths::addReadPath(*c.db, c.plain, "POS tax summary of a day", 30, [tax, day] {
        loadOrComplain<TaxSummaryReportCubit, TaxSummaryReportLoaded>(*tax, "tax summary", &TaxSummaryReportCubit::updateDate, day);
    });
    benchpaths::addReadPath(*c.db, c.plain, "POS payment modes of a day", 30, [modes, day] {
        loadOrComplain<PaymentModeReportCubit, PaymentModeReportLoaded>(*modes, "payment modes", &PaymentModeReportCubit::updateDate, day);
    });
    // What the day holds, for the table's reader.
    if (const auto* l = std::get_if<CounterWiseSalesReportLoaded>(&counters->state())) {
        // Reached only if the counter-wise holder is in its loaded state by now; otherwise get_if
        // gives null and the summary is left out. Rows of 40, 25 and 10 bills print as 75 bills on
        // 3 counters. A row without the key adds 0.
        qint64 bills = 0;
        for (const auto& row : l->data)
            bills += row.value(QStringLiteral("totalBills")).toLongLong();
        std::fprintf(stderr, "POS reports on %s: %lld point-of-sale bills on %d counters\n", qPrintable(busiest.toString(Qt::ISODate)),
                     static_cast<long long>(bills), int(l->data.size()));
    }
}

// Stores the function under "pos" at program start, before any database is at hand.
const bool kRegistered = report_bench::registerPaths("pos", addPosPaths);

} // namespace
