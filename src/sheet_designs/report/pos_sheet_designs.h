#pragma once

#include "pdf_designs/report/pos_report_design/pos_report_pdf_designs.h"
#include "sheet_designs/kit/sheet_blocks.h"

// The four point-of-sale reports of one day as CSV text and as a worksheet: counter-wise sales,
// the daily sales summary, the tax summary and the payment modes. Each has its own header, a
// summary block and the day's table in the order of the query's maps; none has a Total row.
// A map without its date (or a daily summary without one of its figures) throws.
namespace report_sheets {

void counterWiseSalesCsv(const sheets::SheetContext& context, const report_pdf::PosDayRows& day, sheets::CsvText& out);
void counterWiseSalesSheet(const sheets::SheetContext& context, const report_pdf::PosDayRows& day, sheets::Sheet& sheet);

void dailySalesCsv(const sheets::SheetContext& context, const report_pdf::PosDaySummary& day, sheets::CsvText& out);
void dailySalesSheet(const sheets::SheetContext& context, const report_pdf::PosDaySummary& day, sheets::Sheet& sheet);

void taxSummaryCsv(const sheets::SheetContext& context, const report_pdf::PosDayRows& day, sheets::CsvText& out);
void taxSummarySheet(const sheets::SheetContext& context, const report_pdf::PosDayRows& day, sheets::Sheet& sheet);

void paymentModeCsv(const sheets::SheetContext& context, const report_pdf::PosDayRows& day, sheets::CsvText& out);
void paymentModeSheet(const sheets::SheetContext& context, const report_pdf::PosDayRows& day, sheets::Sheet& sheet);

} // namespace report_sheets
