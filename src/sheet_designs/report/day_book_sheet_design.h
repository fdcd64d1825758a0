#pragma once

#include "models/report_models/day_book_report.h"
#include "sheet_designs/kit/sheet_blocks.h"

// The day book of one date as CSV text (every cell quoted) and as a worksheet: the company, the
// date, the summary of money in and out, one row per entry and the Total row.
namespace report_sheets {

void dayBookReportCsv(const sheets::SheetContext& context, const DayBookReport& report, sheets::CsvText& out);
void dayBookReportSheet(const sheets::SheetContext& context, const DayBookReport& report, sheets::Sheet& sheet);

} // namespace report_sheets
