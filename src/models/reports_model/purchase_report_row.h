#pragma once

#include "models/reports_model/document_report_line.h"
#include "models/reports_model/line_report_totals.h"

#include <QString>

// One line of a purchase bill in the item-wise purchase report.
struct PurchaseReportRow : ItemReportLine {
    QString billNo; // the bill's number, without prefix
    bool operator==(const PurchaseReportRow&) const = default;
};

using PurchaseReportTotals = LineReportTotals;
