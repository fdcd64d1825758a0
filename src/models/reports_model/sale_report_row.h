#pragma once

#include "models/reports_model/document_report_line.h"
#include "models/reports_model/line_report_totals.h"

#include <QString>

// One line of a sale bill in the item-wise sales report.
struct SaleReportRow : ItemReportLine {
    QString invoiceNo; // the bill's number with its prefix
    bool operator==(const SaleReportRow&) const = default;
};

using SaleReportTotals = LineReportTotals;
