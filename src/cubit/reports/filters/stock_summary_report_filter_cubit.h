/*
 * Keeps the stock summary's period and label, which PeriodFilterCubit changes by publishing new
 * copies. Until initializeDefaultFilter has run, period() gives two open ends.
 */
#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct StockSummaryReportFilterInitial {
    bool operator==(const StockSummaryReportFilterInitial&) const = default;
};

struct StockSummaryReportFilterUpdated {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString selectedDateFilter;

    // An argument left out keeps the current value.
    StockSummaryReportFilterUpdated copyWith(std::optional<QDateTime> startDate = std::nullopt, std::optional<QDateTime> endDate = std::nullopt,
        std::optional<QString> selectedDateFilter = std::nullopt) const
    {
        // A given date replaces the old one and none keeps it, so a period can be moved but not
        // reopened through a copy.
        return {startDate ? startDate : this->startDate, endDate ? endDate : this->endDate,
                selectedDateFilter.value_or(this->selectedDateFilter)};
    }
    // Covers the label as well as the dates, so two states with the same days but different labels
    // are different, and a change of label alone is published.
    bool operator==(const StockSummaryReportFilterUpdated&) const = default;
};

using StockSummaryReportFilterState = std::variant<StockSummaryReportFilterInitial, StockSummaryReportFilterUpdated>;

// The period filter of the stock summary. Nothing but the default period acts on the initial state.
class StockSummaryReportFilterCubit : public reports::PeriodFilterCubit<StockSummaryReportFilterInitial, StockSummaryReportFilterUpdated> {
public:
    // Passing no today function makes the base use the system date when it works out a preset's
    // period.
    explicit StockSummaryReportFilterCubit(reports::TodayFn today = {})
        : PeriodFilterCubit({QStringLiteral("StockSummaryReportFilterCubit"), false, false}, std::move(today))
    {
    }
};
