#pragma once

#include "models/report_models/day_book_report.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <vector>

// The day book of one date: the header with the date line, the day's money in and out above the
// table, and the table of every entry with its Total row (also when the day has none). The
// entries come in the day book's order.
namespace report_pdf {

std::vector<pdfkit::BlockPtr> dayBookReportPage(const PageHeading& heading, const DayBookReport& report);

// A debit or credit cell: the amount when above zero, else "0.00".
QString debitCreditText(double value);
// The party cell: "Business\n(Party)" when the business name differs, else the one name.
QString dayBookPartyText(const DayBookTransactionItem& entry);

} // namespace report_pdf
