#pragma once

#include "models/party_model.h"
#include "models/reports_model/party_report_row.h"
#include "models/transaction_model.h"
#include "pdf_designs/report/register_report_pdf_designs.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <QDateTime>
#include <QHash>

#include <optional>
#include <vector>

// The pages of the parties: the party list (contact data and address, 30 rows a page, the column
// headers on every page), the party report (sales, purchases and outstanding balances, 25 rows a
// page, the column headers once) and the statement of one party from its details screen (its
// transactions with what is still open, and what it owes).
namespace report_pdf {

// What the party list hands the PDF writer. The filter label is printed when present (even empty).
struct PartyListPdfInput {
    std::optional<QString> filterLabel;
    std::vector<PartyModel> parties;
    QHash<QString, QString> addresses; // party id -> address line
};

// What the party report holder hands the PDF writer.
struct PartyReportPdfInput {
    std::optional<QString> filterLabel; // "Customers", "Suppliers" or none
    std::vector<PartyReport> rows;
    QDateTime generatedAt;
};

// What the party details screen hands the PDF writer.
struct PartyDetailsPdfInput {
    PartyModel party;
    std::vector<TransactionModel> transactions;
    double receivableBalance = 0; // the party's balance when it owes the business, else 0
};

std::vector<pdfkit::BlockPtr> partyListPage(const PageHeading& heading, const PartyListPdfInput& input);
std::vector<pdfkit::BlockPtr> partyReportPage(const PageHeading& heading, const PartyReportPdfInput& input);
// The heading's state name is not used: this statement has its own header.
std::vector<pdfkit::BlockPtr> partyDetailsPage(const PageHeading& heading, const PartyDetailsPdfInput& input);

// Rows a piece of the party list and of the party report.
inline constexpr size_t kPartyListPiece = 30;
inline constexpr size_t kPartyReportPiece = 25;

} // namespace report_pdf
