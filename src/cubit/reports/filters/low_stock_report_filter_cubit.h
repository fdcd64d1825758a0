#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct LowStockReportFilterInitial {
    bool operator==(const LowStockReportFilterInitial&) const = default;
};

struct LowStockReportFilterUpdated {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString selectedDateFilter;

    // An argument left out keeps the current value.
    LowStockReportFilterUpdated copyWith(std::optional<QDateTime> startDate = std::nullopt, std::optional<QDateTime> endDate = std::nullopt,
        std::optional<QString> selectedDateFilter = std::nullopt) const
    {
        return {startDate ? startDate : this->startDate, endDate ? endDate : this->endDate,
                selectedDateFilter.value_or(this->selectedDateFilter)};
    }
    bool operator==(const LowStockReportFilterUpdated&) const = default;
};

using LowStockReportFilterState = std::variant<LowStockReportFilterInitial, LowStockReportFilterUpdated>;

// The period filter of the low stock report. Presets act on the initial state; picked dates wait for a period.
class LowStockReportFilterCubit : public reports::PeriodFilterCubit<LowStockReportFilterInitial, LowStockReportFilterUpdated> {
public:
    explicit LowStockReportFilterCubit(reports::TodayFn today = {})
        : PeriodFilterCubit({QStringLiteral("LowStockReportFilterCubit"), false, true}, std::move(today))
    {
    }
};
