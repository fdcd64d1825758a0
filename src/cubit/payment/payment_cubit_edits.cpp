/*
 * Rewrites or removes a stored payment together with what it moved: link lines on settled
 * documents, the main line with its cheque or account entry, and the party balance. Both changes
 * read the old state first, give the documents back what the old links took, and only then write
 * the new state or delete. A bounced cheque runs through both as a special case, since its amounts
 * were already given back. The rows change inside one database transaction, which also fills a
 * list of staged records; that list is sent only after the transaction has ended.
 */
#include "cubit/payment/payment_cubit.h"

#include "cubit/holder_support.h"
#include "cubit/payment/payment_form_rows.h"
#include "models/stored_codes.h"

#include "sync/record_sync_payloads.h"
#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/party_repository.h"
#include "db/sync_queue_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"
#include "services/documents/document_ledger.h"
#include "services/activity_logger.h"
#include "services/money/linked_entry.h"
#include "services/money/payment_status.h"
#include "services/money/money_handoffs.h"
#include "session/session_manager.h"
#include "sync/sync_helper.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace {

using holder_support::errorText;
using holder_support::keepStaged;
using holder_support::stageRecord;

} // namespace

// A payment's edit and its deletion, each with what it moves: the payment's lines, cheque and
// account entry, the documents it settles and the party's balance.

// --- update -------------------------------------------------------------------------------------

