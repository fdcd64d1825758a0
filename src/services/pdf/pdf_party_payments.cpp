/*
 * Builds the addressee block and the payment list of a printed sale or purchase, working only from
 * the stores handed in with the call and keeping nothing between calls. Addresses become text by
 * joining the parts that are filled. Payment lines pass through an intermediate record that still
 * holds the real date, so they can be sorted first and given running balances afterwards. A failed
 * read is caught and logged here, so the document can still be printed with less on it. Bounced
 * cheques are kept out of the payment list and summed by a separate function.
 */
#include "services/pdf/pdf_party_payments.h"

#include "repositories/account_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/party_address_repository.h"
#include "repositories/state_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "models/stored_codes.h"
#include "services/documents/document_ledger.h"
#include "services/pdf/pdf_store_read.h"
#include "platform/logger/logger.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

using pdf_party_payments::Stores;

QString joinFilledParts(const QStringList& parts, const QString& sep)
{
    QStringList kept;
    for (const auto& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(sep);
}

// An address without a state id gives an empty name before the state store is touched, so such an
// address does not need that store at all.
QString addressStateName(const Stores& stores, const std::optional<QString>& stateId)
{
    if (!stateId || stateId->isEmpty())
        return {};
    const auto s = requiredStore(stores.states, "state").getById(*stateId);
    return s ? s->name : QString();
}

// An address's pincode and state ("410501 - Maharashtra"), the dash only between the two, so a
// missing pincode leaves no stray dash.
QString pincodeWithState(const PartyAddressModel& a, const QString& state)
{
    return joinFilledParts({a.pincode.value_or(QString()).trimmed(), state}, QStringLiteral(" - "));
}

// An address as one line: its text, then its pincode and state.
QString oneLineAddress(const PartyAddressModel& a, const QString& state)
{
    return joinFilledParts({a.address.trimmed(), pincodeWithState(a, state)}, QStringLiteral(", "));
}

} // namespace

