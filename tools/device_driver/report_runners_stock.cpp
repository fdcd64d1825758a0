// The `report` command's runners of the stock reports: each drives the report's own state holder
// from the registry, as its screen would, and answers what the holder published.
#include "report_runner.h"

#include "cubit/reports/item_detail_report_rows.h"
#include "cubit/reports/stock_report_cubits.h"
#include "composition/service_locator.h"

#include <QDate>

namespace {

using Json = nlohmann::ordered_json;
using report_runner::ReportArgs;
using report_runner::ReportResult;

// Keeps numbers as JSON numbers and writes dates as ISO text. Types not listed fall back to their
// text form, so an unsigned 7 is written as the string "7"; add a case for any further type that
// should stay a number.
Json cellJson(const QVariant& v)
{
    // Tested before the switch, because an invalid value would otherwise reach the default case
    // and come out as an empty string instead of null.
    if (!v.isValid() || v.isNull())
        return nullptr;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate).toStdString();
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate).toStdString();
    default:
        return v.toString().toStdString();
    }
}

// Both keys are present in each answer; null marks an end without a bound, so an all-time report
// shows null twice.
Json stockPeriodJson(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to)
{
    return Json{{"from", from ? Json(from->toString(Qt::ISODate).toStdString()) : Json(nullptr)},
                {"to", to ? Json(to->toString(Qt::ISODate).toStdString()) : Json(nullptr)}};
}

// The loaded report as JSON: the period, every row (by column title), the totals and the figures.
ReportResult fromDocument(const std::optional<reports::ReportDocument>& document)
{
    ReportResult result;
    // A holder that reported no failure but has no document either ends here, with a fixed message
    // and without `ok` being set.
    if (!document) {
        result.error = QStringLiteral("The report did not load");
        return result;
    }
    result.ok = true;
    result.json["period"] = stockPeriodJson(document->from, document->to);
    Json rows = Json::array();
    Json totals = Json::object();
    // The rows of all tables go into one flat array, in table order, with nothing to mark which
    // table a row came from.
    for (const auto& table : document->tables) {
        for (const auto& row : table.rows) {
            Json r = Json::object();
            // Cells are paired with columns by position, up to the shorter of the two: three
            // columns and two cells give two keys. The title is the key, so titles within a table
            // need to differ for each cell to be kept.
            for (std::size_t i = 0; i < table.columns.size() && i < row.size(); ++i)
                r[table.columns[i].title.toStdString()] = cellJson(row[i]);
            rows.push_back(std::move(r));
        }
        // Only cells of type Double or Int count as totals, which leaves out blanks and captions
        // standing in the totals line. The result is keyed by column title across all tables, so a
        // later table with the same title replaces the earlier entry.
        for (std::size_t i = 0; i < table.columns.size() && i < table.totals.size(); ++i)
            if (table.totals[i].isValid() && (table.totals[i].typeId() == QMetaType::Double || table.totals[i].typeId() == QMetaType::Int))
                totals[table.columns[i].title.toStdString()] = cellJson(table.totals[i]);
    }
    // Has to be read before the next statement moves `rows` away.
    result.json["count"] = rows.size();
    result.json["rows"] = std::move(rows);
    result.json["totals"] = std::move(totals);
    Json summary = Json::object();
    for (const auto& [label, value] : document->summary)
        summary[label.toStdString()] = cellJson(value);
    result.json["summary"] = std::move(summary);
    result.document = document;
    return result;
}

// The second failure type cannot be deduced, and as State comes first, callers have to spell out
// both arguments.
template <typename State, typename Failure>
std::optional<QString> failureOf(const State& state)
{
    if (const auto* f = std::get_if<Failure>(&state))
        return f->message;
    return std::nullopt;
}

// Looks for the failure state first, so the holder's own message wins; otherwise the published
// document is answered, or the lack of one.
template <typename Failure, typename Cubit>
ReportResult answer(const Cubit& cubit)
{
    // decay_t strips the const and the reference that state() may return, leaving the plain
    // variant type that std::get_if needs.
    if (auto failed = failureOf<std::decay_t<decltype(cubit.state())>, Failure>(cubit.state())) {
        ReportResult r;
        r.error = *failed;
        return r;
    }
    return fromDocument(cubit.document());
}

// The fallback replaces the period as a whole; a given period with one open end is not completed
// from it.
reports::ReportPeriod periodOr(const ReportArgs& args, reports::ReportPeriod fallback)
{
    return args.period ? *args.period : fallback;
}

