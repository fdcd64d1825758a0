#pragma once

#include "models/reports_model/document_report_line.h"

#include <QString>

// One sale bill in the invoice report.
struct InvoiceReportRow : BillReportLine {
    QString invoiceNo;
    bool operator==(const InvoiceReportRow&) const = default;
};

using InvoiceReportTotals = BillReportTotals;
