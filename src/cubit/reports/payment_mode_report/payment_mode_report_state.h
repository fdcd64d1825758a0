/*
 * Describes the payment mode report's load as a variant of value types. The order Initial,
 * Loading, Loaded, Error must stay, because PosDayReportCubit picks the alternatives by index.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <variant>
#include <vector>

struct PaymentModeReportInitial {
    bool operator==(const PaymentModeReportInitial&) const = default;
};
struct PaymentModeReportLoading {
    bool operator==(const PaymentModeReportLoading&) const = default;
};
// The day's entry rows (AccountTransactionRepository::getPaymentModeReport) and the day they were loaded for.
struct PaymentModeReportLoaded {
    // PosDayReportCubit reads this member by name to recognise a day without rows.
    std::vector<QVariantMap> data;
    QDate date;
    bool operator==(const PaymentModeReportLoaded&) const = default;
};
struct PaymentModeReportError {
    QString message;
    bool operator==(const PaymentModeReportError&) const = default;
};

using PaymentModeReportState = std::variant<PaymentModeReportInitial, PaymentModeReportLoading, PaymentModeReportLoaded, PaymentModeReportError>;
