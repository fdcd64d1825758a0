#pragma once

#include "models/reports_model/bill_report_totals.h"
#include "models/reports_model/party_shown_name.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// What the item-wise sales and purchase reports show of one line of a bill; each side's row adds
// the bill's number under its own name.
struct ItemReportLine {
    std::int64_t srNo = 0;
    QDateTime date;
    QString partyName;
    std::optional<QString> businessName;
    QString itemName;
    QString description;
    double quantity = 0.0;
    double rate = 0.0;
    double discount = 0.0;
    double taxableAmount = 0.0;
    double gstPercent = 0.0;
    double cgst = 0.0;
    double sgst = 0.0;
    double igst = 0.0;
    double cess = 0.0; // the "other" part of the line's split
    double totalAmount = 0.0;
    QString paymentMode; // "Cash", "Cheque", "Bank", "Internal", "Unknown" or "-"
    bool operator==(const ItemReportLine&) const = default;
};

// What the invoice and purchase-bill reports show of one bill: its party and its figures. The
// lines' taxable amounts already have their discounts taken off, so taxableValue = subtotal +
// additionalCharges; roundOff closes the gap between taxableValue + totalTax and the bill's
// stored total (grandTotal). Each side's row adds the bill's number under its own name.
struct BillReportLine : BillReportTotals {
    std::int64_t srNo = 0;
    QDateTime date;
    QString partyName;
    std::optional<QString> businessName;
    bool operator==(const BillReportLine&) const = default;

    // The business name when present and not empty, else the party's name.
    QString displayName() const { return partyShownName(businessName, partyName); }
};
