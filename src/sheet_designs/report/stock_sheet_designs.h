#pragma once

#include "models/report_models/item_stock_summary.h"
#include "models/report_models/stock_summary_report.h"
#include "models/reports_model/low_stock_report_row.h"
#include "models/reports_model/product_pl_report_row.h"
#include "models/reports_model/todays_stock_report_row.h"
#include "sheet_designs/kit/sheet_blocks.h"

#include <vector>

// The stock reports: the stock summary (each item's stock and its value now) and the stock detail (each item's
// movement over a period), as CSV text and as a worksheet.
namespace report_sheets {

void stockSummaryCsv(const sheets::SheetContext& context, const std::vector<StockSummaryReport>& rows, sheets::CsvText& out);
void stockSummarySheet(const sheets::SheetContext& context, const std::vector<StockSummaryReport>& rows, sheets::Sheet& sheet);

void stockDetailCsv(const sheets::SheetContext& context, const std::vector<ItemStockSummary>& rows, sheets::CsvText& out);
void stockDetailSheet(const sheets::SheetContext& context, const std::vector<ItemStockSummary>& rows, sheets::Sheet& sheet);

// The items under their minimum stock.
void lowStockCsv(const sheets::SheetContext& context, const std::vector<LowStockReportRow>& rows, sheets::CsvText& out);
void lowStockSheet(const sheets::SheetContext& context, const std::vector<LowStockReportRow>& rows, sheets::Sheet& sheet);

// What came in and went out on one day (the context's `from`).
void todaysStockCsv(const sheets::SheetContext& context, const std::vector<TodaysStockReportRow>& rows, sheets::CsvText& out);
void todaysStockSheet(const sheets::SheetContext& context, const std::vector<TodaysStockReportRow>& rows, sheets::Sheet& sheet);

// Each item's purchase cost, sales and net profit or loss over a period.
void productPLCsv(const sheets::SheetContext& context, const std::vector<ProductPLReportRow>& rows, sheets::CsvText& out);
void productPLSheet(const sheets::SheetContext& context, const std::vector<ProductPLReportRow>& rows, sheets::Sheet& sheet);

} // namespace report_sheets
