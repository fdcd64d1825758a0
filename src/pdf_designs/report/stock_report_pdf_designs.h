#pragma once

#include "models/report_models/item_stock_summary.h"
#include "models/report_models/stock_summary_report.h"
#include "models/reports_model/item_daily_transaction_report.h"
#include "models/reports_model/low_stock_report_row.h"
#include "models/reports_model/todays_stock_report_row.h"
#include "pdf_designs/report/register_report_pdf_designs.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <vector>

// The pages of the stock reports: stock summary (no period, a total line), stock detail (the
// period's movement per item and five totals), low stock (tables of 25 rows, each under its own
// header), today's stock (one day) and the item detail report (one item, day by day). Rows keep
// the order the report gave them; the designs only add up the totals.
namespace report_pdf {

// What the item detail holder hands the PDF writer.
struct ItemDetailPdfInput {
    QString itemName;
    std::vector<ItemDailyTransactionReport> rows;
};

std::vector<pdfkit::BlockPtr> stockSummaryReportPage(const PageHeading& heading, const Period& period,
                                                     const std::vector<StockSummaryReport>& rows);
std::vector<pdfkit::BlockPtr> stockDetailReportPage(const PageHeading& heading, const Period& period,
                                                    const std::vector<ItemStockSummary>& rows);
std::vector<pdfkit::BlockPtr> lowStockReportPage(const PageHeading& heading, const Period& period,
                                                 const std::vector<LowStockReportRow>& rows);
// The report's day is the period's start.
std::vector<pdfkit::BlockPtr> todaysStockReportPage(const PageHeading& heading, const Period& period,
                                                    const std::vector<TodaysStockReportRow>& rows);
std::vector<pdfkit::BlockPtr> itemDetailReportPage(const PageHeading& heading, const Period& period, const ItemDetailPdfInput& input);

// The shortest text that reads back as the same number, always with a fraction: 5.0, 2.125.
QString shortestQuantity(double value);

} // namespace report_pdf
