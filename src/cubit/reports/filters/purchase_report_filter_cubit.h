#pragma once

#include "cubit/reports/filters/report_period_filter.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

struct PurchaseReportFilterInitial {
    bool operator==(const PurchaseReportFilterInitial&) const = default;
};

struct PurchaseReportFilterUpdated {
    QString selectedDateFilter;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    // The payment line type (1 cash, 2 cheque, 3 bank, 4 internal link); none: every mode.
    std::optional<int> selectedPaymentMode;

    // An argument left out keeps the current value; `clearPaymentMode` empties the payment mode.
    PurchaseReportFilterUpdated copyWith(std::optional<QString> selectedDateFilter = std::nullopt,
        std::optional<QDateTime> startDate = std::nullopt, std::optional<QDateTime> endDate = std::nullopt,
        std::optional<int> selectedPaymentMode = std::nullopt, bool clearPaymentMode = false) const;
    bool operator==(const PurchaseReportFilterUpdated&) const = default;
};

using PurchaseReportFilterState = std::variant<PurchaseReportFilterInitial, PurchaseReportFilterUpdated>;

// The filter of the item-wise purchase report: the period and the payment mode. Presets act on
// the initial state; picked dates and the payment mode wait for a period.
class PurchaseReportFilterCubit : public reports::PeriodFilterCubit<PurchaseReportFilterInitial, PurchaseReportFilterUpdated> {
public:
    explicit PurchaseReportFilterCubit(reports::TodayFn today = {});

    // Sets the payment mode (none: every mode), keeping the period; ignored on the initial state.
    // A mode other than 1 to 4 is refused (logged, nothing published).
    void updatePaymentMode(std::optional<int> paymentMode);
};
