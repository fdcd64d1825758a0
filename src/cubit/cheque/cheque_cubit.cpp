#include "cubit/cheque/cheque_cubit.h"

#include "cubit/holder_support.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/read_beside.h"
#include "cubit/sale/sale_cubit.h"
#include "db/app_database.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "models/stored_codes.h"
#include "services/documents/document_ledger.h"
#include "services/money/linked_entry.h"
#include "services/money/payment_status.h"
#include "services/money/money_handoffs.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <QPointer>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

using holder_support::errorText;
using holder_support::keepStaged;

// The list's rows, newest first (by when they were made, then by their date).
std::vector<ChequeListItem> listedRows(ChequeRepository& cheques, const QString& companyId)
{
    std::vector<ChequeListItem> rows = cheques.listRowsByCompany(companyId);
    std::stable_sort(rows.begin(), rows.end(), [](const ChequeListItem& a, const ChequeListItem& b) {
        if (a.cheque.createdAt != b.cheque.createdAt)
            return a.cheque.createdAt > b.cheque.createdAt;
        return a.cheque.issueDate > b.cheque.issueDate;
    });
    return rows;
}

} // namespace

ChequeCubit::ChequeCubit(DocumentStores documents, money_handoff::MoneyStores money)
    : Cubit<ChequeState>(ChequeInitial{})
    , m_documents(std::move(documents))
    , m_money(std::move(money))
    , m_cheques(m_documents.cheques)
    , m_lines(m_documents.payments)
    , m_transactions(m_documents.transactions)
    , m_parties(m_documents.parties)
    , m_entries(m_documents.accountEntries)
{
}

QString ChequeCubit::depositEntryId(const QString& chequeId)
{
    return money::chequeDepositEntryId(chequeId);
}

QCoro::Task<void> ChequeCubit::loadCheques()
{
    emitState(ChequeLoading{}, true);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(ChequeError{QStringLiteral("No company ID found")}, true);
        co_return;
    }
    QPointer<ChequeCubit> self(this);
    const std::uint64_t load = ++m_loads;
    // The rows come in one statement read beside the window, sorted there too: years of cheques
    // never hold the window up.
    auto rows = std::make_shared<std::vector<ChequeListItem>>();
    auto out = std::make_shared<read_beside::ReadBeside>();
    auto reading = read_beside::readBesideTheWindow(
        m_documents.database, [cheques = m_cheques, companyId = *company, rows]() -> std::function<void()> {
            *rows = listedRows(*cheques, companyId);
            return {};
        },
        out);
    co_await std::move(reading);
    // A later load (or the screen's going) overtook this one: it publishes nothing more.
    if (!self || load != m_loads)
        co_return;
    try {
        if (out->error)
            std::rethrow_exception(out->error);
        m_rows = std::move(*rows);
        emitState(ChequeLoaded{m_rows}, true);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ChequeCubit] loadCheques error: ") + errorText(e));
        emitState(ChequeError{QStringLiteral("Failed to load cheques: ") + errorText(e)}, true);
    }
}

const ChequeListItem* ChequeCubit::findRow(const QString& chequeId) const
{
    for (const auto& r : m_rows)
        if (r.cheque.id == chequeId)
            return &r;
    return nullptr;
}

void ChequeCubit::replaceRow(const ChequeModel& cheque)
{
    for (auto& r : m_rows)
        if (r.cheque.id == cheque.id)
            r.cheque = cheque;
}

// Removes the entry of an earlier deposit of the cheque (only that one: the other entries of the
// same ledger transaction stay); the repository recomputes the account's balance.
void ChequeCubit::removeDeposit(const QString& chequeId)
{
    const QString id = depositEntryId(chequeId);
    if (m_entries->getById(id))
        m_entries->softDelete(id);
}

void ChequeCubit::setPaymentEntriesStatus(const QString& lineId, qint64 status, const QDateTime& now)
{
    const auto line = m_lines->getById(lineId);
    if (!line)
        return;
    std::map<QString, TransactionPaymentModel> lines;
    for (const auto& l : m_lines->listByTransaction(line->transactionId))
        if (l.id)
            lines.emplace(*l.id, l);
    for (const auto& l : m_lines->listByPaymentTransactionId(line->transactionId))
        if (l.id)
            lines.emplace(*l.id, l);
    for (auto& [id, l] : lines) {
        if (l.paymentStatus == status)
            continue;
        l.paymentStatus = status;
        l.updatedAt = now;
        l.isSynced = false;
        m_lines->upsert(l);
    }
}