namespace pdf_party_payments {

PartyBlock partyBlock(const Stores& stores, const PartyModel& party, bool isSale)
{
    PartyBlock b;
    // The GSTIN is printed for purchases only. For a sale, or a party without one, the empty text
    // is dropped by the join below and leaves no blank line.
    const auto gstinLine = [&] {
        return !isSale && party.gstin && !party.gstin->isEmpty() ? QStringLiteral("GSTIN: ") + *party.gstin : QString();
    };
    try {
        const auto addresses = requiredStore(stores.addresses, "party address").getByParty(party.id.value_or(QString()));
        // Having no address takes the same way out as a failed read: the catch below logs it and
        // leaves the name alone.
        if (addresses.empty())
            throw std::runtime_error("No address found");
        // The first address marked as billing wins. Without one, the first address of whatever
        // type stands in, so `billing` can be dereferenced from here on because the list is not
        // empty.
        auto billing = std::find_if(addresses.begin(), addresses.end(), [](const PartyAddressModel& a) { return a.addressType == AddressType::billing; });
        if (billing == addresses.end())
            billing = addresses.begin();
        b.billingState = addressStateName(stores, billing->stateId);
        b.orderTo = joinFilledParts({party.name, party.mobileNo.value_or(QString()), billing->address,
                                  pincodeWithState(*billing, b.billingState), gstinLine()},
                                 QStringLiteral("\n"));
        b.billing = oneLineAddress(*billing, b.billingState);
        const auto shipping = std::find_if(addresses.begin(), addresses.end(), [](const PartyAddressModel& a) { return a.addressType == AddressType::shipping; });
        if (shipping != addresses.end()) {
            b.shipping = oneLineAddress(*shipping, addressStateName(stores, shipping->stateId));
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error((isSale ? QStringLiteral("Error fetching party address: ")
                                        : QStringLiteral("[PDF Purchase Order] Error fetching party address: "))
                                + QString::fromUtf8(e.what()));
        // The block may be half filled when the read fails, for instance with billing set and the
        // shipping state lookup throwing. It is reset so that no partial address is printed beside
        // the bare name.
        b = PartyBlock{};
        b.orderTo = party.name;
    }
    return b;
}

} // namespace pdf_party_payments

namespace {

// Starts from the word for the payment type, then replaces it with something more exact if the
// line points to an account or a cheque. The account id is looked at first, and the cheque id only
// when there is no account id. A record that is not found leaves the word in place, so a bank line
// with an unknown account prints "Bank".
QString printedPaymentMode(const Stores& stores, const TransactionPaymentModel& p)
{
    QString mode;
    switch (codeOf<PaymentLineType>(p.paymentType)) {
    case PaymentLineType::cash: mode = QStringLiteral("Cash"); break;
    case PaymentLineType::cheque: mode = QStringLiteral("Cheque"); break;
    case PaymentLineType::bank: mode = QStringLiteral("Bank"); break;
    case PaymentLineType::link: mode = QStringLiteral("Internal"); break;
    default: mode = QStringLiteral("Unknown"); break;
    }
    if (p.accountId && !p.accountId->isEmpty()) {
        if (const auto a = requiredStore(stores.accounts, "account").getById(*p.accountId))
            mode = a->name;
    } else if (p.chequeId && !p.chequeId->isEmpty()) {
        if (const auto c = requiredStore(stores.cheques, "cheque").getById(*p.chequeId); c && !c->chequeNo.isEmpty())
            mode = QStringLiteral("Cheque - ") + c->chequeNo;
    }
    return mode;
}

// A payment line before its balance is known. The date stays a QDateTime because sorting the
// formatted text would not give the order in time.
struct PrintedPayment {
    QDateTime date;
    QString mode;
    QString ref;
    double amount = 0;
};

} // namespace

namespace pdf_party_payments {

// Reads the same own lines as payments() and applies the same bounce test, so a line counts either
// here or in that list, not in both. If a read fails, the sum reached so far is returned.
double bouncedOnDocument(const Stores& stores, bool isSale, const QString& documentId)
{
    double bounced = 0.0;
    try {
        TransactionPaymentRepository* payRepo = &requiredStore(stores.payments, "payment");
        ChequeRepository* cheques = &requiredStore(stores.cheques, "cheque");
        for (const auto& p : isSale ? payRepo->getBySaleId(documentId, true) : payRepo->getByPurchaseId(documentId, true))
            if (DocumentLedger::isBouncedCheque(*cheques, p))
                bounced += p.amount;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error fetching payment transactions: ") + QString::fromUtf8(e.what()));
    }
    return bounced;
}

std::vector<PdfPaymentTransaction> payments(const Stores& stores, bool isSale, const QString& documentId, double totalWithTax)
{
    std::vector<PrintedPayment> records;
    const auto record = [&stores](const TransactionPaymentModel& p, double amount) {
        return PrintedPayment{p.paymentDate, printedPaymentMode(stores, p),
                             p.refNo && !p.refNo->trimmed().isEmpty() ? *p.refNo : QStringLiteral("-"), amount};
    };
    try {
        TransactionPaymentRepository* payRepo = &requiredStore(stores.payments, "payment");
        ChequeRepository* cheques = &requiredStore(stores.cheques, "cheque");
        const auto own = isSale ? payRepo->getBySaleId(documentId, true) : payRepo->getByPurchaseId(documentId, true);
        for (const auto& p : own)
            if (!DocumentLedger::isBouncedCheque(*cheques, p))
                records.push_back(record(p, p.amount));
        const auto links = isSale ? payRepo->getBySaleId(documentId, false, true) : payRepo->getByPurchaseId(documentId, false, true);
        for (const auto& link : links) {
            // A link that names no payment, or whose payment bounced, brought no money to this
            // document and is passed over.
            if (!link.paymentTransactionId || link.paymentTransactionId->isEmpty()
                || DocumentLedger::isBouncedPayment(*payRepo, *cheques, *link.paymentTransactionId))
                continue;
            // Link lines of the payment are dropped, so that the share is spread over the lines
            // that tell how the money was paid.
            std::vector<TransactionPaymentModel> lines;
            for (const auto& p : payRepo->listByTransaction(*link.paymentTransactionId))
                if (p.paymentType != PaymentLineType::link)
                    lines.push_back(p);
            // The sign of the link is ignored; only its size counts as money for this document.
            double left = std::fabs(link.amount);
            for (size_t i = 0; i < lines.size() && left > 0.000001; ++i) {
                // Fills the payment's lines in order until the linked amount is used up. A link of
                // 500 on a payment of 300 cash and 400 bank gives 300 and then 200. The last line
                // takes whatever is left, so the shares add up to the link; the small threshold
                // above stops a rounding remainder from printing a line of its own.
                const double share = i + 1 == lines.size() ? left : std::min(left, lines[i].amount);
                records.push_back(record(lines[i], share));
                left -= share;
            }
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error fetching payment transactions: ") + QString::fromUtf8(e.what()));
    }
    // The sort must be stable: payments with the same date keep the order in which they were
    // collected, own lines before linked ones.
    std::stable_sort(records.begin(), records.end(), [](const PrintedPayment& a, const PrintedPayment& b) { return a.date < b.date; });
    std::vector<PdfPaymentTransaction> out;
    double balance = totalWithTax;
    for (const auto& r : records) {
        balance -= r.amount;
        // Only the printed balance stops at 0; the running one may go below. With a total of 1000
        // and payments of 600 and 500, the lines show 400 and 0 while `balance` is -100. The date
        // is turned to local time before its day is taken, as the day can differ from the stored
        // one.
        out.push_back({PdfDataHelpers::formatDate(r.date.isValid() ? r.date.toLocalTime().date() : QDate()), r.mode, r.ref, r.amount, std::max(0.0, balance)});
    }
    return out;
}

} // namespace pdf_party_payments
