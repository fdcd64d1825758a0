#pragma once

#include "models/reports_model/party_statement_report_row.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <optional>
#include <vector>

// The party statement of the reports screen: the header, the party and period box, the ledger
// table (header row on every page) and the box of the debit and credit sums with the closing
// running balance. The rows come in the report query's order.
namespace report_pdf {

// What the party statement holder hands the PDF writer.
struct PartyStatementPdfInput {
    QString partyName;
    std::vector<PartyStatementReportRow> rows;
};

std::vector<pdfkit::BlockPtr> partyStatementReportPage(const PageHeading& heading, const std::optional<QDateTime>& from,
                                                       const std::optional<QDateTime>& to, const PartyStatementPdfInput& input);

} // namespace report_pdf
