/*
 * Holds the stock detail period and takes its operations from PeriodFilterCubit.
 * initializeDefaultFilter has to run first, since the later changes are built on an updated state.
 */
#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct StockDetailReportFilterInitial {
    bool operator==(const StockDetailReportFilterInitial&) const = default;
};

struct StockDetailReportFilterUpdated {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString selectedDateFilter;

    // An argument left out keeps the current value.
    StockDetailReportFilterUpdated copyWith(std::optional<QDateTime> startDate = std::nullopt, std::optional<QDateTime> endDate = std::nullopt,
        std::optional<QString> selectedDateFilter = std::nullopt) const
    {
        // The parameters hide the members of the same name, so this-> is needed to reach the
        // current values. The braces fill the struct by position: start, end, label.
        return {startDate ? startDate : this->startDate, endDate ? endDate : this->endDate,
                selectedDateFilter.value_or(this->selectedDateFilter)};
    }
    bool operator==(const StockDetailReportFilterUpdated&) const = default;
};

using StockDetailReportFilterState = std::variant<StockDetailReportFilterInitial, StockDetailReportFilterUpdated>;

// The period filter of the stock detail report. Nothing but the default period acts on the initial state.
class StockDetailReportFilterCubit : public reports::PeriodFilterCubit<StockDetailReportFilterInitial, StockDetailReportFilterUpdated> {
public:
    // With both flags false, a date picked too early is logged but publishes nothing, and a known
    // preset returns without a change.
    explicit StockDetailReportFilterCubit(reports::TodayFn today = {})
        : PeriodFilterCubit({QStringLiteral("StockDetailReportFilterCubit"), false, false}, std::move(today))
    {
    }
};
