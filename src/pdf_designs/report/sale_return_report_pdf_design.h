#pragma once

#include "models/reports_model/sale_return_report_row.h"
#include "pdf_designs/report/register_report_pdf_designs.h"

#include <vector>

// The sale return report: one table row per returned line (the return, its customer, the bill it
// returns or a dash, the item, quantity, amount, GST rate and the refund in red), then the four
// totals spread over the summary box. The rows come in the report query's order.
namespace report_pdf {

std::vector<pdfkit::BlockPtr> saleReturnReportPage(const PageHeading& heading, const Period& period,
                                                   const std::vector<SaleReturnReportRow>& rows);

} // namespace report_pdf
