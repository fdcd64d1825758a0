#pragma once

#include "models/stock_transfer_preview.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <vector>

// One stock transfer between two warehouses: the company line with its own small badge, the
// from and to warehouses with the date, and per item the source's stock before, the quantity
// moved and what is left. No totals; the header row is printed once.
namespace report_pdf {

std::vector<pdfkit::BlockPtr> stockTransferPage(const PageHeading& heading, const StockTransferPreviewData& transfer);

} // namespace report_pdf
