#include "services/documents/document_ledger.h"
#include "services/documents/document_resend.h"

#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "db/table_base.h"
#include "models/stored_codes.h"
#include "models/write_refusal.h"
#include "services/money/linked_entry.h"
#include "utils/amounts/amount_text.h"
#include "platform/logger/logger.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

namespace {

// The id of the account entry the cheque list writes when the cheque is deposited.
QString depositEntryIdOf(const QString& chequeId)
{
    return money::chequeDepositEntryId(chequeId);
}

// A new account entry of a document's transaction: one account's share of its payment lines.
struct EntryOf {
    QString transactionId;
    qint64 direction = 0;
    const std::optional<QString>& narration;
    QString userId;
    QDateTime now;

    AccountTransactionModel operator()(const QString& account, const QDateTime& date, double amount) const
    {
        AccountTransactionModel e;
        e.id = db::newUuidV4();
        e.accountId = account;
        e.date = date;
        e.type = direction;
        e.amount = amount;
        e.isOpeningBalance = code(AccountEntryOrigin::ordinary);
        e.narration = narration;
        e.transactionId = transactionId;
        e.isSynced = code(AccountEntrySync::pending);
        e.createdBy = userId;
        e.createdAt = now;
        e.updatedAt = now;
        return e;
    }
};

} // namespace

DocumentLedger::DocumentLedger(DocumentStores stores)
    : m_stores(std::move(stores))
{
}

qint64 DocumentLedger::paymentStatusFor(double amount, double balance)
{
    if (balance <= 0)
        return code(PaymentStatus::paid);
    if (balance >= amount)
        return code(PaymentStatus::unpaid);
    return code(PaymentStatus::partlyPaid);
}

qint64 DocumentLedger::paymentTypeFor(const TransactionPaymentModel& line)
{
    if (line.paymentType == PaymentLineType::cheque)
        return code(PaymentLineType::cheque);
    if (!line.accountId || line.accountId->isEmpty())
        throw DocumentWriteRefused("paymentNeedsAccountRefused");
    if (const auto known = m_accountTypes.find(*line.accountId); known != m_accountTypes.end())
        return known->second;
    const auto account = m_stores.accounts->getById(*line.accountId);
    if (!account)
        throw DocumentWriteRefused("paymentAccountGoneRefused", {*line.accountId});
    const qint64 type = code(account->type == AccountType::bank ? PaymentLineType::bank : PaymentLineType::cash);
    m_accountTypes.emplace(*line.accountId, type);
    return type;
}

