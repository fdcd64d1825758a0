/*
 * Supplies the state types for the invoice report's period filter and configures the shared base,
 * which does the filter work. The states are plain values compared field by field, label included.
 */
#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct InvoiceReportFilterInitial {
    bool operator==(const InvoiceReportFilterInitial&) const = default;
};

// The same range under two different labels makes two unequal states.
struct InvoiceReportFilterUpdated {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString selectedDateFilter;

    // An argument left out keeps the current value.
    InvoiceReportFilterUpdated copyWith(std::optional<QDateTime> startDate = std::nullopt, std::optional<QDateTime> endDate = std::nullopt,
        std::optional<QString> selectedDateFilter = std::nullopt) const
    {
        // Passing just a label keeps both dates, so a caller that switches the period has to pass
        // the new dates along. To remove a date, build a new value instead, as nullopt keeps the
        // old one.
        return {startDate ? startDate : this->startDate, endDate ? endDate : this->endDate,
                selectedDateFilter.value_or(this->selectedDateFilter)};
    }
    bool operator==(const InvoiceReportFilterUpdated&) const = default;
};

using InvoiceReportFilterState = std::variant<InvoiceReportFilterInitial, InvoiceReportFilterUpdated>;

// The period filter of the invoice report. Picked dates and presets act on the initial state too.
class InvoiceReportFilterCubit : public reports::PeriodFilterCubit<InvoiceReportFilterInitial, InvoiceReportFilterUpdated> {
public:
    // Both flags are true, so picking a date works before any period has been set.
    explicit InvoiceReportFilterCubit(reports::TodayFn today = {})
        : PeriodFilterCubit({QStringLiteral("InvoiceReportFilterCubit"), true, true}, std::move(today))
    {
    }
};
