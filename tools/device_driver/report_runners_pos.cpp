// The `report` command's runners of the point-of-sale day reports: each drives the report's own
// state holder for the day (--day, or the period's day, or today) and, for the counter-wise
// report, the counter (--terminal), and answers what the holder published.
#include "report_runner.h"

#include "sync/record_sync_payloads.h"
#include "cubit/reports/counter_wise_sales_report/counter_wise_sales_report_cubit.h"
#include "cubit/reports/daily_sales_report/daily_sales_report_cubit.h"
#include "cubit/reports/payment_mode_report/payment_mode_report_cubit.h"
#include "cubit/reports/pos_report_support.h"
#include "cubit/reports/tax_summary_report/tax_summary_report_cubit.h"
#include "composition/service_locator.h"
#include "utils/amounts/amount_text.h"

#include <QDate>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using report_runner::ReportArgs;
using report_runner::ReportResult;

// Converts to local time and writes no offset. With a local zone of +05:30, 2026-04-14T20:00:00
// UTC is printed as 2026-04-15T01:30:00, which falls on the next day.
QString isoText(const QDateTime& value)
{
    return value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// The shared scalar conversion is tried first, and only what it declines reaches the switch:
// date-times go to local time, dates stay plain dates, and the rest is written as its text.
Json jsonOf(const QVariant& value)
{
    if (std::optional<Json> scalar = sync_payload::scalarJson(value))
        return std::move(*scalar);
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return isoText(value.toDateTime()).toStdString();
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate).toStdString();
    default:
        return value.toString().toStdString();
    }
}

// A row with its keys in the order given.
Json rowOf(const QVariantMap& row, const std::vector<const char*>& keys)
{
    // A QVariantMap is sorted by key, so the printed order comes from the list instead. Columns
    // not listed are dropped, and a listed one the row lacks is still written, from an invalid
    // QVariant.
    Json out = Json::object();
    for (const char* key : keys)
        out[key] = jsonOf(row.value(QString::fromLatin1(key)));
    return out;
}

Json rowsOf(const std::vector<QVariantMap>& rows, const std::vector<const char*>& keys)
{
    // Starts as an array so that a day without rows prints [] and not null.
    Json out = Json::array();
    for (const QVariantMap& row : rows)
        out.push_back(rowOf(row, keys));
    return out;
}

// Sums each named column over all the rows and files the sum under the column's own name, so a
// total can be matched with its column.
Json totalsOf(const std::vector<QVariantMap>& rows, const std::vector<const char*>& keys)
{
    Json out = Json::object();
    for (const char* key : keys)
        out[key] = pos_reports::columnTotal(rows, QString::fromLatin1(key));
    return out;
}

// The day asked for: --day, else the day of the period the command worked out, else today. The
// reports cover one day, so a period of several days is refused.
struct AskedDay {
    // Valid only while the error is empty; on a refusal it is left as an invalid QDateTime, so
    // callers check the error first.
    QDateTime day;
    QString error;
};

// Here --day wins over the period, unlike in the day book, where the period's start comes first.
AskedDay askedDay(const ReportArgs& args)
{
    if (args.day) {
        const QDate d = QDate::fromString(args.day->trimmed(), Qt::ISODate);
        if (!d.isValid())
            return {{}, QStringLiteral("--day wants a date as 2026-04-15, not \"%1\"").arg(*args.day)};
        return {QDateTime(d, QTime(0, 0)), {}};
    }
    // A period with neither end set is passed over and falls through to today.
    if (args.period && (args.period->from || args.period->to)) {
        const std::optional<QDateTime> from = args.period->from;
        const std::optional<QDateTime> to = args.period->to;
        // Local calendar dates are compared, not times: 2026-04-15 00:00:00 to 23:59:59 is one day
        // and passes, while 2026-04-15 to 2026-04-16 is refused.
        if (from && to && from->toLocalTime().date() != to->toLocalTime().date())
            return {{}, QStringLiteral("The point-of-sale reports cover one day: give --day (or a one-day period)")};
        // One end is enough to name the day, and its time is dropped so the day starts at local
        // midnight.
        return {QDateTime((from ? *from : *to).toLocalTime().date(), QTime(0, 0)), {}};
    }
    // Today carries the current time of day, whereas the other two ways of choosing give midnight,
    // so the holders must accept both.
    return {QDateTime::currentDateTime(), {}};
}

// Both ends are dereferenced unchecked, so pos_reports::periodOf has to set both for the day it is
// given.
Json periodOf(const QDate& day)
{
    const reports::ReportPeriod period = pos_reports::periodOf(day);
    return Json{{"from", isoText(*period.from).toStdString()}, {"to", isoText(*period.to).toStdString()}};
}

