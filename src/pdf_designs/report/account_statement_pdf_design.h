#pragma once

#include "models/account_model.h"
#include "pdf_designs/report/report_page_blocks.h"

#include <vector>

// The statement of one bank or cash account: the header with "Bank Account Statement" or "Cash
// Account Statement", the account and its period, every ledger entry with its running balance,
// and the totals with the account's stored balance. The rows keep the export's order.
namespace report_pdf {

std::vector<pdfkit::BlockPtr> accountStatementPage(const PageHeading& heading, const AccountStatementExport& statement);

} // namespace report_pdf
