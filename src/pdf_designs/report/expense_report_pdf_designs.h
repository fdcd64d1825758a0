#pragma once

#include "models/reports_model/expanse_category_report_row.h"
#include "models/reports_model/expanse_transaction_report_row.h"
#include "pdf_designs/report/register_report_pdf_designs.h"

#include <vector>

// The two expense reports: the amounts per category, and one line per expense with what is paid
// and what is left (a balance above zero in red). Both end with totals spread over the summary
// box. The rows come in the report query's order.
namespace report_pdf {

std::vector<pdfkit::BlockPtr> expenseCategoryReportPage(const PageHeading& heading, const Period& period,
                                                        const std::vector<ExpanseCategoryReportRow>& rows);
std::vector<pdfkit::BlockPtr> expenseTransactionReportPage(const PageHeading& heading, const Period& period,
                                                           const std::vector<ExpanseTransactionReportRow>& rows);

} // namespace report_pdf
