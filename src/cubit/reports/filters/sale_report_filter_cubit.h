#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct SaleReportFilterInitial {
    bool operator==(const SaleReportFilterInitial&) const = default;
};

struct SaleReportFilterUpdated {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    QString selectedDateFilter;
    // The payment line type (1 cash, 2 cheque, 3 bank, 4 internal link); none: every mode.
    std::optional<int> paymentMode;

    // An argument left out keeps the current value; `clearPaymentMode` empties the payment mode.
    SaleReportFilterUpdated copyWith(std::optional<QDateTime> startDate = std::nullopt, std::optional<QDateTime> endDate = std::nullopt,
        std::optional<QString> selectedDateFilter = std::nullopt, std::optional<int> paymentMode = std::nullopt,
        bool clearPaymentMode = false) const;
    bool operator==(const SaleReportFilterUpdated&) const = default;
};

using SaleReportFilterState = std::variant<SaleReportFilterInitial, SaleReportFilterUpdated>;

// The filter of the item-wise sales report: the period and the payment mode. Picked dates, presets
// and the payment mode act on the initial state too.
class SaleReportFilterCubit : public reports::PeriodFilterCubit<SaleReportFilterInitial, SaleReportFilterUpdated> {
public:
    explicit SaleReportFilterCubit(reports::TodayFn today = {});

    // Sets the payment mode (none: every mode), keeping the period. On the initial state: the
    // label "This Month", no dates and that mode. A mode other than 1 to 4 is refused (logged,
    // nothing published).
    void updatePaymentMode(std::optional<int> paymentMode);
};
