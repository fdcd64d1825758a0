#pragma once

#include "models/report_models/gstr1_report.h"
#include "services/reports/sheets/sheet_blocks.h"

// The GSTR-1 return of a span of months as CSV text (every cell quoted) and as a worksheet: the
// company, the period, the five numbered details rows, then the "Sale" and the "Sale Return"
// tables of sixteen columns, each closed by its Totals row. A month outside 1 to 12 throws.
namespace report_sheets {

void gstr1Csv(const sheets::SheetContext& context, const Gstr1Report& report, sheets::CsvText& out);
void gstr1Sheet(const sheets::SheetContext& context, const Gstr1Report& report, sheets::Sheet& sheet);

} // namespace report_sheets