PaymentLinesResult DocumentLedger::writePaymentLines(const std::optional<TransactionModel>& existingTxn, const QDateTime& now,
                                                     const std::vector<TransactionPaymentModel>& lines, const TransactionModel& txn,
                                                     qint64 direction, const QString& userId, const QString& companyId,
                                                     const std::optional<QString>& narration)
{
    if (!txn.id)
        throw std::invalid_argument("The ledger transaction has no id");
    TransactionPaymentRepository* payments = m_stores.payments.get();
    const bool fresh = !existingTxn;
    if (fresh)
        m_newTransactionId = *txn.id;
    std::vector<TransactionPaymentModel> stored;
    if (existingTxn && existingTxn->id)
        for (const auto& l : payments->listByTransaction(*existingTxn->id))
            if (l.paymentType != PaymentLineType::link)
                stored.push_back(l);
    std::map<QString, TransactionPaymentModel> storedById;
    for (const auto& l : stored)
        if (l.id)
            storedById[*l.id] = l;

    PaymentLinesResult result;
    std::set<QString> kept;
    for (const auto& given : lines) {
        if (given.paymentType == PaymentLineType::link)
            continue;
        TransactionPaymentModel line = given;
        line.amount = paise(given.amount);
        line.paymentType = paymentTypeFor(given);
        if (line.paymentType == PaymentLineType::cheque)
            line.accountId.reset();
        line.transactionId = *txn.id;
        line.paymentTransactionId.reset();
        // Money paid with the document is paid on its date (the account entries take it from here).
        if (txn.transactionDate)
            line.paymentDate = *txn.transactionDate;
        line.updatedAt = now;
        line.isSynced = false;
        line.deletedAt.reset();
        const bool known = line.id && storedById.count(*line.id);
        if (!line.id || line.id->isEmpty())
            line.id = db::newUuidV4();
        if (known) {
            line.createdAt = storedById[*line.id].createdAt;
            payments->upsert(line);
            // A cheque line that now goes through an account: its cheque is void.
            if (storedById[*line.id].paymentType == PaymentLineType::cheque && line.paymentType != PaymentLineType::cheque)
                if (auto cheque = removeCheque(*line.id, now))
                    result.cheques.push_back(*cheque);
        } else {
            if (!line.createdAt.isValid())
                line.createdAt = now;
            payments->insert(line);
        }
        kept.insert(*line.id);
        if (line.paymentType == PaymentLineType::cheque) {
            if (auto cheque = writeCheque(companyId, now, line))
                result.cheques.push_back(*cheque);
        }
        result.lines.push_back(line);
    }
    for (const auto& old : stored) {
        if (!old.id || kept.count(*old.id))
            continue;
        removePaymentLine(*payments, old, now, result);
    }
    result.accountEntries = fresh ? newAccountEntries(*txn.id, result.lines, direction, userId, now, narration)
                                  : syncAccountEntries(*txn.id, direction, userId, now, narration);
    result.accountEntries.insert(result.accountEntries.end(), m_removedDeposits.begin(), m_removedDeposits.end());
    m_removedDeposits.clear();
    return result;
}

std::vector<AccountTransactionModel> DocumentLedger::newAccountEntries(const QString& transactionId,
                                                                       const std::vector<TransactionPaymentModel>& lines, qint64 direction,
                                                                       const QString& userId, const QDateTime& now,
                                                                       const std::optional<QString>& narration)
{
    // As syncAccountEntries over a transaction without entries: one entry per account in the
    // order its first line was written, dated as that line.
    std::vector<QString> order;
    std::map<QString, std::pair<double, QDateTime>> shares;
    for (const auto& l : lines) {
        if (l.deletedAt || l.paymentType == PaymentLineType::cheque || l.paymentType == PaymentLineType::link || !l.accountId || l.accountId->isEmpty())
            continue;
        if (!shares.count(*l.accountId)) {
            order.push_back(*l.accountId);
            // The date as the stored line gives it back (to the second).
            shares[*l.accountId].second = db::dateTimeFromSql(db::toSql(l.paymentDate));
        }
        shares[*l.accountId].first += l.amount;
    }
    AccountTransactionRepository* entries = m_stores.accountEntries.get();
    std::vector<AccountTransactionModel> live;
    const EntryOf entryOf{transactionId, direction, narration, userId, now};
    for (const QString& account : order) {
        const AccountTransactionModel e = entryOf(account, shares[account].second, shares[account].first);
        entries->insert(e);
        live.push_back(e);
    }
    return live;
}