// Runs `load` on a new holder of the registry and answers its loaded state through `answer`, or
// its error.
template <typename Holder, typename Loaded, typename Error>
QCoro::Task<ReportResult> runHolder(ReportArgs args, std::function<QCoro::Task<void>(Holder&, QDateTime, const ReportArgs&)> load,
                                    std::function<void(const Loaded&, ReportResult&)> answer)
{
    ReportResult result;
    // A refused day ends the run here, before a holder is created or anything is loaded.
    const AskedDay asked = askedDay(args);
    if (!asked.error.isEmpty()) {
        result.error = asked.error;
        co_return result;
    }
    std::unique_ptr<Holder> holder = getIt().create<Holder>();
    // The holder and the arguments are passed by reference into another coroutine. They live in
    // this coroutine's frame, which waits for the task to end, so they outlast its suspensions.
    auto task = load(*holder, asked.day, args);
    co_await std::move(task);
    if (const auto* loaded = std::get_if<Loaded>(&holder->state())) {
        result.ok = true;
        // Period and day come from the loaded state, not from the request, so they name the day
        // the figures belong to. They are set before the answer runs because the ordered JSON
        // prints keys in the order they were added.
        result.json["period"] = periodOf(loaded->date);
        result.json["day"] = loaded->date.toString(Qt::ISODate).toStdString();
        answer(*loaded, result);
    } else if (const auto* error = std::get_if<Error>(&holder->state())) {
        result.error = error->message;
    } else {
        result.error = QStringLiteral("The report did not load");
    }
    // The loaded and error pointers refer into the holder's state, so everything taken from it,
    // the document included, is copied into the result before the holder is closed.
    holder->close();
    co_return result;
}

// The names in these four lists serve both as the lookup keys in the holders' rows and as the
// printed JSON keys, and their order is the printed order. A name changed on one side only would
// no longer find its value.
const std::vector<const char*> kCounterKeys{"counterId", "counterName", "counterLocation", "cashierName", "totalBills",
                                            "totalSalesAmount", "discounts", "taxAmount", "refunds"};
const std::vector<const char*> kSummaryKeys{"totalBills", "totalItemsSold", "grossSales", "discounts", "netSales", "taxAmount",
                                            "returns", "finalSalesTotal", "openingCash", "closingCash"};
const std::vector<const char*> kTaxKeys{"date", "billNumber", "billAmount", "taxType", "taxRate",
                                        "taxAmountCollected", "exemptSalesAmount", "totalSalesIncludingTax"};
const std::vector<const char*> kEntryKeys{"id", "date", "paymentMode", "accountName", "accountId", "referenceId", "type", "amount",
                                          "totalCollected", "refundAmount", "transactionId", "saleOrderNo", "isPosEntry", "narration"};

// Chooses the counter if one was given, loads the day, and prints a row for each entry with column
// totals. Without --terminal the holder keeps the counter setting it was created with.
QCoro::Task<ReportResult> counterWiseSales(ReportArgs args)
{
    std::function<QCoro::Task<void>(CounterWiseSalesReportCubit&, QDateTime, const ReportArgs&)> load =
        [](CounterWiseSalesReportCubit& h, QDateTime day, const ReportArgs& a) -> QCoro::Task<void> {
        std::optional<QString> terminal = a.terminal;
        if (terminal) {
            // Each choice loads (the holder has no other way to set it); the day's load is the last.
            auto pick = h.updateTerminal(terminal);
            co_await std::move(pick);
        }
        auto task = h.updateDate(day);
        co_await std::move(task);
    };
    std::function<void(const CounterWiseSalesReportLoaded&, ReportResult&)> answer = [](const CounterWiseSalesReportLoaded& l,
                                                                                        ReportResult& r) {
        // Takes the counter from the loaded state, so the output shows what was really applied;
        // null means no counter was set.
        r.json["terminal"] = l.terminalId ? Json(l.terminalId->toStdString()) : Json(nullptr);
        r.json["rows"] = rowsOf(l.data, kCounterKeys);
        Json totals = totalsOf(l.data, {"totalSalesAmount", "discounts", "taxAmount", "refunds"});
        // Bills are counted in whole numbers, apart from the money columns, so that a count of 12
        // is printed as 12. A row without the value adds 0.
        qint64 bills = 0;
        for (const QVariantMap& row : l.data)
            bills += row.value(QStringLiteral("totalBills")).toLongLong();
        totals["totalBills"] = bills;
        r.json["totals"] = totals;
        r.document = CounterWiseSalesReportCubit::documentOf(l);
    };
    auto task = runHolder<CounterWiseSalesReportCubit, CounterWiseSalesReportLoaded, CounterWiseSalesReportError>(
        std::move(args), std::move(load), std::move(answer));
    ReportResult result = co_await std::move(task);
    co_return result;
}

