#pragma once

#include "models/report_models/gstr1_report.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <vector>

// The GSTR-1 report of a span of months: the period and the registered person's details, then
// every sale line and every sale return line in the return's column set, each table closed by
// its Totals row (also when it has no lines). Amounts print with two decimals, no grouping.
namespace report_pdf {

// Throws std::runtime_error when a month of the period is outside 1 to 12.
std::vector<pdfkit::BlockPtr> gstr1ReportPage(const PageHeading& heading, const Gstr1Report& report);

// "January" to "December"; throws std::runtime_error for a number outside 1 to 12.
QString gstr1MonthName(int month);

} // namespace report_pdf
