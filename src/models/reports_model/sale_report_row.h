#pragma once

#include "models/reports_model/line_report_totals.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

// One line of a sale bill in the item-wise sales report.
struct SaleReportRow {
    std::int64_t srNo = 0;
    QString invoiceNo; // the bill's number with its prefix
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
    bool operator==(const SaleReportRow&) const = default;
};

using SaleReportTotals = LineReportTotals;
