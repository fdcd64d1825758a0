// The GST reports of the `report` command: GSTR-1 (--months yyyy-MM..yyyy-MM, --party; by default
// the current month) and the GST rate-wise report (--from/--to or a preset; by default the
// holder's own period, from the first day of this month to now), each through its state holder.
#include "report_runner.h"

#include "cubit/reports/gst_rate_report_cubit.h"
#include "cubit/reports/gstr1_report_cubit.h"
#include "composition/service_locator.h"
#include "composition/gst_report_registrations.h"

#include <QDate>
#include <QRegularExpression>

namespace {

using report_runner::ReportArgs;
using report_runner::ReportResult;
using Json = nlohmann::ordered_json;

std::string dateTimeText(const QDateTime& d)
{
    return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

struct Months {
    int fromMonth = 0;
    int fromYear = 0;
    int toMonth = 0;
    int toYear = 0;
};

// --months as typed, else the months of the period, else the current month.
std::optional<Months> monthsOf(const ReportArgs& args)
{
    if (args.months) {
        static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{4})-(\\d{2})\\s*\\.\\.\\s*(\\d{4})-(\\d{2})\\s*$"));
        const auto m = pattern.match(*args.months);
        if (!m.hasMatch())
            return std::nullopt;
        return Months{m.captured(2).toInt(), m.captured(1).toInt(), m.captured(4).toInt(), m.captured(3).toInt()};
    }
    const QDate today = QDate::currentDate();
    const QDate from = args.period && args.period->from ? args.period->from->date() : today;
    const QDate to = args.period && args.period->to ? args.period->to->date() : (args.period && args.period->from ? from : today);
    return Months{from.month(), from.year(), to.month(), to.year()};
}

QCoro::Task<ReportResult> runGstr1(ReportArgs args)
{
    ReportResult result;
    const std::optional<Months> months = monthsOf(args);
    if (!months) {
        result.error = QStringLiteral("--months needs yyyy-MM..yyyy-MM");
        co_return result;
    }
    registerGstReportServices(getIt());
    std::unique_ptr<Gstr1ReportCubit> cubit = getIt().create<Gstr1ReportCubit>();
    auto load = cubit->fetchReport(args.party, months->fromMonth, months->fromYear, months->toMonth, months->toYear);
    co_await std::move(load);
    if (const auto* error = std::get_if<Gstr1ReportError>(&cubit->state())) {
        result.error = error->message;
        co_return result;
    }
    const auto* loaded = std::get_if<Gstr1ReportLoaded>(&cubit->state());
    if (!loaded) {
        result.error = QStringLiteral("GSTR-1 did not load");
        co_return result;
    }
    result.ok = true;
    result.json = Json{{"period",
                        Json{{"from", dateTimeText(loaded->report.periodStart())}, {"to", dateTimeText(loaded->report.periodEnd().addSecs(-1))}}},
                       {"customerId", loaded->customerId ? Json(loaded->customerId->toStdString()) : Json()}};
    // The report's JSON is a value: held here, its items outlive the loop.
    const Json report = loaded->report.toJson();
    for (const auto& [key, value] : report.items())
        result.json[key] = value;
    result.document = Gstr1ReportCubit::documentOf(*loaded);
    co_return result;
}

QCoro::Task<ReportResult> runGstRates(ReportArgs args)
{
    ReportResult result;
    registerGstReportServices(getIt());
    std::unique_ptr<GstRateReportCubit> cubit = getIt().create<GstRateReportCubit>();
    const QDateTime from = args.period && args.period->from ? *args.period->from : cubit->fromDate();
    const QDateTime to = args.period && args.period->to ? *args.period->to : cubit->toDate();
    auto load = cubit->fetchReport(from, to);
    co_await std::move(load);
    if (const auto* error = std::get_if<GstRateReportError>(&cubit->state())) {
        result.error = error->message;
        co_return result;
    }
    const auto* loaded = std::get_if<GstRateReportLoaded>(&cubit->state());
    if (!loaded) {
        result.error = QStringLiteral("The GST rate report did not load");
        co_return result;
    }
    result.ok = true;
    result.json = Json{{"period", Json{{"from", dateTimeText(loaded->fromDate)}, {"to", dateTimeText(loaded->toDate)}}}};
    // The report's JSON is a value: held here, its items outlive the loop.
    const Json report = loaded->report.toJson();
    for (const auto& [key, value] : report.items())
        result.json[key] = value;
    result.document = GstRateReportCubit::documentOf(*loaded);
    co_return result;
}

const bool kGstRegistered = report_runner::registerRunner(ReportType::gstr1, runGstr1)
                         && report_runner::registerRunner(ReportType::gstrRateReport, runGstRates);

} // namespace
