#pragma once

#include "models/reports_model/bill_report_totals.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// One purchase bill in the purchase-bill report. The lines' taxable amounts already have their discounts
// taken off, so taxableValue = subtotal + additionalCharges; roundOff closes the gap between
// taxableValue + totalTax and the bill's stored total (grandTotal).
struct PurchaseBillReportRow {
    std::int64_t srNo = 0;
    QString billNo; // the bill's number with its prefix
    QDateTime date;
    QString partyName;
    std::optional<QString> businessName;
    double quantity = 0.0;
    double subtotal = 0.0; // sum of the lines' taxable amounts
    double cgst = 0.0;
    double sgst = 0.0;
    double igst = 0.0;
    double cess = 0.0;
    double additionalCharges = 0.0;
    double chargesCgst = 0.0;
    double chargesSgst = 0.0;
    double chargesIgst = 0.0;
    double discount = 0.0; // shown for information; already inside subtotal
    double taxableValue = 0.0;
    double totalTax = 0.0;
    double totalValue = 0.0; // taxableValue + totalTax
    double roundOff = 0.0;
    double grandTotal = 0.0; // the bill's stored total
    bool operator==(const PurchaseBillReportRow&) const = default;

    // The business name when present and not empty, else the party's name.
    QString displayName() const { return businessName && !businessName->isEmpty() ? *businessName : partyName; }
};

using PurchaseBillReportTotals = BillReportTotals;
