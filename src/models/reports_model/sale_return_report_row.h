#pragma once

#include "models/reports_model/party_shown_name.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// One line of a sale return, with the sale bill it returns.
struct SaleReturnReportRow {
    std::int64_t srNo = 0;
    QDateTime returnDate;
    QString partyName;
    std::optional<QString> businessName;
    QString returnNo;
    QString originalInvoiceNo; // empty when the return names no bill
    std::optional<QDateTime> originalInvoiceDate;
    QString itemName;
    QString description;
    double quantity = 0.0;
    double amount = 0.0; // the line's taxable amount
    double gstPercent = 0.0;
    double totalRefund = 0.0;
    bool operator==(const SaleReturnReportRow&) const = default;

    QString displayName() const { return partyShownName(businessName, partyName); }
};

// The totals row of the sale-return report.
struct SaleReturnReportTotals {
    double quantity = 0.0;
    double amount = 0.0;
    double totalRefund = 0.0;
    bool operator==(const SaleReturnReportTotals&) const = default;
};
