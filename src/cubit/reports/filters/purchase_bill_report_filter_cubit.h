/*
 * Holds the purchase bill period as a label with two optional ends, and leaves the changes to
 * PeriodFilterCubit. The constructor arguments decide what may happen before a default period is
 * set.
 */
#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct PurchaseBillReportFilterInitial {
    bool operator==(const PurchaseBillReportFilterInitial&) const = default;
};

struct PurchaseBillReportFilterUpdated {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString selectedDateFilter;

    // An argument left out keeps the current value.
    PurchaseBillReportFilterUpdated copyWith(std::optional<QDateTime> startDate = std::nullopt, std::optional<QDateTime> endDate = std::nullopt,
        std::optional<QString> selectedDateFilter = std::nullopt) const
    {
        // Each date falls back to the member when its argument is none, so a copy given just an
        // end keeps the start and the label.
        return {startDate ? startDate : this->startDate, endDate ? endDate : this->endDate,
                selectedDateFilter.value_or(this->selectedDateFilter)};
    }
    // This comparison lets publish skip a state equal to the current one: picking the same start
    // day twice in a row publishes once.
    bool operator==(const PurchaseBillReportFilterUpdated&) const = default;
};

using PurchaseBillReportFilterState = std::variant<PurchaseBillReportFilterInitial, PurchaseBillReportFilterUpdated>;

// The period filter of the purchase bill report. Picked dates and presets act on the initial state too.
class PurchaseBillReportFilterCubit : public reports::PeriodFilterCubit<PurchaseBillReportFilterInitial, PurchaseBillReportFilterUpdated> {
public:
    explicit PurchaseBillReportFilterCubit(reports::TodayFn today = {})
        : PeriodFilterCubit({QStringLiteral("PurchaseBillReportFilterCubit"), true, true}, std::move(today))
    {
    }
};
