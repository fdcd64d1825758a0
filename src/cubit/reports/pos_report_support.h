#pragma once

#include "cubit/reports/report_support.h"
#include "services/reports/report_document.h"
#include "services/reports/report_export.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

// What the four point-of-sale day reports share: the day a report covers, the lines under its
// title and the build of its document.
namespace pos_reports {

// The local calendar day of a chosen date-time.
QDate dayOf(const QDateTime& selected);
// 00:00:00 to 23:59:59 of `day`, as the report's period.
reports::ReportPeriod periodOf(const QDate& day);
// A document of one of the day reports with its title, stem and the day as its period (the
// writers show the day under the title).
reports::ReportDocument documentFor(ReportType type, const QString& title, const QString& stem, const QDate& day);

// Refuses an invalid report day (nothing is queried).
void checkDay(const QDateTime& selected);

// What one load of a day report does besides the shared steps.
struct DayLoad {
    // Publishes the loading state.
    std::function<void()> loading;
    // Publishes the error state with the text shown.
    std::function<void(const QString&)> failed;
    // Shown when the session has no company.
    QString companyMissing;
    // Reads the day's report for the company and publishes the loaded state; throws to fail.
    std::function<void(const QString& companyId)> read;
    QString logTag;
    QString errorPrefix;
};

// The load steps of a day report of `selected`: the company is read with the loading state,
// before the right is asked (without a company the permission service grants nothing, and the
// missing company is what the user must hear); then the day is checked and the report read.
reports::LoadSteps dayLoadSteps(const QDateTime& selected, DayLoad load);

// The export texts of the day reports with their log tag ("[DailySalesReport]").
reports::ExportTexts exportTexts(const QString& logTag);

// Sums of the given columns of `rows` (each an amount or a count), rounded to the paisa.
double columnTotal(const std::vector<QVariantMap>& rows, const QString& key);

} // namespace pos_reports
