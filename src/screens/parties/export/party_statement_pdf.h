#pragma once

#include "models/party_model.h"
#include "models/transaction_model.h"
#include "screens/payments/shared/money_pdf.h"

#include <optional>
#include <vector>

// The statement of one party: its transactions with their amounts and open balances, and what
// the party owes.
namespace party_statement_pdf {

MoneyPdfDocument build(const PartyModel& party, const std::vector<TransactionModel>& transactions);
// "party_statement_<name with blanks as _>_<ms>.pdf" (other unsafe characters dropped).
QString fileName(const PartyModel& party);
// Writes the statement into the program's temporary folder; the file's path, or none after an
// error toast "Failed to generate statement: ...".
std::optional<QString> partyDetailsPdf(const PartyModel& party, const std::vector<TransactionModel>& transactions);

} // namespace party_statement_pdf
