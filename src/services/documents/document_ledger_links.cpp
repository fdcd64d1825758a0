/*
 * Keeps the links between a document's ledger transaction and other transactions as two mirrored
 * payment rows, and moves the linked transactions' balances by the same amounts. parseLinks turns
 * the editor's request into a list, checkLinksFit tests that list against the document's open
 * amount, and writeLinks compares it with the stored rows and writes the differences. removeLinks
 * runs the same comparison with an empty request, so the stored links fall away. linkMaps goes the
 * other way and shows stored links to the editor. The rows written and the transactions moved come
 * back together in a LinksResult.
 */
#include "services/documents/document_ledger.h"

#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "db/table_base.h"
#include "models/stored_codes.h"
#include "models/write_refusal.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

// The links of a document to its party's earlier payments: both halves of each link, the earlier
// payments' balances, and the editor's view of them.

namespace {

// Half a paisa: the slack in comparisons of link amounts, so that binary rounding does not refuse
// a link that fits to the paisa. An amount of 0.004 counts as zero, and 100.004 still fits a
// balance of 100.00.
constexpr double kLinkCent = 0.005;

QString linkAmountText(double v)
{
    return QString::number(v, 'f', 2);
}

// Builds one side of a link without storing it. The pair is made by calling this twice with `on`
// and `other` swapped, so that each row sits on one transaction and names the other, with the same
// amount and time but an id of its own.
TransactionPaymentModel linkHalf(const QString& on, const QString& other, double amount, const QDateTime& now)
{
    TransactionPaymentModel l;
    l.id = db::newUuidV4();
    l.transactionId = on;
    l.paymentTransactionId = other;
    l.paymentType = code(PaymentLineType::link);
    l.amount = amount;
    l.refNo = QString();
    l.paymentDate = now;
    l.paymentStatus = code(PaymentLineStatus::cleared);
    l.isSynced = false;
    l.createdAt = now;
    l.updatedAt = now;
    return l;
}

// The document's own half of the link whose other half sits on `linkedId`: the first live link
// row of the document naming it, as linkRow reads it; found among `ownLines` when they are given
// (the document's live lines in the order the file keeps them, which is linkRow's order among
// the link rows of one transaction), leaving out `removed`, a row soft-deleted since they were read.
std::optional<TransactionPaymentModel> ownHalf(TransactionPaymentRepository& payments, const QString& linkedId, const QString& documentTxnId,
                                               const std::vector<TransactionPaymentModel>* ownLines,
                                               const std::optional<QString>& removed = std::nullopt)
{
    if (!ownLines)
        return payments.linkRow(documentTxnId, linkedId);
    for (const auto& l : *ownLines)
        if (l.paymentType == PaymentLineType::link && l.paymentTransactionId == linkedId && l.transactionId == documentTxnId && !l.deletedAt
            && !(removed && l.id == removed))
            return l;
    return std::nullopt;
}

} // namespace

// An entry that is no object or has no transactionId is passed over, but an id or amount of the
// wrong JSON type throws. Repeated ids are kept here and refused in writeLinksWith. Data that is
// not an array gives an empty list, which writeLinks takes as a wish for no links and so removes
// the stored ones.
std::vector<LinkRequest> DocumentLedger::parseLinks(const OrderedJson& data)
{
    std::vector<LinkRequest> out;
    if (!data.is_array())
        return out;
    for (const auto& entry : data) {
        if (!entry.is_object())
            continue;
        const auto id = entry.find("transactionId");
        if (id == entry.end() || id->is_null())
            continue;
        if (!id->is_string())
            throw std::invalid_argument("A linked payment's transactionId must be text");
        LinkRequest link;
        link.transactionId = QString::fromStdString(id->get<std::string>());
        const auto amount = entry.find("amount");
        if (amount != entry.end() && !amount->is_null()) {
            if (!amount->is_number())
                throw std::invalid_argument("A linked payment's amount must be a number");
            link.amount = DocumentLedger::paise(amount->get<double>());
        }
        out.push_back(link);
    }
    return out;
}

double DocumentLedger::linkedTotal(const std::vector<LinkRequest>& links)
{
    double total = 0.0;
    for (const auto& l : links)
        total += l.amount;
    return total;
}

// A link to a payment that isBouncedPayment reports adds nothing: with links of 300 and 200, the
// second one bounced, the answer is 300.
double DocumentLedger::linkedPaid(TransactionPaymentRepository& payments, ChequeRepository& cheques, const std::vector<LinkRequest>& links)
{
    double paid = 0.0;
    for (const auto& l : links)
        if (!isBouncedPayment(payments, cheques, l.transactionId))
            paid += l.amount;
    return paise(paid);
}

