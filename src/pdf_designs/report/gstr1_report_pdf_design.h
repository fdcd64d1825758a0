#pragma once

#include "models/report_models/gstr1_report.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <memory>
#include <vector>

// The GSTR-1 report of a span of months: the period and the registered person's details, then
// every sale line and every sale return line in the return's column set, each table closed by
// its Totals row (also when it has no lines). Amounts print with two decimals, no grouping.
namespace report_pdf {

// Throws std::runtime_error when a month of the period is outside 1 to 12.
std::vector<pdfkit::BlockPtr> gstr1ReportPage(const PageHeading& heading, const Gstr1Report& report);

// The same page written a page of lines at a time: the head (down to the "Sale" title), the
// sales table (its header row; the rows of each page and the Totals row are added to it), the
// blocks between the tables, the returns table the same way. The tax sums run over the pages.
struct Gstr1PdfSums {
    double igst = 0, cgst = 0, sgst = 0;
};
std::vector<pdfkit::BlockPtr> gstr1PageHead(const PageHeading& heading, const Gstr1Report& report);
std::shared_ptr<pdfkit::TableBlock> gstr1SalesTable(const PageHeading& heading);
std::shared_ptr<pdfkit::TableBlock> gstr1ReturnsTable(const PageHeading& heading);
std::vector<pdfkit::TableBlock::Row> gstr1Rows(const std::vector<Gstr1SaleItem>& lines, Gstr1PdfSums& sums);
std::vector<pdfkit::TableBlock::Row> gstr1Rows(const std::vector<Gstr1SaleReturnItem>& lines, Gstr1PdfSums& sums);
pdfkit::TableBlock::Row gstr1SalesTotals(const PageHeading& heading, const Gstr1Report& report, const Gstr1PdfSums& sums);
pdfkit::TableBlock::Row gstr1ReturnsTotals(const PageHeading& heading, const Gstr1Report& report, const Gstr1PdfSums& sums);
std::vector<pdfkit::BlockPtr> gstr1BetweenTables();

// "January" to "December"; throws std::runtime_error for a number outside 1 to 12.
QString gstr1MonthName(int month);

} // namespace report_pdf
