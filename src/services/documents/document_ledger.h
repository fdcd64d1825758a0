#pragma once

#include "models/account_model.h"
#include "models/party_model.h"
#include "models/transaction_model.h"
#include "services/documents/document_stores.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class ChequeRepository;
class TransactionPaymentRepository;

// One link of a document to an earlier payment of its party, as the editor asks for it.
struct LinkRequest {
    QString transactionId;
    double amount = 0.0;
};

// What the payment-line step wrote: the lines (removed ones last, with deletedAt), the cheques of
// cheque lines (removed ones with deletedAt) and the document's account entries (removed ones
// with deletedAt).
struct PaymentLinesResult {
    std::vector<TransactionPaymentModel> lines;
    std::vector<ChequeModel> cheques;
    std::vector<AccountTransactionModel> accountEntries;
};

// What the link step wrote: both halves of every link written or removed, and the earlier
// payments' ledger transactions as they now stand.
struct LinksResult {
    std::vector<TransactionPaymentModel> lines;
    std::vector<TransactionModel> linkedTransactions;
};

// The money side of sale and purchase documents: payment lines with their account entries and
// cheques, links to earlier payments, and the party balance. Every operation runs inside the
// caller's database transaction and throws on failure (nothing is swallowed), so a change is
// written whole or not at all.
class DocumentLedger {
public:
    // Writes through the stores' payment lines, account entries, cheques, accounts, ledger
    // transactions and parties, and queues a moved document again through the rest.
    explicit DocumentLedger(DocumentStores stores);

    // 3 paid when the balance is 0 or less, 1 unpaid when it is at least the amount, else 2.
    static qint64 paymentStatusFor(double amount, double balance);

    // The link entries of the editor's linked-payment data (a JSON array of objects with
    // "transactionId" and "amount"). Entries without "transactionId" are left out; a
    // "transactionId" that is not text or an "amount" that is not a number throws
    // std::invalid_argument.
    static std::vector<LinkRequest> parseLinks(const OrderedJson& linkedPaymentData);
    static double linkedTotal(const std::vector<LinkRequest>& links);
    // What the links pay of the document: a link to a payment whose cheque bounced pays nothing.
    static double linkedPaid(TransactionPaymentRepository& payments, ChequeRepository& cheques, const std::vector<LinkRequest>& links);

    // Writes the editor's payment lines (no internal links) on `txn`: new lines inserted, known
    // ones updated in place, stored lines missing from the list soft-deleted with their cheques.
    // A line on a bank account becomes type 3, on any other account type 1; a cheque line (2) has
    // no account and gets a pending cheque; a cash or bank line without an account, or whose
    // account is gone, is refused (DocumentWriteRefused). Every line is dated as `txn` (the money
    // paid with a document is paid on its date). Then the
    // account entries of the transaction follow its live lines (see syncAccountEntries).
    // Without `existingTxn` the transaction is new (just inserted): nothing of it is read back.
    PaymentLinesResult writePaymentLines(const std::optional<TransactionModel>& existingTxn, const QDateTime& now,
                                         const std::vector<TransactionPaymentModel>& lines, const TransactionModel& txn,
                                         qint64 direction, const QString& userId, const QString& companyId,
                                         const std::optional<QString>& narration);

    // Makes the account entries of the ledger transaction match its live cash and bank lines: one
    // entry per account holding the sum of that account's lines, in `direction`; entries of
    // accounts without a live line are soft-deleted. The deposit entries of its live cheques stay
    // as they are (the cheque list owns them). Every write recomputes the account balance.
    // Returns the live entries, then the removed ones with deletedAt.
    std::vector<AccountTransactionModel> syncAccountEntries(const QString& transactionId, qint64 direction, const QString& userId,
                                                            const QDateTime& now, const std::optional<QString>& narration);

    // Makes the document's links match `links`: new links get both halves, changed amounts
    // update both halves, links set to 0 or missing from the list are removed (both halves); each
    // earlier payment's balance moves by the same amount and its status is recomputed. A link to
    // a payment that does not exist, to the document itself, below 0 or above what the payment
    // has open (its balance plus what this document already holds of it) is refused
    // (DocumentWriteRefused, with the link's message).
    LinksResult writeLinks(const QString& documentTxnId, const std::vector<LinkRequest>& links, const QDateTime& now);
    // Removes every link of the document (both halves) and gives the earlier payments their
    // balance back. `liveLines` are the document transaction's live payment lines as read in this
    // change before any of them was written (listByTransaction): its own halves are found there.
    LinksResult removeLinks(const QString& documentTxnId, const std::vector<TransactionPaymentModel>& liveLines, const QDateTime& now);