LinksResult DocumentLedger::writeLinks(const QString& documentTxnId, const std::vector<LinkRequest>& links, const QDateTime& now)
{
    return writeLinksWith(documentTxnId, links, now, nullptr);
}

// Brings the stored links to the requested set: `links` is the full set wanted, not a list of
// changes, so a stored link it does not name is removed. A refusal can be thrown after earlier
// links were written, so the caller's transaction has to roll those back.
LinksResult DocumentLedger::writeLinksWith(const QString& documentTxnId, const std::vector<LinkRequest>& links, const QDateTime& now,
                                           const std::vector<TransactionPaymentModel>* ownLines)
{
    TransactionPaymentRepository* payments = m_stores.payments.get();
    TransactionRepository* transactions = m_stores.transactions.get();
    // These are the halves that sit on the other transactions and name this document. Their
    // amounts tell what each link holds now, and the first row found for a linked transaction is
    // the one kept.
    std::map<QString, TransactionPaymentModel> stored; // by linked transaction
    // A transaction this save made has no links yet.
    if (documentTxnId != m_newTransactionId)
        for (const auto& l : payments->listByPaymentTransactionId(documentTxnId))
            if (l.paymentType == PaymentLineType::link && !l.transactionId.isEmpty() && !stored.count(l.transactionId))
                stored[l.transactionId] = l;

    LinksResult result;
    std::map<QString, TransactionModel> linkedNow;
    // Ids the request has dealt with. A second mention of one is refused, and the closing loop
    // reads a stored link missing from here as dropped.
    std::set<QString> handled;
    // Soft-deletes both halves and gives the amount back to the linked transaction by a move of
    // the opposite sign. The rows in memory do not change with the store, so the copies for the
    // result are stamped by hand.
    auto removeLink = [&](const QString& linkedId, const TransactionPaymentModel& half) {
        if (half.id)
            payments->softDelete(*half.id);
        TransactionPaymentModel a = half;
        a.deletedAt = now;
        a.updatedAt = now;
        result.lines.push_back(a);
        // `half.id` is passed because `ownLines` was read before the delete above and may still
        // show that row as live.
        if (const auto own = ownHalf(*payments, linkedId, documentTxnId, ownLines, half.id); own && own->id) {
            payments->softDelete(*own->id);
            TransactionPaymentModel b = *own;
            b.deletedAt = now;
            b.updatedAt = now;
            result.lines.push_back(b);
        }
        if (const auto linked = transactions->getById(linkedId))
            linkedNow[linkedId] = moveBalance(*linked, -half.amount, now);
    };

    for (const auto& link : links) {
        if (handled.count(link.transactionId))
            throw DocumentWriteRefused("linkTwiceRefused", {link.transactionId});
        const auto storedIt = stored.find(link.transactionId);
        const double held = storedIt != stored.end() ? storedIt->second.amount : 0.0;
        if (link.amount < 0)
            throw DocumentWriteRefused("linkNegativeRefused");
        // An amount of zero means unlink. This comes before the look-up of the linked transaction,
        // so a link can be taken away even when that transaction is gone.
        if (std::abs(link.amount) < kLinkCent) {
            if (storedIt != stored.end())
                removeLink(link.transactionId, storedIt->second);
            handled.insert(link.transactionId);
            continue;
        }
        if (link.transactionId == documentTxnId)
            throw DocumentWriteRefused("linkToItselfRefused");
        const auto linked = transactions->getById(link.transactionId);
        if (!linked)
            throw DocumentWriteRefused("linkGoneRefused", {link.transactionId});
        // The stored balance already has this link's own amount taken out, so it is added back
        // before comparing: with a balance of 200 and 300 held, the link may rise to 500.
        const double available = linked->balanceAmount + held;
        if (link.amount > available + kLinkCent)
            throw DocumentWriteRefused("linkAbovePaymentRefused", {linkAmountText(link.amount), linkAmountText(available)});
        handled.insert(link.transactionId);
        if (storedIt == stored.end()) {
            const auto a = linkHalf(link.transactionId, documentTxnId, link.amount, now);
            const auto b = linkHalf(documentTxnId, link.transactionId, link.amount, now);
            // Both halves in one statement, before the payment's balance moves (a moved
            // document's queued body reads its lines).
            payments->insertAll({a, b});
            result.lines.push_back(a);
            result.lines.push_back(b);
            linkedNow[link.transactionId] = moveBalance(*linked, link.amount, now);
            continue;
        }
        // The balance moves by the change alone: a link going from 300 to 450 moves it by 150, and
        // one going down to 100 moves it by -200. An unchanged link is not rewritten, so its rows
        // keep their sync state.
        const double difference = link.amount - held;
        if (std::abs(difference) < 1e-9)
            continue;
        TransactionPaymentModel a = storedIt->second;
        a.amount = link.amount;
        a.paymentDate = now;
        a.updatedAt = now;
        a.isSynced = false;
        payments->upsert(a);
        result.lines.push_back(a);
        // The document's own half may be absent. It is then made anew, so that the link has both
        // halves again.
        if (auto own = ownHalf(*payments, link.transactionId, documentTxnId, ownLines)) {
            own->amount = link.amount;
            own->paymentDate = now;
            own->updatedAt = now;
            own->isSynced = false;
            payments->upsert(*own);
            result.lines.push_back(*own);
        } else {
            const auto b = linkHalf(documentTxnId, link.transactionId, link.amount, now);
            payments->insert(b);
            result.lines.push_back(b);
        }
        linkedNow[link.transactionId] = moveBalance(*linked, difference, now);
    }
    // Links already removed for a zero amount are in `handled` too, so their amount is not given
    // back a second time.
    for (const auto& [linkedId, half] : stored)
        if (!handled.count(linkedId))
            removeLink(linkedId, half);
    for (auto& [id, t] : linkedNow)
        result.linkedTransactions.push_back(t);
    return result;
}

