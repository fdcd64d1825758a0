/*
 * Keeps a start, an end and a preset label for the party statement, with the operations on them
 * inherited from PeriodFilterCubit. A change is made on a copy and published as a whole new state.
 */
#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct PartyStatementReportFilterInitial {
    bool operator==(const PartyStatementReportFilterInitial&) const = default;
};

struct PartyStatementReportFilterUpdated {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString selectedDateFilter;

    // An argument left out keeps the current value.
    PartyStatementReportFilterUpdated copyWith(std::optional<QDateTime> startDate = std::nullopt, std::optional<QDateTime> endDate = std::nullopt,
        std::optional<QString> selectedDateFilter = std::nullopt) const
    {
        // The values follow the member order start, end, label, so moving a field means moving its
        // value here. Because none means keep, a copy cannot empty a date.
        return {startDate ? startDate : this->startDate, endDate ? endDate : this->endDate,
                selectedDateFilter.value_or(this->selectedDateFilter)};
    }
    bool operator==(const PartyStatementReportFilterUpdated&) const = default;
};

using PartyStatementReportFilterState = std::variant<PartyStatementReportFilterInitial, PartyStatementReportFilterUpdated>;

// The period filter of the party statement. Picked dates and presets act on the initial state too.
class PartyStatementReportFilterCubit : public reports::PeriodFilterCubit<PartyStatementReportFilterInitial, PartyStatementReportFilterUpdated> {
public:
    // With the first flag true, a start date picked first gives a period whose end is still open.
    explicit PartyStatementReportFilterCubit(reports::TodayFn today = {})
        : PeriodFilterCubit({QStringLiteral("PartyStatementReportFilterCubit"), true, true}, std::move(today))
    {
    }
};
