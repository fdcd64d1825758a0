#pragma once

#include "models/report_models/gst_rate_report.h"
#include "sheet_designs/kit/sheet_blocks.h"

// The GST rate-wise report as CSV text (every cell quoted) and as a worksheet: one row per tax
// and rate with the sale and purchase figures and the bills behind it, then the totals.
namespace report_sheets {

void gstRateCsv(const sheets::SheetContext& context, const GstRateReport& report, sheets::CsvText& out);
void gstRateSheet(const sheets::SheetContext& context, const GstRateReport& report, sheets::Sheet& sheet);

} // namespace report_sheets
