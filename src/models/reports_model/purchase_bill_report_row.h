#pragma once

#include "models/reports_model/document_report_line.h"

#include <QString>

// One purchase bill in the purchase-bill report.
struct PurchaseBillReportRow : BillReportLine {
    QString billNo; // the bill's number with its prefix
    bool operator==(const PurchaseBillReportRow&) const = default;
};

using PurchaseBillReportTotals = BillReportTotals;
