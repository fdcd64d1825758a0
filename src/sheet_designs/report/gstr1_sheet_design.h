#pragma once

#include "models/report_models/gstr1_report.h"
#include "sheet_designs/kit/sheet_blocks.h"

#include <vector>

// The GSTR-1 return of a span of months as CSV text (every cell quoted) and as a worksheet: the
// company, the period, the five numbered details rows, then the "Sale" and the "Sale Return"
// tables of sixteen columns, each closed by its Totals row. A month outside 1 to 12 throws.
namespace report_sheets {

void gstr1Csv(const sheets::SheetContext& context, const Gstr1Report& report, sheets::CsvText& out);
void gstr1Sheet(const sheets::SheetContext& context, const Gstr1Report& report, sheets::Sheet& sheet);

// The same files written a page of lines at a time (the report's own lines are not read): the
// head with the "Sale" table's header, each page of lines, the end of the sales (their Totals
// row, then the "Sale Return" title and header), each page of returns, the end of the returns.
// The sums of the tax columns run over the pages.
struct Gstr1LineSums {
    double igst = 0, cgst = 0, sgst = 0;
};
inline constexpr int kGstr1SheetColumns = 16;

void gstr1CsvHead(const sheets::SheetContext& context, const Gstr1Report& report, sheets::CsvText& out);
void gstr1CsvLines(sheets::CsvText& out, const std::vector<Gstr1SaleItem>& lines, Gstr1LineSums& sums);
void gstr1CsvLines(sheets::CsvText& out, const std::vector<Gstr1SaleReturnItem>& lines, Gstr1LineSums& sums);
void gstr1CsvSalesEnd(const Gstr1Report& report, const Gstr1LineSums& sums, sheets::CsvText& out);
void gstr1CsvReturnsEnd(const Gstr1Report& report, const Gstr1LineSums& sums, sheets::CsvText& out);

// Each part writes from `row` on and answers the row after it (the head from row 1).
int gstr1SheetHead(const sheets::SheetContext& context, const Gstr1Report& report, sheets::Sheet& sheet);
int gstr1SheetLines(sheets::Sheet& sheet, int row, const std::vector<Gstr1SaleItem>& lines, Gstr1LineSums& sums);
int gstr1SheetLines(sheets::Sheet& sheet, int row, const std::vector<Gstr1SaleReturnItem>& lines, Gstr1LineSums& sums);
int gstr1SheetSalesEnd(sheets::Sheet& sheet, int row, const Gstr1Report& report, const Gstr1LineSums& sums);
void gstr1SheetReturnsEnd(sheets::Sheet& sheet, int row, const Gstr1Report& report, const Gstr1LineSums& sums);

} // namespace report_sheets
