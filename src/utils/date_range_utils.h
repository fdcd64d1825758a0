#pragma once

#include <QDateTime>
#include <QString>

// The end of a report range: the same year, month and day at 23:59:59.000 local time.
struct ReportDateRange {
    static QDateTime endOfDay(const QDateTime& value);
};

// The preset periods of the stock-transfer history, in pick-list order.
enum class DateFilter { none = 0, thisMonth = 1, previousMonth = 2, last3Months = 3, last6Months = 4 };

// "None", "This Month", "Previous Month", "Last 3 Months", "Last 6 Months" in the current language.
QString dateFilterLabel(DateFilter filter);
// "DateFilter.thisMonth" and so on.
QString dateFilterName(DateFilter filter);