    // An amount in paise: two decimals, a tie away from zero.
    static double paise(double amount);
    // A sale or purchase header's totals and balances in paise, as they are stored.
    template <typename Header>
    static void headerInPaise(Header& h)
    {
        for (double* v : {&h.totalAmount, &h.totalTax, &h.totalDiscount, &h.totalAmountWithTax, &h.advanceAmount, &h.balanceAmount})
            *v = paise(*v);
    }
    // Whether the line is a cheque line whose cheque bounced: it paid nothing.
    static bool isBouncedCheque(ChequeRepository& cheques, const TransactionPaymentModel& line);
    // Whether the payment in or out `paymentTransactionId` was made by a cheque that bounced: its
    // links paid nothing of the documents they name.
    static bool isBouncedPayment(TransactionPaymentRepository& payments, ChequeRepository& cheques, const QString& paymentTransactionId);
    // The money paid with a document: its live cash, bank and cheque lines, less the cheques that
    // bounced (in paise). Links do not count. Reads the cheques as they are stored now, so it is
    // asked before a change removes any of them.
    static double paidWithLines(ChequeRepository& cheques, const std::vector<TransactionPaymentModel>& lines);
    // What a document moves its party by: its amount less the money paid with it (paidWithLines).
    // Links do not count: the earlier payment moved the party already.
    static double partyAmount(ChequeRepository& cheques, double amount, const std::vector<TransactionPaymentModel>& liveLines);
    // Refuses links that take more than the document has open once its own payment lines are
    // counted (DocumentWriteRefused with the amounts): a document is never paid beyond its amount
    // by links.
    static void checkLinksFit(ChequeRepository& cheques, double amount, const std::vector<TransactionPaymentModel>& lines,
                              const std::vector<LinkRequest>& links);
    // Stores a ledger transaction whose open balance moved (a link written or taken back, a cheque
    // bounced), and when it is a sale's or a purchase's, that document's own open balance with it
    // (the bill lists, the due bills and the printed bill read it), the document queued whole at
    // its next version to go with the change (document_resend).
    // `movedByPayment`: the payment whose change moved the balance (its link halves are the only
    // change of the document; the payment's own body carries them, so the server takes the
    // document's body without a conflict of its own).
    static void storeMovedBalance(const DocumentStores& stores, const TransactionModel& ledger,
                                  const std::optional<QString>& movedByPayment = std::nullopt);
    // Moves the party's balance (direction 1 adds to what it owes); none when the id is empty, the
    // amount is 0 or the party is unknown.
    std::optional<PartyModel> moveParty(const QString& partyId, qint64 direction, double amount);

    // Soft-deletes every payment line of the transaction that is not a link, with their cheques and
    // the transaction's account entries; returns what was removed. `liveLines` are its live payment
    // lines as read in this change before any line that is not a link was written.
    PaymentLinesResult removePaymentLines(const QString& transactionId, const std::vector<TransactionPaymentModel>& liveLines,
                                          const QDateTime& now);

    // The editor's maps of the document's current links: "transactionId", "transactionObj" (the
    // payment with this link's amount given back), "date", "type", "typeName", "refNo", "total",
    // "balance" (what is available to this document), "amount" and "remainingBalance".
    static OrderedJson linkMaps(const DocumentStores& stores, const QString& documentTxnId);

private:
    qint64 paymentTypeFor(const TransactionPaymentModel& line);
    std::optional<ChequeModel> writeCheque(const QString& companyId, const QDateTime& now, const TransactionPaymentModel& line);
    std::optional<ChequeModel> removeCheque(const QString& lineId, const QDateTime& now);
    // Soft-deletes a stored payment line (it has an id) and its cheque, adding the deleted copy
    // (unsynced, stamped `now`) and the cheque to `result`.
    void removePaymentLine(TransactionPaymentRepository& payments, const TransactionPaymentModel& line,
                           const QDateTime& now, PaymentLinesResult& result);
    // writeLinks, finding the document's own half of a link among `ownLines` when it is given
    // (the document transaction's live lines as read before), else by reading it.
    LinksResult writeLinksWith(const QString& documentTxnId, const std::vector<LinkRequest>& links, const QDateTime& now,
                               const std::vector<TransactionPaymentModel>* ownLines);
    // `stored` is the linked transaction as read in this step.
    TransactionModel moveBalance(const TransactionModel& stored, double amount, const QDateTime& now);
    // The entries of a transaction made in this save, whose live lines are `lines` as just
    // written: nothing to read, every entry new.
    std::vector<AccountTransactionModel> newAccountEntries(const QString& transactionId, const std::vector<TransactionPaymentModel>& lines,
                                                           qint64 direction, const QString& userId, const QDateTime& now,
                                                           const std::optional<QString>& narration);

    DocumentStores m_stores;
    // Deposit entries taken off their account with a removed cheque, for the next result.
    std::vector<AccountTransactionModel> m_removedDeposits;
    // Within one save (a ledger lives for one): the account types of its payment lines, read
    // once, and the transaction the save made, which has no stored lines or links to read.
    std::map<QString, qint64> m_accountTypes;
    QString m_newTransactionId;
};