std::vector<AccountTransactionModel> DocumentLedger::syncAccountEntries(const QString& transactionId, qint64 direction,
                                                                        const QString& userId, const QDateTime& now,
                                                                        const std::optional<QString>& narration)
{
    AccountTransactionRepository* entries = m_stores.accountEntries.get();
    struct Share {
        double amount = 0.0;
        QDateTime date;
    };
    std::vector<QString> order;
    std::map<QString, Share> shares;
    std::set<QString> deposits; // the entries of the transaction's deposited cheques
    for (const auto& l : m_stores.payments->listByTransaction(transactionId)) {
        if (l.paymentType == PaymentLineType::cheque && l.id)
            if (const auto cheque = m_stores.cheques->getByTransactionPaymentId(*l.id); cheque && cheque->id)
                deposits.insert(depositEntryIdOf(*cheque->id));
        if (l.paymentType == PaymentLineType::cheque || l.paymentType == PaymentLineType::link || !l.accountId || l.accountId->isEmpty())
            continue;
        if (!shares.count(*l.accountId)) {
            order.push_back(*l.accountId);
            shares[*l.accountId].date = l.paymentDate;
        }
        shares[*l.accountId].amount += l.amount;
    }

    std::vector<AccountTransactionModel> live;
    std::vector<AccountTransactionModel> removed;
    std::set<QString> placed;
    const auto existing = entries->getByTransactionId(transactionId);
    for (const auto& entry : existing) {
        if (!entry.id || deposits.count(*entry.id))
            continue;
        if (shares.count(entry.accountId) && !placed.count(entry.accountId)) {
            const Share& s = shares[entry.accountId];
            AccountTransactionModel e = entry;
            e.date = s.date;
            e.type = direction;
            e.amount = s.amount;
            e.isSynced = code(AccountEntrySync::pending);
            e.updatedAt = now;
            if (narration)
                e.narration = narration;
            entries->upsert(e);
            placed.insert(entry.accountId);
            live.push_back(e);
        } else {
            entries->softDelete(*entry.id);
            AccountTransactionModel e = entry;
            e.deletedAt = now;
            e.updatedAt = now;
            removed.push_back(e);
        }
    }
    const EntryOf entryOf{transactionId, direction, narration, userId, now};
    for (const QString& account : order) {
        if (placed.count(account))
            continue;
        const AccountTransactionModel e = entryOf(account, shares[account].date, shares[account].amount);
        entries->insert(e);
        live.push_back(e);
    }
    live.insert(live.end(), removed.begin(), removed.end());
    return live;
}

std::optional<ChequeModel> DocumentLedger::writeCheque(const QString& companyId, const QDateTime& now, const TransactionPaymentModel& line)
{
    if (!line.id)
        return std::nullopt;
    ChequeRepository* cheques = m_stores.cheques.get();
    const auto stored = cheques->getByTransactionPaymentId(*line.id);
    ChequeModel c;
    if (stored) {
        c = *stored;
        c.amount = line.amount;
        c.chequeNo = line.refNo.value_or(QString());
        c.issueDate = line.paymentDate;
        c.updatedAt = now;
        c.isSynced = false;
        cheques->upsert(c);
    } else {
        c.id = db::newUuidV4();
        c.companyId = companyId;
        c.transactionPaymentId = *line.id;
        c.amount = line.amount;
        c.chequeNo = line.refNo.value_or(QString());
        c.issueDate = line.paymentDate;
        c.accountId = QString();
        c.chequeStatus = code(ChequeStatus::pending);
        c.isSynced = false;
        c.createdAt = now;
        c.updatedAt = now;
        cheques->insert(c);
    }
    return c;
}

void DocumentLedger::removePaymentLine(TransactionPaymentRepository& payments, const TransactionPaymentModel& line,
                                       const QDateTime& now, PaymentLinesResult& result)
{
    payments.softDelete(*line.id);
    TransactionPaymentModel copy = line;
    copy.deletedAt = now;
    copy.updatedAt = now;
    copy.isSynced = false;
    result.lines.push_back(copy);
    if (line.paymentType == PaymentLineType::cheque)
        if (auto cheque = removeCheque(*line.id, now))
            result.cheques.push_back(*cheque);
}

std::optional<ChequeModel> DocumentLedger::removeCheque(const QString& lineId, const QDateTime& now)
{
    ChequeRepository* cheques = m_stores.cheques.get();
    const auto stored = cheques->getByTransactionPaymentId(lineId);
    if (!stored || !stored->id)
        return std::nullopt;
    cheques->softDelete(*stored->id);
    // A deposited cheque that goes takes its deposit off the account.
    AccountTransactionRepository* entries = m_stores.accountEntries.get();
    if (auto deposit = entries->getById(depositEntryIdOf(*stored->id)); deposit && !deposit->deletedAt) {
        entries->softDelete(*deposit->id);
        deposit->deletedAt = now;
        deposit->updatedAt = now;
        m_removedDeposits.push_back(*deposit);
    }
    ChequeModel c = *stored;
    c.deletedAt = now;
    c.updatedAt = now;
    c.isSynced = false;
    return c;
}