std::optional<StagedRecord> ChequeCubit::stageChequePayment(const QString& transactionId, const BounceMoves& moved)
{
    const auto txn = m_transactions->getById(transactionId);
    if (!txn)
        return std::nullopt;
    std::map<QString, TransactionPaymentModel> lines;
    for (const auto& l : m_lines->listByTransaction(transactionId))
        if (l.id)
            lines.emplace(*l.id, l);
    for (const auto& l : m_lines->listByPaymentTransactionId(transactionId))
        if (l.id)
            lines.emplace(*l.id, l);
    std::vector<TransactionPaymentModel> list;
    for (auto& [id, l] : lines)
        list.push_back(l);
    // The documents a payment in or out settles travel with it; a bill's own cheque moved only the bill.
    std::vector<TransactionModel> settled;
    for (const auto& d : moved.documents)
        if (d.id != txn->id)
            settled.push_back(d);
    // The cheque's change is a change of its payment: the body goes at the payment's next version.
    m_transactions->raiseVersion(transactionId);
    return money_handoff::stagePayment(m_money, QStringLiteral("payment"), *txn, list, OrderedJson::array(), moved.party,
                                       QStringLiteral("[ChequeCubit] _syncChequePayment"), settled);
}

// A cheque that bounces leaves the party owing (or owed) what it was to settle: the cheque's
// payment moved the balance when it was recorded, so bouncing moves it back and leaving the bounce
// moves it on again. Whatever the cheque paid opens again by as much: the document it was paid
// with, or each document the payment in or out it made settles through its links; their balances
// and statuses follow the cheque. The party moves only for a bill, a return or a payment (an order
// never moved its party).
ChequeCubit::BounceMoves ChequeCubit::moveBounceBalance(const ChequeModel& cheque, bool bouncing, const QDateTime& now)
{
    BounceMoves moved;
    const auto line = m_lines->getById(cheque.transactionPaymentId);
    auto txn = line ? m_transactions->getById(line->transactionId) : std::nullopt;
    if (!txn)
        return moved;
    const auto reopen = [&](TransactionModel document, double paid) {
        document.balanceAmount = DocumentLedger::paise(document.balanceAmount + (bouncing ? paid : -paid));
        document.paymentStatus = money::paymentStatusFor(document.amount, document.balanceAmount);
        document.updatedAt = now;
        document.isSynced = false;
        // A payment's cheque moves the documents its links settle: the payment's body carries them.
        DocumentLedger::storeMovedBalance(m_documents, document, document.id == txn->id ? std::nullopt : txn->id);
        moved.documents.push_back(document);
    };
    double amount = cheque.amount;
    bool movesParty = true;
    const bool sale = txn->saleId && !txn->saleId->isEmpty();
    const bool purchase = txn->purchaseId && !txn->purchaseId->isEmpty();
    if (sale || purchase) {
        amount = line->amount;
        reopen(*txn, amount);
        std::optional<DocumentType> type;
        if (sale) {
            if (const auto s = m_documents.sales->getById(*txn->saleId))
                type = s->type;
        } else if (const auto p = m_documents.purchases->getById(*txn->purchaseId)) {
            type = p->type;
        }
        movesParty = type == DocumentType::bill || type == DocumentType::returnNote;
    } else {
        for (const auto& link : m_lines->listByPaymentTransactionId(*txn->id)) {
            if (link.paymentType != PaymentLineType::link || link.transactionId.isEmpty())
                continue;
            if (const auto document = m_transactions->getById(link.transactionId); document && !document->deletedAt)
                reopen(*document, link.amount);
        }
    }
    if (!movesParty || !txn->partyId || txn->partyId->isEmpty())
        return moved;
    // Money in lowered what the party owes (to pay); taking it back raises it (to receive).
    const bool paymentIn = txn->transactionType == TransactionDirection::credit;
    const qint64 direction = code(bouncing == paymentIn ? BalanceDirection::toReceive : BalanceDirection::toPay);
    loggerDavuveZaz().info(QStringLiteral("[ChequeCubit] %1 party balance of %2 by %3")
                               .arg(bouncing ? QStringLiteral("Reversed") : QStringLiteral("Restored"), *txn->partyId)
                               .arg(amount));
    moved.party = m_parties->updateBalance(*txn->partyId, direction, amount);
    return moved;
}

