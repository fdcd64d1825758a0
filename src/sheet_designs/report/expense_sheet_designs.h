#pragma once

#include "models/reports_model/expanse_category_report_row.h"
#include "models/reports_model/expanse_transaction_report_row.h"
#include "sheet_designs/kit/sheet_blocks.h"

#include <vector>

// The two expense reports as CSV text and as a worksheet: the amounts per category and one line
// per expense with what is paid and what is open.
namespace report_sheets {

void expenseCategoryReportCsv(const sheets::SheetContext& context, const std::vector<ExpanseCategoryReportRow>& rows, sheets::CsvText& out);
void expenseCategoryReportSheet(const sheets::SheetContext& context, const std::vector<ExpanseCategoryReportRow>& rows, sheets::Sheet& sheet);

void expenseTransactionReportCsv(const sheets::SheetContext& context, const std::vector<ExpanseTransactionReportRow>& rows,
                                 sheets::CsvText& out);
void expenseTransactionReportSheet(const sheets::SheetContext& context, const std::vector<ExpanseTransactionReportRow>& rows,
                                   sheets::Sheet& sheet);

} // namespace report_sheets
