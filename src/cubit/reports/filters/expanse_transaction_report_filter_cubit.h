/*
 * Supplies the state types for the expense transaction report's period filter and sets up the
 * shared filter base with them. Both dates are optional, so a label can stand without a range.
 */
#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct ExpanseTransactionReportFilterInitial {
    bool operator==(const ExpanseTransactionReportFilterInitial&) const = default;
};

// copyWith fills this aggregate by position, so the order of the fields matters.
struct ExpanseTransactionReportFilterUpdated {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString selectedDateFilter;

    // An argument left out keeps the current value.
    ExpanseTransactionReportFilterUpdated copyWith(std::optional<QDateTime> startDate = std::nullopt, std::optional<QDateTime> endDate = std::nullopt,
        std::optional<QString> selectedDateFilter = std::nullopt) const
    {
        // The parameters hide the fields, hence `this->`. With only an end date given, start and
        // label stay as they were. Since nullopt means "keep", a date cannot be cleared this way,
        // whereas an empty label does replace the old one.
        return {startDate ? startDate : this->startDate, endDate ? endDate : this->endDate,
                selectedDateFilter.value_or(this->selectedDateFilter)};
    }
    bool operator==(const ExpanseTransactionReportFilterUpdated&) const = default;
};

using ExpanseTransactionReportFilterState = std::variant<ExpanseTransactionReportFilterInitial, ExpanseTransactionReportFilterUpdated>;

// The period filter of the expense transaction report. Presets act on the initial state; picked dates wait for a period.
class ExpanseTransactionReportFilterCubit : public reports::PeriodFilterCubit<ExpanseTransactionReportFilterInitial, ExpanseTransactionReportFilterUpdated> {
public:
    // The first flag, false, makes picked dates wait for a period; the second, true, lets presets
    // act on the initial state.
    explicit ExpanseTransactionReportFilterCubit(reports::TodayFn today = {})
        : PeriodFilterCubit({QStringLiteral("ExpanseTransactionReportFilterCubit"), false, true}, std::move(today))
    {
    }
};