QCoro::Task<void> PaymentCubit::updatePayment(QString paymentId, PaymentForm form)
{
    // The lambda refers to paymentId and form in this coroutine's frame, so the change has to be
    // awaited before the function ends. Returning false means the refusal has already been
    // published here.
    const PaymentCubit::ChangeWrite write = [&](const QString& company, std::vector<StagedRecord>& staged) {
        // This snapshot from before the edit supplies the old party, the old amount and the old
        // side of the activity log, so it must stay unmodified; the edit works on a copy.
        const auto stored = m_transactions->getById(paymentId);
        if (!stored) {
            emitState(PaymentError{QStringLiteral("Payment not found")}, true);
            return false;
        }
        // The form is checked and tidied before the transaction opens, so a form refused here has
        // touched no row.
        payment_form_rows::validateForm(form);
        payment_form_rows::tidy(form);
        // The kind of a stored payment never changes.
        form.paymentType = code(stored->transactionType == TransactionDirection::credit ? PaymentDirection::paymentIn : PaymentDirection::paymentOut);
        auto db = m_documents.database;
        TransactionModel updated;
        db->transaction([&] {
            const QDateTime now = QDateTime::currentDateTimeUtc();
            // In an edit, a missing form date keeps the date the payment already has; the current
            // time is used only when the stored row has none either.
            const QDateTime date = form.paymentDate ? form.paymentDate->toUTC() : stored->transactionDate.value_or(now);
            // The part of the payment that settles no document: 100 with links of 60 and 25 leaves
            // 15. It becomes the payment's own balance and decides its status.
            const double remainder = form.amount - payment_form_rows::linkTotal(form.links);
            // Starting from a copy keeps the stored fields the form doesn't carry. The prefix is
            // likewise replaced only when the form gives one.
            updated = *stored;
            updated.partyId = form.partyId;
            updated.receiptNo = form.receiptNo;
            if (form.prefixId)
                updated.prefixId = form.prefixId;
            updated.amount = form.amount;
            updated.balanceAmount = remainder;
            updated.paymentStatus = money::paymentStatusFor(form.amount, remainder);
            updated.transactionDate = date;
            updated.updatedAt = now;
            updated.isSynced = false;
            m_transactions->upsert(updated);
            // A change of the payment: another device's edit of the same version is a conflict.
            m_transactions->raiseVersion(paymentId);

            // Undo the old links, then apply the new ones against the restored balances. The links of a
            // bounced cheque paid nothing, so they give nothing back.
            const bool linksBounced = DocumentLedger::isBouncedPayment(*m_lines, *m_cheques, paymentId);
            // These are the lines that sit on the settled documents. Without giving their amounts
            // back first, a link changed from 60 to 70 would count as 130 against the document
            // instead of 70.
            for (const auto& line : m_lines->listByPaymentTransactionId(paymentId)) {
                if (!linksBounced)
                    restoreDocument(paymentId, line.transactionId, line.amount, now);
                if (line.id)
                    m_lines->softDelete(*line.id);
            }
            // The other half of each link sits on the payment itself. The type check spares the
            // main line, which is listed here too and is updated in place further down.
            for (const auto& line : m_lines->listByTransaction(paymentId))
                if (line.paymentType == PaymentLineType::link && line.id)
                    m_lines->softDelete(*line.id);

            const qint64 lineType = determinePaymentType(form.accountId, form.paymentMode);
            // A cheque is found through the id of the main line, so that line has to keep its id
            // across the edit. Without a main line there is no cheque to find.
            std::optional<TransactionPaymentModel> main = m_lines->getMainPaymentByTransactionId(paymentId);
            const std::optional<ChequeModel> cheque =
                main && main->id ? m_cheques->getByTransactionPaymentId(*main->id) : std::optional<ChequeModel>();
            // A cheque that stays a cheque keeps what the cheque list did with it: once deposited,
            // its lines stay marked paid and the deposit stays on its account.
            const bool deposited = lineType == PaymentLineType::cheque && cheque && cheque->id && cheque->chequeStatus == ChequeStatus::deposited;
            // A cheque payment is pending unless its cheque is already deposited, so one whose
            // cheque bounced is written as pending too. A payment through an account is cleared at
            // once.
            const qint64 lineStatus = code(form.paymentMode == PaymentLineType::cheque && !deposited ? PaymentLineStatus::pending : PaymentLineStatus::cleared);
            std::vector<TransactionPaymentModel> written;
            // Has to follow the removal above, otherwise the new links would be deleted along with
            // the old ones.
            applyLinks(paymentId, form.links, form, date, now, lineStatus, written);
            if (main) {
                payment_form_rows::setMainLine(*main, form, lineType, lineStatus, date);
                main->updatedAt = now;
                m_lines->upsert(*main);
            }
            if (lineType == PaymentLineType::cheque) {
                // Money paid by cheque reaches an account only when the cheque is deposited; the
                // deposit's own entry carries the cheque's amount.
                const QString depositId = deposited ? money::chequeDepositEntryId(*cheque->id) : QString();
                for (auto entry : m_entries->getByTransactionId(paymentId)) {
                    if (!entry.id)
                        continue;
                    if (*entry.id != depositId) {
                        // The deposit entry is rewritten only when its amount really differs; the
                        // tolerance keeps rounding in the doubles from counting as a change.
                        m_entries->softDelete(*entry.id);
                    } else if (std::abs(entry.amount - form.amount) > money::kAmountEpsilon / 10) {
                        entry.amount = form.amount;
                        entry.updatedAt = now;
                        m_entries->upsert(entry);
                    }
                }
                if (main && main->id && form.chequeNo && !form.chequeNo->isEmpty()) {
                    ChequeModel next;
                    if (cheque) {
                        // Copying the stored cheque keeps its id and its status, so editing the
                        // number or amount leaves a deposited cheque deposited and a bounced one
                        // bounced.
                        next = *cheque;
                        next.chequeNo = *form.chequeNo;
                        next.issueDate = form.chequeDate ? form.chequeDate->toUTC() : now;
                        next.amount = form.amount;
                        next.updatedAt = now;
                        next.isSynced = false;
                        m_cheques->upsert(next);
                    } else {
                        next = payment_form_rows::newCheque(company, *main->id, form, date, now);
                        m_cheques->insert(next);
                    }
                    keepStaged(staged, money_handoff::stageCheque(m_money, next));
                }
            } else {
                // Thrown inside the transaction, so the link and line changes made above are
                // abandoned with it, and the text reaches the user through fail.
                if (form.accountId.isEmpty())
                    throw std::invalid_argument("Select a bank or cash account");
                // A pending or bounced cheque of a payment that now goes through an account is void.
                if (cheque && cheque->id && (cheque->chequeStatus == ChequeStatus::pending || cheque->chequeStatus == ChequeStatus::bounced)) {
                    m_cheques->softDelete(*cheque->id);
                    // The cheque was read before its soft delete, so the copy has to be given the
                    // deletion time by hand for the staged record to say that it is gone.
                    ChequeModel voided = *cheque;
                    voided.deletedAt = now;
                    voided.updatedAt = now;
                    keepStaged(staged, money_handoff::stageCheque(m_money, voided));
                }
                const auto entries = m_entries->getByTransactionId(paymentId);
                if (!entries.empty()) {
                    // The first entry is reused, so moving a payment from one account to another
                    // changes that row instead of adding a second one. A payment that had no
                    // entry, such as one by an undeposited cheque, gets a new one.
                    AccountTransactionModel e = entries.front();
                    e.accountId = form.accountId;
                    e.amount = form.amount;
                    // The type must be set before the narration is built, because the narration is
                    // made from it together with the reference and the amount.
                    e.type = code(form.paymentType == PaymentDirection::paymentIn ? AccountEntryType::moneyIn : AccountEntryType::moneyOut);
                    e.date = date;
                    e.narration = AccountTransactionHelper::generateNarration(form.referenceNo, int(e.type), form.amount);
                    e.updatedAt = now;
                    e.isSynced = code(AccountEntrySync::pending);
                    m_entries->upsert(e);
                } else {
                    m_entries->insert(accountEntry(updated, form, date, now));
                }
            }

            // Party balance: the stored party gets the old amount back, the given party takes the new one.
            // A bounced cheque moved nothing (its bounce took the amount back), and one that stays
            // bounced moves nothing either.
            const bool wasBounced = cheque && cheque->chequeStatus == ChequeStatus::bounced;
            // A bounced cheque stays bounced only while the payment is still made by cheque;
            // switching to an account makes the money count again. In the first case applyLinks
            // has just charged the new links to their documents, so they are given back here.
            const bool staysBounced = wasBounced && lineType == PaymentLineType::cheque;
            // The new links of a cheque that stays bounced pay nothing either.
            if (staysBounced)
                for (const auto& link : form.links)
                    restoreDocument(paymentId, payment_form_rows::jsonText(link, "transactionId"), payment_form_rows::jsonAmount(link, "amount"), now);
            // Both figures are what the party balance really holds for this payment. A bounced
            // cheque of 100 changed to an account payment of 150 gives 0 and 150, so the party
            // moves by 150 and not by 50.
            const double before = wasBounced ? 0.0 : stored->amount;
            const double after = staysBounced ? 0.0 : form.amount;
            // Balance updates take a positive amount plus a direction: forward is the way this
            // payment moves the party, back is its reversal.
            const qint64 forward = code(form.paymentType == PaymentDirection::paymentIn ? BalanceDirection::toPay : BalanceDirection::toReceive);
            const qint64 back = code(form.paymentType == PaymentDirection::paymentIn ? BalanceDirection::toReceive : BalanceDirection::toPay);
            // Stays empty when the given party's balance doesn't move, as when only the note
            // changes; the staged payment then carries no party.
            std::optional<PartyModel> party;
            const QString oldParty = stored->partyId.value_or(QString());
            // With a new party the two amounts can't be netted: going from 100 for one party to 80
            // for another takes back the full 100 from the first and applies the full 80 to the
            // second.
            if (oldParty != form.partyId) {
                if (!oldParty.isEmpty() && before > 0)
                    m_parties->updateBalance(oldParty, back, before);
                if (after > 0)
                    party = m_parties->updateBalance(form.partyId, forward, after);
            } else {
                // For the same party only the difference moves: 100 to 150 goes 50 forward, 100 to
                // 80 goes 20 back.
                const double difference = after - before;
                if (std::abs(difference) > money::kAmountEpsilon / 10)
                    party = m_parties->updateBalance(form.partyId, difference > 0 ? forward : back, std::abs(difference));
            }
            // The payment's whole set of lines: its main line, both halves of each link, and the
            // halves the edit took away, as removed (the server drops them with it).
            staged.push_back(money_handoff::stagePayment(m_money, QStringLiteral("payment_update"), updated, m_lines->linesOfPayment(paymentId),
                                                         form.links, party, QStringLiteral("[Payment] PaymentCubit _trySyncUpdate")));
            // Logged inside the transaction, so the activity row exists only if the edit does.
            ActivityLogger::log(QStringLiteral("update"), paymentId, QStringLiteral("payment"), updated.toJson(), stored->toJson());
        });
        loggerDavuveZaz().info(QStringLiteral("[Payment] PaymentCubit success updatePayment"));
        return true;
    };
    const QString method = QStringLiteral("updatePayment");
    const QString action = QStringLiteral("update");
    auto change = saveChange(method, action, write);
    co_await std::move(change);
}

