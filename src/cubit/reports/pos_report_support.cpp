/*
 * Supplies the point-of-sale day reports with their load steps, period, document head and column
 * sums. dayLoadSteps packs a DayLoad into callbacks: the loading step finds the company and leaves
 * it in a shared string, and the run step checks the day and reads with that company.
 */
#include "cubit/reports/pos_report_support.h"

#include "generated/app_localizations.h"
#include "utils/amounts/amount_text.h"
#include "utils/amounts/sum_of.h"

#include <memory>

namespace pos_reports {

QDate dayOf(const QDateTime& selected)
{
    // Converted first because the date can differ between zones: 20:00 UTC on 4 March is already 5
    // March at UTC+5:30.
    return selected.toLocalTime().date();
}

reports::ReportPeriod periodOf(const QDate& day)
{
    return {QDateTime(day, QTime(0, 0, 0)), QDateTime(day, QTime(23, 59, 59))};
}

reports::ReportDocument documentFor(ReportType type, const QString& title, const QString& stem, const QDate& day)
{
    const reports::ReportPeriod period = periodOf(day);
    return reports::documentHead(type, title, stem, false, period.from, period.to);
}

void checkDay(const QDateTime& selected)
{
    if (!selected.isValid())
        throw reports::ReportRefusal(loc("posRptDayInvalid"));
}

reports::LoadSteps dayLoadSteps(const QDateTime& selected, DayLoad load)
{
    reports::LoadSteps steps;
    steps.section = ModuleKey::posReports;
    // Both callbacks hold this pointer. The string stays empty until the loading step has filled
    // it, so the run step must come after.
    auto company = std::make_shared<QString>();
    steps.loading = [loading = std::move(load.loading), missing = load.companyMissing, company] {
        loading();
        *company = reports::requireCompanyId(missing);
    };
    steps.failed = std::move(load.failed);
    steps.run = [selected, read = std::move(load.read), company] {
        checkDay(selected);
        read(*company);
    };
    steps.logTag = std::move(load.logTag);
    steps.errorPrefix = std::move(load.errorPrefix);
    return steps;
}

reports::ExportTexts exportTexts(const QString& logTag)
{
    return reports::exportTexts(logTag + QStringLiteral(" generateExport"), loc("posRptNoData"), loc("posRptCompanyInfoNotFound"),
                                loc("posRptCompanyInfoNotFound"), loc("posRptExportFailed") + QStringLiteral(": "));
}

double columnTotal(const std::vector<QVariantMap>& rows, const QString& key)
{
    // Rounds once, after summing, so rounding errors do not pile up per row; a row without the key
    // adds 0.
    return amounts::roundTo(amounts::sumOf(rows, [&key](const QVariantMap& row) { return row.value(key).toDouble(); }), 2);
}

} // namespace pos_reports
