#pragma once

#include "models/reports_model/product_pl_report_row.h"
#include "pdf_designs/report/register_report_pdf_designs.h"

#include <vector>

// The product-wise profit and loss report: one row per item (stock now, purchase cost, the
// discount and tax of its sales, sale amount and quantity, the profit in green or the loss in
// red), then the totals ending with the net profit or net loss. Rows in the report query's order.
namespace report_pdf {

std::vector<pdfkit::BlockPtr> productPLReportPage(const PageHeading& heading, const Period& period,
                                                  const std::vector<ProductPLReportRow>& rows);

// A quantity: whole numbers without decimals (12, -3), any other with two (12.50).
QString plQuantityText(double value);

} // namespace report_pdf