// The day is a single record and not a list, so it is printed as one object under "summary" and
// needs no totals of its own.
QCoro::Task<ReportResult> dailySalesSummary(ReportArgs args)
{
    std::function<QCoro::Task<void>(DailySalesReportCubit&, QDateTime, const ReportArgs&)> load =
        [](DailySalesReportCubit& h, QDateTime day, const ReportArgs&) -> QCoro::Task<void> {
        auto task = h.updateDate(day);
        co_await std::move(task);
    };
    std::function<void(const DailySalesReportLoaded&, ReportResult&)> answer = [](const DailySalesReportLoaded& l, ReportResult& r) {
        r.json["summary"] = rowOf(l.data, kSummaryKeys);
        // This holder's document depends on a file format, unlike the others used here, and the
        // command asks for the csv one.
        r.document = DailySalesReportCubit::documentOf(l, reports::ReportFileFormat::csv);
    };
    auto task = runHolder<DailySalesReportCubit, DailySalesReportLoaded, DailySalesReportError>(std::move(args), std::move(load),
                                                                                              std::move(answer));
    ReportResult result = co_await std::move(task);
    co_return result;
}

// Prints the day's tax rows and totals for the money columns only; taxRate is left out of the sums
// because adding rates together has no meaning.
QCoro::Task<ReportResult> taxSummaryReport(ReportArgs args)
{
    std::function<QCoro::Task<void>(TaxSummaryReportCubit&, QDateTime, const ReportArgs&)> load =
        [](TaxSummaryReportCubit& h, QDateTime day, const ReportArgs&) -> QCoro::Task<void> {
        auto task = h.updateDate(day);
        co_await std::move(task);
    };
    std::function<void(const TaxSummaryReportLoaded&, ReportResult&)> answer = [](const TaxSummaryReportLoaded& l, ReportResult& r) {
        r.json["rows"] = rowsOf(l.data, kTaxKeys);
        r.json["totals"] = totalsOf(l.data, {"billAmount", "taxAmountCollected", "exemptSalesAmount", "totalSalesIncludingTax"});
        r.document = TaxSummaryReportCubit::documentOf(l);
    };
    auto task = runHolder<TaxSummaryReportCubit, TaxSummaryReportLoaded, TaxSummaryReportError>(std::move(args), std::move(load),
                                                                                              std::move(answer));
    ReportResult result = co_await std::move(task);
    co_return result;
}

// Prints the day's payment entries, then the totals collected and refunded, the net of the two,
// and the same net split by payment mode.
QCoro::Task<ReportResult> paymentModeReport(ReportArgs args)
{
    std::function<QCoro::Task<void>(PaymentModeReportCubit&, QDateTime, const ReportArgs&)> load =
        [](PaymentModeReportCubit& h, QDateTime day, const ReportArgs&) -> QCoro::Task<void> {
        auto task = h.updateDate(day);
        co_await std::move(task);
    };
    std::function<void(const PaymentModeReportLoaded&, ReportResult&)> answer = [](const PaymentModeReportLoaded& l, ReportResult& r) {
        r.json["rows"] = rowsOf(l.data, kEntryKeys);
        Json totals = totalsOf(l.data, {"totalCollected", "refundAmount"});
        // Worked out from the two totals just stored and rounded to two decimals: 1500.00
        // collected and 200.50 refunded give 1299.50.
        totals["net"] = amounts::roundTo(totals["totalCollected"].get<double>() - totals["refundAmount"].get<double>(), 2);
        // The money of each mode, collected less refunded.
        Json byMode = Json::object();
        // Modes appear in the order in which the rows first mention them, and rows without a mode
        // are gathered under an empty key.
        for (const QVariantMap& row : l.data) {
            const std::string mode = row.value(QStringLiteral("paymentMode")).toString().toStdString();
            const double net = row.value(QStringLiteral("totalCollected")).toDouble() - row.value(QStringLiteral("refundAmount")).toDouble();
            // A mode not seen before starts from 0, and rounding after each row keeps binary
            // fractions from building up. A cash row of 500 collected followed by one of 120.25
            // refunded goes 500, then 379.75. A mode with refunds only ends below zero.
            byMode[mode] = amounts::roundTo(byMode.value(mode, 0.0) + net, 2);
        }
        totals["byMode"] = byMode;
        r.json["totals"] = totals;
        r.document = PaymentModeReportCubit::documentOf(l);
    };
    auto task = runHolder<PaymentModeReportCubit, PaymentModeReportLoaded, PaymentModeReportError>(std::move(args), std::move(load),
                                                                                                 std::move(answer));
    ReportResult result = co_await std::move(task);
    co_return result;
}

// Initialising this constant is what enters the four runners in the shared table at start-up. A
// new report in this file has to join the chain to be found by its type.
const bool kPosRegistered = report_runner::registerRunner(ReportType::counterWiseSales, counterWiseSales)
                         && report_runner::registerRunner(ReportType::dailySalesSummary, dailySalesSummary)
                         && report_runner::registerRunner(ReportType::taxSummaryReport, taxSummaryReport)
                         && report_runner::registerRunner(ReportType::paymentModeReport, paymentModeReport);

} // namespace