// --- delete -------------------------------------------------------------------------------------

QCoro::Task<void> PaymentCubit::deletePayment(QString paymentId)
{
    // Deletion takes the busy mark itself instead of using saveChange, which would also publish
    // the loading and success states. A call made while another change runs returns without doing
    // anything.
    const ChangeScope saving(*this, m_saving);
    if (!saving)
        co_return;
    std::vector<StagedRecord> staged;
    try {
        // One clock reading serves both values, so the deletion stamp and the update stamps mean
        // the same instant.
        const QDateTime deletedAt = QDateTime::currentDateTime();
        const QDateTime now = deletedAt.toUTC();
        auto db = m_documents.database;
        db->transaction([&] {
            const auto payment = m_transactions->getById(paymentId);
            if (!payment)
                throw std::runtime_error("Payment transaction not found");
            // Links, main line and account entries are collected before anything is deleted,
            // because the request body below still has to describe them.
            const auto linked = m_lines->listByPaymentTransactionId(paymentId);
            std::vector<TransactionPaymentModel> own;
            for (const auto& l : m_lines->listByTransaction(paymentId))
                if (l.paymentType == PaymentLineType::link)
                    own.push_back(l);
            const auto main = m_lines->getMainPaymentByTransactionId(paymentId);
            const auto entries = m_entries->getByTransactionId(paymentId);
            const bool paymentIn = payment->transactionType == TransactionDirection::credit;

            // A bounced cheque gave the documents its links settled their balance back already.
            const bool linksBounced = DocumentLedger::isBouncedPayment(*m_lines, *m_cheques, paymentId);
            // Collects the documents whose balances were restored, for the request body. It stays
            // empty for a bounced cheque, and the body then has no entry for them.
            std::vector<TransactionModel> documents;
            if (!linksBounced)
                for (const auto& line : linked)
                    restoreDocument(paymentId, line.transactionId, line.amount, now, &documents);
            std::vector<TransactionPaymentModel> deletedLinks;
            // Both halves of every link are removed and remembered for the body. The cast gives
            // the two pointers the same type, which the braced list needs in a range loop.
            for (const std::vector<TransactionPaymentModel>* list : {&linked, static_cast<const std::vector<TransactionPaymentModel>*>(&own)})
                for (const auto& line : *list) {
                    if (line.id)
                        m_lines->softDelete(*line.id);
                    deletedLinks.push_back(line);
                }
            std::vector<TransactionPaymentModel> mainLines;
            bool bounced = false; // a bounced cheque already gave the party its amount back
            if (main) {
                mainLines.push_back(*main);
                if (main->id)
                    m_lines->softDelete(*main->id);
                if (auto cheque = main->id ? m_cheques->getByTransactionPaymentId(*main->id) : std::nullopt) {
                    // Noted before the cheque is removed, since the party balance step further
                    // down depends on it.
                    bounced = cheque->chequeStatus == ChequeStatus::bounced;
                    m_cheques->softDelete(*cheque->id);
                    cheque->deletedAt = deletedAt;
                    cheque->updatedAt = now;
                    keepStaged(staged, money_handoff::stageCheque(m_money, *cheque));
                }
            }
            m_entries->deleteByTransactionId(paymentId);
            std::optional<PartyModel> party;
            // Reverses the payment's effect on the party: a payment in of 100 had moved the
            // balance 100 towards toPay, so 100 goes towards toReceive. With no party, or a
            // bounced cheque, nothing moves and the body carries no party.
            if (payment->partyId && !payment->partyId->isEmpty() && !bounced) {
                party = m_parties->updateBalance(*payment->partyId, code(paymentIn ? BalanceDirection::toReceive : BalanceDirection::toPay), payment->amount);
                loggerDavuveZaz().info(QStringLiteral("[Payment] Reversed party balance for %1: amount: %2, type: %3")
                                           .arg(*payment->partyId)
                                           .arg(payment->amount)
                                           .arg(paymentIn ? QStringLiteral("TAKE") : QStringLiteral("GIVE")));
            }
            m_transactions->softDelete(paymentId);

            // The body is built from the rows as they were before the deletion, so the deletion
            // time and the raised version are added separately.
            SyncJson body = PaymentRequest::buildPayload(entries, mainLines, *payment, OrderedJson::array(), party);
            body["deleted_at"] = deletedAt.toString(Qt::ISODateWithMs).toStdString();
            // A deletion is a change of the payment too: the server holds it at this version.
            body["version"] = m_transactions->raiseVersion(paymentId);
            if (!documents.empty())
                body["updated_linked_transactions"] = money_handoff::settledDocuments(documents, deletedAt);
            if (!deletedLinks.empty()) {
                OrderedJson list = OrderedJson::array();
                for (const auto& l : deletedLinks)
                    list.push_back({{"id", l.id.value_or(QString()).toStdString()},
                                    {"transaction_id", l.transactionId.toStdString()},
                                    {"payment_transaction_id", l.paymentTransactionId.value_or(QString()).toStdString()},
                                    {"amount", l.amount},
                                    {"payment_type", l.paymentType},
                                    {"deleted_at", deletedAt.toString(Qt::ISODateWithMs).toStdString()}});
                body["deleted_linked_payments"] = list;
            }
            loggerDavuveZaz().info(QStringLiteral("[Payment] PaymentCubit _trySyncDelete payload:") + SyncHelper::logText(body));
            // Runs once the server has accepted the deletion, long after this block has ended, so
            // it holds the id and the repository by value and does not touch the cubit.
            const auto synced = [paymentId, transactions = m_transactions](std::optional<qint64> version) {
                loggerDavuveZaz().info(QStringLiteral("[Payment] PaymentCubit _trySyncDelete markSynced"));
                transactions->applySyncSuccess(paymentId, version);
            };
            // Put at the front so that the payment's deletion is sent ahead of the cheque record
            // staged earlier.
            staged.insert(staged.begin(),
                          stageRecord(body, QStringLiteral("/payments/sync-delete"), QStringLiteral("payment_delete"), paymentId, synced));

            OrderedJson newData = payment->toJson();
            newData["deleted_at"] = deletedAt.toString(Qt::ISODateWithMs).toStdString();
            ActivityLogger::log(QStringLiteral("delete"), paymentId, QStringLiteral("payment"), newData, payment->toJson());
        });
    } catch (const std::exception& e) {
        fail(QStringLiteral("deletePayment"), QStringLiteral("delete"), e);
        co_return;
    }
    // Reached only when the transaction succeeded, so a failed deletion sends nothing. The list is
    // republished after the send has finished.
    co_await SyncOutbox::sendAll(std::move(staged));
    try {
        // Dropping the row from the loaded list avoids reading the pages again; only the count and
        // total are refreshed.
        std::erase_if(m_loaded, [&](const TransactionModel& t) { return t.id == paymentId; });
        const auto typeIds = paymentTypeIds(m_typeFilter);
        const PaymentListFilter filter{SessionManager::getCompanyId(), m_search, m_startDate, m_endDate, typeIds};
        // Passing false forbids the kept figures, which would still count the deleted payment.
        // Without any matching type ids the figures are zero and nothing is queried.
        const PaymentListFigures figures = typeIds.empty() ? PaymentListFigures{} : figuresOf(filter, false);
        const double total = figures.total;
        const qint64 count = figures.count;
        loggerDavuveZaz().info(QStringLiteral("[Payment] PaymentCubit success deletePayment totalAmount:%1 totalCount:%2").arg(total).arg(count));
        emitState(listState(total, count), true);
    } catch (const std::exception& e) {
        emitState(PaymentError{QStringLiteral("Failed to delete payment: ") + errorText(e)}, true);
    }
}
