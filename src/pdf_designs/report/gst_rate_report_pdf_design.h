#pragma once

#include "models/report_models/gst_rate_report.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <vector>

// The GST rate-wise report: the duration line, then one row per tax and rate (the documents
// behind it, the taxable amount and tax of the sales and of the purchases) and the report's
// totals row. Money prints as "₹ " and two decimals, no grouping.
namespace report_pdf {

std::vector<pdfkit::BlockPtr> gstRateReportPage(const PageHeading& heading, const GstRateReport& report);

// "₹ 1234.50", "₹ -12.00".
QString gstRateMoney(double value);

} // namespace report_pdf