// This month up to the end of today.
reports::ReportPeriod thisMonth()
{
    // On 17 May this gives 1 May 00:00 to 17 May 23:59:59.999, so entries made later today still
    // fall inside.
    const QDate today = QDate::currentDate();
    return {QDateTime(QDate(today.year(), today.month(), 1), QTime(0, 0)), QDateTime(today, QTime(23, 59, 59, 999))};
}

// A stock report over the period (none: all time) and the search, fetched by `fetch`.
template <typename Cubit, typename Failure>
QCoro::Task<ReportResult> overPeriod(ReportArgs args,
                                     QCoro::Task<void> (*fetch)(Cubit&, const reports::ReportPeriod&, const std::optional<QString>&))
{
    // Holder, period and arguments all live in this coroutine's frame, so the references handed to
    // `fetch` stay valid until the load ends. `fetch` is a plain function pointer, so the lambdas
    // passed for it cannot capture anything.
    auto cubit = getIt().create<Cubit>();
    const reports::ReportPeriod period = periodOr(args, {});
    auto task = fetch(*cubit, period, args.search);
    co_await std::move(task);
    co_return answer<Failure>(*cubit);
}

// This holder takes the search between the two ends of the period, while the one in stockDetail
// takes it last; the lambdas hide that difference from overPeriod.
QCoro::Task<ReportResult> stockSummary(ReportArgs args)
{
    return overPeriod<StockSummaryReportCubit, StockSummaryReportFailure>(
        std::move(args), [](StockSummaryReportCubit& c, const reports::ReportPeriod& p, const std::optional<QString>& search) {
            return c.fetchStockSummaryReport(p.from, search, p.to);
        });
}

QCoro::Task<ReportResult> stockDetail(ReportArgs args)
{
    return overPeriod<StockDetailReportCubit, StockDetailReportFailure>(
        std::move(args), [](StockDetailReportCubit& c, const reports::ReportPeriod& p, const std::optional<QString>& search) {
            return c.fetchStockDetailReport(p.from, p.to, search);
        });
}

// Picks the day by precedence: --day first, then the start of the period, else none, which leaves
// the choice to the holder. The end of the period is not used.
QCoro::Task<ReportResult> todaysStock(ReportArgs args)
{
    auto cubit = getIt().create<TodaysStockReportCubit>();
    std::optional<QDateTime> day;
    if (args.day)
        day = QDateTime(QDate::fromString(*args.day, Qt::ISODate), QTime(12, 0));
    else if (args.period && args.period->from)
        day = args.period->from;
    auto task = cubit->fetchTodaysStockReport(day);
    co_await std::move(task);
    co_return answer<TodaysStockReportFailure>(*cubit);
}

// Without a period both ends are open. Only the period is read; a search text has no effect here.
QCoro::Task<ReportResult> lowStock(ReportArgs args)
{
    auto cubit = getIt().create<LowStockReportCubit>();
    const reports::ReportPeriod period = periodOr(args, {});
    auto task = cubit->fetchReport(period.from, period.to);
    co_await std::move(task);
    co_return answer<LowStockReportFailure>(*cubit);
}

// Falls back to this month and not to all time. The category is handed on as it came, absent or
// not.
QCoro::Task<ReportResult> productPL(ReportArgs args)
{
    auto cubit = getIt().create<ProductPLReportCubit>();
    const reports::ReportPeriod period = periodOr(args, thisMonth());
    auto task = cubit->fetchReports(args.category, period.from, period.to);
    co_await std::move(task);
    co_return answer<ProductPLReportError>(*cubit);
}

QCoro::Task<ReportResult> itemDetail(ReportArgs args)
{
    auto cubit = getIt().create<ItemDetailReportRowsCubit>();
    reports::ItemDetailRequest request;
    // A missing --item is sent as an empty id and not refused here, so the answer depends on what
    // the holder makes of it.
    request.itemId = args.item.value_or(QString());
    request.period = periodOr(args, thisMonth());
    request.hideInactiveDates = args.hideInactive;
    auto task = cubit->load(request);
    co_await std::move(task);
    co_return answer<ItemDetailReportRowsFailure>(*cubit);
}

// The lambda runs once while the program starts, which fills the registry without a call from
// elsewhere. The results of the calls are not looked at, so one rejected registration does not
// stop the others.
const bool registered = [] {
    report_runner::registerRunner(ReportType::stockSummary, stockSummary);
    report_runner::registerRunner(ReportType::stockDetail, stockDetail);
    report_runner::registerRunner(ReportType::todaysStockReport, todaysStock);
    report_runner::registerRunner(ReportType::lowStock, lowStock);
    report_runner::registerRunner(ReportType::productPLReport, productPL);
    report_runner::registerRunner(ReportType::itemDetail, itemDetail);
    return true;
}();

} // namespace