// With nothing requested, each stored link reaches the closing loop of writeLinksWith. `liveLines`
// spares a query per link for the document's own half.
LinksResult DocumentLedger::removeLinks(const QString& documentTxnId, const std::vector<TransactionPaymentModel>& liveLines,
                                        const QDateTime& now)
{
    return writeLinksWith(documentTxnId, {}, now, &liveLines);
}

// Refuses links that together exceed what the document's own payment lines leave open. With an
// amount of 1000 and 400 paid by lines, 600 is open: links of 600.00 pass and 600.01 is refused.
// An overpaid document has 0 open, not a negative amount.
void DocumentLedger::checkLinksFit(ChequeRepository& cheques, double amount, const std::vector<TransactionPaymentModel>& lines, const std::vector<LinkRequest>& links)
{
    const double linked = paise(linkedTotal(links));
    if (linked < kLinkCent)
        return;
    const double open = std::max(0.0, paise(amount - paidWithLines(cheques, lines)));
    if (linked > open + kLinkCent)
        throw DocumentWriteRefused("linksAboveDocumentRefused", {linkAmountText(linked), linkAmountText(open)});
}

// The editor's link maps of a document's ledger transaction.
OrderedJson DocumentLedger::linkMaps(const DocumentStores& stores, const QString& documentTxnId)
{
    OrderedJson out = OrderedJson::array();
    TransactionRepository& transactions = *stores.transactions;
    for (const auto& line : stores.payments->listByPaymentTransactionId(documentTxnId)) {
        if (line.paymentType != PaymentLineType::link || line.transactionId.isEmpty())
            continue;
        const auto linked = transactions.getById(line.transactionId);
        if (!linked)
            continue;
        // The editor gets the payment as if this link were not there. With a stored balance of 200
        // and a link of 300, the object and "balance" show 500, "amount" 300 and
        // "remainingBalance" 200; the 500 is the limit writeLinksWith allows. `shown` is a copy
        // and is not stored.
        TransactionModel shown = *linked;
        shown.balanceAmount += line.amount;
        OrderedJson m;
        m["transactionId"] = line.transactionId.toStdString();
        m["transactionObj"] = shown.toJson();
        m["date"] = linked->transactionDate ? OrderedJson(linked->transactionDate->toString(Qt::ISODateWithMs).toStdString())
                                            : OrderedJson(nullptr);
        m["type"] = QString::number(linked->transactionType).toStdString();
        m["typeName"] = linked->typeName ? OrderedJson(linked->typeName->toStdString()) : OrderedJson(nullptr);
        m["refNo"] = linked->receiptNo ? OrderedJson(linked->receiptNo->toStdString()) : OrderedJson(nullptr);
        m["total"] = linked->amount;
        m["balance"] = linked->balanceAmount + line.amount;
        m["amount"] = line.amount;
        m["remainingBalance"] = linked->balanceAmount;
        out.push_back(m);
    }
    return out;
}