TransactionModel DocumentLedger::moveBalance(const TransactionModel& stored, double amount, const QDateTime& now)
{
    TransactionModel t = stored;
    t.balanceAmount = paise(t.balanceAmount - amount);
    t.paymentStatus = paymentStatusFor(t.amount, t.balanceAmount);
    t.updatedAt = now;
    t.isSynced = false;
    // Only the moved columns are written: the rest of the row is as it was just read.
    m_stores.transactions->storeBalance(t);
    document_resend::stageMovedDocument(m_stores, t);
    return t;
}

void DocumentLedger::storeMovedBalance(const DocumentStores& stores, const TransactionModel& ledger,
                                       const std::optional<QString>& movedByPayment)
{
    stores.transactions->upsert(ledger);
    // The document's balance travels with the change that moved it.
    document_resend::stageMovedDocument(stores, ledger, movedByPayment);
}

double DocumentLedger::paise(double amount)
{
    return amounts::roundTo(amount, 2);
}

bool DocumentLedger::isBouncedCheque(ChequeRepository& cheques, const TransactionPaymentModel& line)
{
    if (line.paymentType != PaymentLineType::cheque || !line.id || line.id->isEmpty())
        return false;
    const auto cheque = cheques.getByTransactionPaymentId(*line.id);
    return cheque && cheque->chequeStatus == ChequeStatus::bounced;
}

bool DocumentLedger::isBouncedPayment(TransactionPaymentRepository& payments, ChequeRepository& cheques,
                                      const QString& paymentTransactionId)
{
    if (paymentTransactionId.isEmpty())
        return false;
    // Only a cheque line can have bounced: the payment's other lines (a link row for every bill
    // it pays) are not read.
    const auto lines = payments.listChequesByTransaction(paymentTransactionId);
    return std::any_of(lines.begin(), lines.end(), [&cheques](const TransactionPaymentModel& l) { return isBouncedCheque(cheques, l); });
}

double DocumentLedger::paidWithLines(ChequeRepository& cheques, const std::vector<TransactionPaymentModel>& lines)
{
    double paid = 0.0;
    for (const auto& l : lines)
        if (l.paymentType != PaymentLineType::link && !l.deletedAt && !isBouncedCheque(cheques, l))
            paid += l.amount;
    return paise(paid);
}

double DocumentLedger::partyAmount(ChequeRepository& cheques, double amount, const std::vector<TransactionPaymentModel>& liveLines)
{
    return paise(amount - paidWithLines(cheques, liveLines));
}

std::optional<PartyModel> DocumentLedger::moveParty(const QString& partyId, qint64 direction, double amount)
{
    if (partyId.isEmpty() || std::abs(amount) < 1e-9)
        return std::nullopt;
    return m_stores.parties->updateBalance(partyId, direction, amount);
}

PaymentLinesResult DocumentLedger::removePaymentLines(const QString& transactionId, const std::vector<TransactionPaymentModel>& liveLines,
                                                     const QDateTime& now)
{
    TransactionPaymentRepository* payments = m_stores.payments.get();
    PaymentLinesResult result;
    for (const auto& l : liveLines) {
        if (l.paymentType == PaymentLineType::link || !l.id)
            continue;
        removePaymentLine(*payments, l, now, result);
    }
    AccountTransactionRepository* entries = m_stores.accountEntries.get();
    for (auto e : entries->getByTransactionId(transactionId)) {
        e.deletedAt = now;
        e.updatedAt = now;
        result.accountEntries.push_back(e);
    }
    entries->deleteByTransactionId(transactionId);
    result.accountEntries.insert(result.accountEntries.end(), m_removedDeposits.begin(), m_removedDeposits.end());
    m_removedDeposits.clear();
    return result;
}
