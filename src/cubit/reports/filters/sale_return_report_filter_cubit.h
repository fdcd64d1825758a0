#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct SaleReturnReportFilterInitial {
    bool operator==(const SaleReturnReportFilterInitial&) const = default;
};

struct SaleReturnReportFilterUpdated {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString selectedDateFilter;

    // An argument left out keeps the current value.
    SaleReturnReportFilterUpdated copyWith(std::optional<QDateTime> startDate = std::nullopt, std::optional<QDateTime> endDate = std::nullopt,
        std::optional<QString> selectedDateFilter = std::nullopt) const
    {
        return {startDate ? startDate : this->startDate, endDate ? endDate : this->endDate,
                selectedDateFilter.value_or(this->selectedDateFilter)};
    }
    bool operator==(const SaleReturnReportFilterUpdated&) const = default;
};

using SaleReturnReportFilterState = std::variant<SaleReturnReportFilterInitial, SaleReturnReportFilterUpdated>;

// The period filter of the sales return report. Presets act on the initial state; picked dates wait for a period.
class SaleReturnReportFilterCubit : public reports::PeriodFilterCubit<SaleReturnReportFilterInitial, SaleReturnReportFilterUpdated> {
public:
    explicit SaleReturnReportFilterCubit(reports::TodayFn today = {})
        : PeriodFilterCubit({QStringLiteral("SaleReturnReportFilterCubit"), false, true}, std::move(today))
    {
    }
};
