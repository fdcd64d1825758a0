#pragma once

#include "models/party_model.h"
#include "models/pdf/pdf_document_data.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class AccountRepository;
class ChequeRepository;
class PartyAddressRepository;
class StateRepository;
class TransactionPaymentRepository;

// Who a printed sale or purchase document is to, and the payments it lists.
namespace pdf_party_payments {

// What the party block and the payment lines are read from. A missing store is a failed read:
// logged, and its part left out.
struct Stores {
    std::shared_ptr<StateRepository> states;
    std::shared_ptr<PartyAddressRepository> addresses;
    std::shared_ptr<AccountRepository> accounts;
    std::shared_ptr<ChequeRepository> cheques;
    std::shared_ptr<TransactionPaymentRepository> payments;
};

// The party's block of a printed document: the "order to" lines, the billing and shipping
// addresses as single lines, and the billing state.
struct PartyBlock {
    QString orderTo;
    std::optional<QString> billing, shipping;
    QString billingState;
};
// The party's block, read from its addresses (a party without an address shows its name alone).
PartyBlock partyBlock(const Stores& stores, const PartyModel& party, bool isSale);

// What the document's own cheques that bounced were to pay: its advance did not come in.
double bouncedOnDocument(const Stores& stores, bool isSale, const QString& documentId);

// The document's own payment lines, then the payments linked to it, by date, each with the
// balance left of `totalWithTax` after it. A linked payment counts with the amount linked to this
// document (a payment split over several bills shows on each only its share). A cheque that
// bounced paid nothing and is not listed.
std::vector<PdfPaymentTransaction> payments(const Stores& stores, bool isSale, const QString& documentId, double totalWithTax);

} // namespace pdf_party_payments
