#pragma once

#include "models/reports_model/party_report_row.h"
#include "models/reports_model/party_statement_report_row.h"
#include "sheet_designs/kit/sheet_blocks.h"

#include <optional>
#include <vector>

// The party report (every party with its sales, purchases and what is open) and one party's
// statement (its entries with the running balance), each as CSV text and as a worksheet.
namespace report_sheets {

// `filter`: "Customers", "Suppliers" or none.
void partyReportCsv(const sheets::SheetContext& context, const std::optional<QString>& filter, const std::vector<PartyReport>& parties,
                    sheets::CsvText& out);
void partyReportSheet(const sheets::SheetContext& context, const std::optional<QString>& filter, const std::vector<PartyReport>& parties,
                      sheets::Sheet& sheet);

void partyStatementCsv(const sheets::SheetContext& context, const QString& partyName, const std::vector<PartyStatementReportRow>& rows,
                       sheets::CsvText& out);
void partyStatementSheet(const sheets::SheetContext& context, const QString& partyName, const std::vector<PartyStatementReportRow>& rows,
                         sheets::Sheet& sheet);

} // namespace report_sheets
