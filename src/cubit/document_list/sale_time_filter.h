#pragma once

#include <QDate>
#include <QString>

#include <optional>

// The periods of the phone sale list's filter sheet.
enum class SaleTimeFilter { today, thisWeek, thisMonth, custom };

// The calendar days a period covers on `today`: the day itself, Monday to Sunday of its week, or
// the first to the last day of its month; none for a custom range (its days are the user's).
// The lists turn the days into bounds through DocumentListFilters, so the last day is included
// up to its last second.
struct SaleTimeFilterDays {
    QDate from;
    QDate to;

    static std::optional<SaleTimeFilterDays> of(SaleTimeFilter period, const QDate& today);
};

// "SaleTimeFilter.thisMonth" and the reverse (unknown ids give thisMonth, as the picker does).
QString saleTimeFilterName(SaleTimeFilter period);
SaleTimeFilter saleTimeFilterFromId(const QString& id);

// What the sale filter sheet hands back when applied: the period and the days it bounds (both
// none only when nothing bounds the list), and the firm (none for all firms).
struct SaleFilterResult {
    SaleTimeFilter timeFilter = SaleTimeFilter::thisMonth;
    std::optional<QDate> fromDay;
    std::optional<QDate> toDay;
    std::optional<QString> firmId;

    bool operator==(const SaleFilterResult&) const = default;
};

// The checks of "Apply Filters": a custom range needs both days, the first not after the second.
// The message to show, or none when the choice can be applied.
std::optional<QString> saleFilterProblem(SaleTimeFilter period, const std::optional<QDate>& fromDay,
                                         const std::optional<QDate>& toDay);

// The result of applying the sheet on `today`: a period other than custom applies its own days
// (also when it was left as it was opened), a custom range the days chosen.
SaleFilterResult applySaleFilter(SaleTimeFilter period, const std::optional<QDate>& fromDay, const std::optional<QDate>& toDay,
                                 const std::optional<QString>& firmId, const QDate& today);
