#include "cubit/document_list/sale_time_filter.h"

std::optional<SaleTimeFilterDays> SaleTimeFilterDays::of(SaleTimeFilter period, const QDate& today)
{
    if (!today.isValid())
        return std::nullopt;
    switch (period) {
    case SaleTimeFilter::today:
        return SaleTimeFilterDays{today, today};
    case SaleTimeFilter::thisWeek: {
        // dayOfWeek: 1 Monday ... 7 Sunday; addDays rolls across months and years.
        const int weekday = today.dayOfWeek();
        return SaleTimeFilterDays{today.addDays(1 - weekday), today.addDays(7 - weekday)};
    }
    case SaleTimeFilter::thisMonth: {
        const QDate first(today.year(), today.month(), 1);
        return SaleTimeFilterDays{first, first.addMonths(1).addDays(-1)};
    }
    case SaleTimeFilter::custom:
        return std::nullopt;
    }
    return std::nullopt;
}

QString saleTimeFilterName(SaleTimeFilter period)
{
    switch (period) {
    case SaleTimeFilter::today: return QStringLiteral("SaleTimeFilter.today");
    case SaleTimeFilter::thisWeek: return QStringLiteral("SaleTimeFilter.thisWeek");
    case SaleTimeFilter::thisMonth: return QStringLiteral("SaleTimeFilter.thisMonth");
    case SaleTimeFilter::custom: return QStringLiteral("SaleTimeFilter.custom");
    }
    return {};
}

SaleTimeFilter saleTimeFilterFromId(const QString& id)
{
    if (id == QLatin1String("today"))
        return SaleTimeFilter::today;
    if (id == QLatin1String("thisWeek"))
        return SaleTimeFilter::thisWeek;
    if (id == QLatin1String("custom"))
        return SaleTimeFilter::custom;
    return SaleTimeFilter::thisMonth;
}

std::optional<QString> saleFilterProblem(SaleTimeFilter period, const std::optional<QDate>& fromDay,
                                         const std::optional<QDate>& toDay)
{
    if (period != SaleTimeFilter::custom)
        return std::nullopt;
    if (!fromDay || !toDay || !fromDay->isValid() || !toDay->isValid())
        return QStringLiteral("Please select both from and to dates");
    if (*fromDay > *toDay)
        return QStringLiteral("From date cannot be after to date");
    return std::nullopt;
}

SaleFilterResult applySaleFilter(SaleTimeFilter period, const std::optional<QDate>& fromDay, const std::optional<QDate>& toDay,
                                 const std::optional<QString>& firmId, const QDate& today)
{
    SaleFilterResult r;
    r.timeFilter = period;
    r.firmId = firmId && !firmId->isEmpty() ? firmId : std::nullopt;
    if (const auto days = SaleTimeFilterDays::of(period, today)) {
        r.fromDay = days->from;
        r.toDay = days->to;
    } else {
        r.fromDay = fromDay;
        r.toDay = toDay;
    }
    return r;
}
