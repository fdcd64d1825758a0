#include "utils/date_range_utils.h"

#include "utils/utils_texts.h"

QDateTime ReportDateRange::endOfDay(const QDateTime& value)
{
    return QDateTime(value.date(), QTime(23, 59, 59, 0), Qt::LocalTime);
}

QString dateFilterLabel(DateFilter filter)
{
    switch (filter) {
    case DateFilter::none: return utilsText(UtilsText::DateFilterNone);
    case DateFilter::thisMonth: return utilsText(UtilsText::DateFilterThisMonth);
    case DateFilter::previousMonth: return utilsText(UtilsText::DateFilterPreviousMonth);
    case DateFilter::last3Months: return utilsText(UtilsText::DateFilterLast3Months);
    case DateFilter::last6Months: return utilsText(UtilsText::DateFilterLast6Months);
    }
    return QString();
}

QString dateFilterName(DateFilter filter)
{
    switch (filter) {
    case DateFilter::none: return QStringLiteral("DateFilter.none");
    case DateFilter::thisMonth: return QStringLiteral("DateFilter.thisMonth");
    case DateFilter::previousMonth: return QStringLiteral("DateFilter.previousMonth");
    case DateFilter::last3Months: return QStringLiteral("DateFilter.last3Months");
    case DateFilter::last6Months: return QStringLiteral("DateFilter.last6Months");
    }
    return QString();
}