QCoro::Task<bool> ChequeCubit::updateChequeStatus(QString chequeId, qint64 status)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return false;
    std::vector<StagedRecord> staged;
    ChequeModel changed;
    try {
        if (status < code(ChequeStatus::pending) || status > code(ChequeStatus::bounced))
            throw std::invalid_argument("Unknown cheque status");
        const ChequeListItem* row = findRow(chequeId);
        if (!row)
            throw std::runtime_error("Cheque not found");
        const QDateTime now = QDateTime::currentDateTimeUtc();
        m_documents.database->transaction([&] {
            // The stored status decides what the change undoes (the kept list may be older).
            const ChequeModel cheque = m_cheques->getById(chequeId).value_or(row->cheque);
            changed = cheque;
            if (cheque.chequeStatus == status)
                return; // already so (the kept list was older): nothing to undo or send
            const bool wasDeposited = cheque.chequeStatus == ChequeStatus::deposited;
            const bool bounceChanges = (cheque.chequeStatus == ChequeStatus::bounced) != (status == ChequeStatus::bounced);
            const auto line = m_lines->getById(cheque.transactionPaymentId);
            const bool takeBack = wasDeposited && status != ChequeStatus::deposited;
            if (takeBack) {
                removeDeposit(chequeId);
                setPaymentEntriesStatus(cheque.transactionPaymentId, 1, now);
            }
            BounceMoves moved;
            if (bounceChanges)
                moved = moveBounceBalance(cheque, status == ChequeStatus::bounced, now);
            m_cheques->updateStatus(chequeId, status);
            changed = cheque;
            changed.chequeStatus = status;
            changed.updatedAt = now;
            changed.isSynced = false;
            keepStaged(staged, money_handoff::stageCheque(m_money, changed));
            if ((takeBack || bounceChanges) && line)
                keepStaged(staged, stageChequePayment(line->transactionId, moved));
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ChequeCubit] updateChequeStatus error: ") + errorText(e));
        // The toast hears the failure; the list stays as it was.
        emitState(ChequeError{QStringLiteral("Failed to update the cheque: ") + errorText(e)}, true);
        if (!m_rows.empty())
            emitState(ChequeLoaded{m_rows}, true);
        co_return false;
    }
    replaceRow(changed);
    emitState(ChequeLoaded{m_rows}, true);
    co_await SyncOutbox::sendAll(std::move(staged));
    co_return true;
}

QCoro::Task<bool> ChequeCubit::transferCheque(QString accountId, QString chequeId, std::optional<QString> description,
                                              QDateTime date)
{
    const ChangeScope change(*this, m_busy);
    if (!change)
        co_return false;
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(ChequeError{QStringLiteral("No company ID found")}, true);
        co_return false;
    }
    std::vector<StagedRecord> staged;
    ChequeModel deposited;
    try {
        if (accountId.isEmpty())
            throw std::invalid_argument("Select a bank or cash account");
        const ChequeListItem* row = findRow(chequeId);
        if (!row)
            throw std::runtime_error("Cheque not found");
        const ChequeListItem item = *row;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (description) {
            description = description->trimmed();
            if (description->isEmpty())
                description.reset();
        }
        m_documents.database->transaction([&] {
            const ChequeModel cheque = m_cheques->getById(chequeId).value_or(item.cheque);
            const auto line = m_lines->getById(cheque.transactionPaymentId);
            const std::optional<QString> txnId = line ? std::optional<QString>(line->transactionId) : std::nullopt;
            AccountTransactionModel entry;
            entry.id = depositEntryId(chequeId);
            entry.accountId = accountId;
            entry.date = date.isValid() ? date : now;
            entry.type = code(item.transactionType == TransactionDirection::credit ? AccountEntryType::moneyIn : AccountEntryType::moneyOut);
            entry.amount = cheque.amount;
            entry.isOpeningBalance = code(AccountEntryOrigin::ordinary);
            entry.narration = AccountTransactionHelper::generateNarration(
                cheque.chequeNo, int(entry.type), cheque.amount, description,
                item.partyName.isEmpty() ? std::nullopt : std::optional<QString>(item.partyName));
            entry.transactionId = txnId.value_or(chequeId);
            entry.isSynced = code(AccountEntrySync::pending);
            entry.createdBy = SessionManager::getUserId().value_or(*company);
            entry.createdAt = now;
            // The deposit entry keeps one id per cheque: a new deposit rewrites it (on the new
            // account, live again) instead of adding a second one.
            m_entries->upsert(entry);

            BounceMoves moved;
            if (cheque.chequeStatus == ChequeStatus::bounced)
                moved = moveBounceBalance(cheque, false, now);
            deposited = cheque;
            deposited.chequeStatus = code(ChequeStatus::deposited);
            deposited.accountId = accountId;
            deposited.updatedAt = now;
            deposited.isSynced = false;
            m_cheques->upsert(deposited);
            keepStaged(staged, money_handoff::stageCheque(m_money, deposited));
            setPaymentEntriesStatus(cheque.transactionPaymentId, 2, now);
            if (txnId)
                keepStaged(staged, stageChequePayment(*txnId, moved));
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[ChequeCubit] transferCheque error: ") + errorText(e));
        // The toast hears the failure; the list stays as it was.
        emitState(ChequeError{QStringLiteral("Failed to deposit the cheque: ") + errorText(e)}, true);
        if (!m_rows.empty())
            emitState(ChequeLoaded{m_rows}, true);
        co_return false;
    }
    replaceRow(deposited);
    emitState(ChequeLoaded{m_rows}, true);
    co_await SyncOutbox::sendAll(std::move(staged));
    co_return true;
}
