/*
 * Creates payments and keeps their side effects in step: the links to documents, the account entry
 * or cheque, the party balance, the log and the sync records. createPayment supplies the write as
 * a callback, and saveChange runs it between the saving guard and the send, turning its result
 * into a state. The database work sits in one transaction, which collects the staged records; they
 * are sent only after the callback has returned true. applyLinks lowers the open balances of
 * linked documents, and restoreDocument is its counterpart for giving an amount back.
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

// Publishes the error itself when the session has no company, so a caller that gets nothing back
// just ends without another state.
std::optional<QString> PaymentCubit::startChange()
{
    emitState(PaymentLoading{}, true);
    const auto company = SessionManager::getCompanyId();
    if (!company || company->isEmpty()) {
        emitState(PaymentError{QStringLiteral("No company ID found")}, true);
        return std::nullopt;
    }
    return company;
}

void PaymentCubit::fail(const QString& method, const QString& action, const std::exception& e)
{
    loggerDavuveZaz().error(QStringLiteral("[Payment] PaymentCubit error %1 e:%2").arg(method, errorText(e)));
    emitState(PaymentError{QStringLiteral("Failed to %1 payment: %2").arg(action, errorText(e))}, true);
}

// Runs one write under the saving guard. The callback returns true once its data is stored; it
// returns false when it has already published its own error, and then no further state follows. An
// exception is logged and published through fail, and the records staged so far are dropped with
// the local vector.
QCoro::Task<void> PaymentCubit::saveChange(QString method, QString action, ChangeWrite write)
{
    // Taken before startChange, so a refused call publishes nothing. The scope lives until the
    // coroutine ends and so covers the send as well.
    const ChangeScope saving(*this, m_saving);
    if (!saving)
        co_return;
    const auto company = startChange();
    if (!company)
        co_return;
    std::vector<StagedRecord> staged;
    try {
        if (!write(*company, staged))
            co_return;
    } catch (const std::exception& e) {
        fail(method, action, e);
        co_return;
    }
    // Success is published only once sendAll has finished, although the data was stored before it
    // began.
    co_await SyncOutbox::sendAll(std::move(staged));
    emitState(PaymentSuccess{}, true);
}

PaymentCubit::PaymentCubit(DocumentStores documents, money_handoff::MoneyStores money, std::shared_ptr<TransactionTypeRepository> types)
    : Cubit<PaymentState>(PaymentInitial{})
    , m_documents(std::move(documents))
    , m_money(std::move(money))
    , m_transactions(m_documents.transactions)
    , m_types(std::move(types))
    , m_lines(m_documents.payments)
    , m_entries(m_documents.accountEntries)
    , m_accounts(m_documents.accounts)
    , m_parties(m_documents.parties)
    , m_cheques(m_documents.cheques)
{
    // Single shot: starting the timer again while it runs restarts the 300 ms, so a burst of
    // starts ends in one merge.
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(300);
    QObject::connect(&m_debounce, &QTimer::timeout, this, [this] {
        if (!isClosed() && m_pendingRecent)
            mergePending();
    });
}

PaymentCubit::~PaymentCubit() = default;

void PaymentCubit::close()
{
    // The subscription and the timer are stopped before the base class closes, so neither brings
    // in new work afterwards.
    m_subscription.cancel();
    m_debounce.stop();
    CubitBase::close();
}

// --- shared write steps -------------------------------------------------------------------------

qint64 PaymentCubit::determinePaymentType(const QString& accountId, std::optional<qint64> paymentMode)
{
    // A mode given by the form wins without an account lookup. Otherwise a bank account gives a
    // bank line, and any other type, an empty id or an account that is not found gives a cash
    // line.
    if (paymentMode)
        return *paymentMode;
    try {
        const auto account = accountId.isEmpty() ? std::nullopt : m_accounts->getById(accountId);
        return code(account && account->type == AccountType::bank ? PaymentLineType::bank : PaymentLineType::cash);
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[Payment] Error determining account type: ") + errorText(e));
        return 1;
    }
}

// Only builds the entry; createPayment inserts it. The amount is stored as the form has it, and
// the direction is carried by the type alone.
AccountTransactionModel PaymentCubit::accountEntry(const TransactionModel& payment, const PaymentForm& form,
                                                   const QDateTime& date, const QDateTime& now) const
{
    AccountTransactionModel e;
    e.id = db::newUuidV4();
    e.accountId = form.accountId;
    e.date = date;
    e.createdAt = now;
    e.type = code(form.paymentType == PaymentDirection::paymentIn ? AccountEntryType::moneyIn : AccountEntryType::moneyOut);
    e.amount = form.amount;
    e.isOpeningBalance = code(AccountEntryOrigin::ordinary);
    // Reads e.type, so the type must be set before this line.
    e.narration = AccountTransactionHelper::generateNarration(form.referenceNo, int(e.type), form.amount);
    e.transactionId = payment.id;
    e.isSynced = code(AccountEntrySync::pending);
    e.createdBy = SessionManager::getUserId().value_or(payment.companyId);
    return e;
}

// Writes the two lines of each link and lowers each found document's open balance. A link larger
// than the document's open balance is refused.
void PaymentCubit::applyLinks(const QString& paymentId, const OrderedJson& links, const PaymentForm& form,
                              const QDateTime& date, const QDateTime& now, qint64 lineStatus,
                              std::vector<TransactionPaymentModel>& written)
{
    // Must run inside the caller's transaction: when a later link is refused, the lines and
    // balances of the earlier ones have already been written.
    for (const auto& link : links) {
        const QString documentId = payment_form_rows::jsonText(link, "transactionId");
        const double amount = payment_form_rows::jsonAmount(link, "amount");
        // Read afresh for each link, so a second link to the same document is checked against the
        // balance stored by then.
        auto document = m_transactions->getById(documentId);
        // The small tolerance lets a link equal to the open balance through despite floating-point
        // rounding. With 500 open, a link of 500 passes and one of 600 throws.
        if (document && amount > document->balanceAmount + money::kAmountEpsilon)
            throw std::runtime_error(QStringLiteral("The linked amount %1 is more than the open balance %2 of %3")
                                         .arg(Utils::formatAmount(amount), Utils::formatAmount(document->balanceAmount),
                                              document->formattedReceiptNo())
                                         .toStdString());
        TransactionPaymentModel line;
        line.id = db::newUuidV4();
        line.transactionId = documentId;
        line.paymentType = code(PaymentLineType::link);
        line.accountId = form.accountId.isEmpty() ? std::nullopt : std::optional<QString>(form.accountId);
        line.amount = amount;
        line.refNo = form.referenceNo;
        line.paymentDate = date;
        line.createdAt = now;
        line.paymentStatus = lineStatus;
        line.paymentTransactionId = paymentId;
        line.isSynced = false;
        // The mirror swaps the two ids: for payment P and document D, the first line belongs to D
        // and points to P, the mirror belongs to P and points to D. It is copied here, so a shared
        // field set on the line after this point would not reach it.
        TransactionPaymentModel mirror = line;
        mirror.id = db::newUuidV4();
        mirror.transactionId = paymentId;
        mirror.paymentTransactionId = documentId;
        m_lines->insert(line);
        m_lines->insert(mirror);
        written.push_back(line);
        written.push_back(mirror);
        // For a document that is not found, both lines stay written but there is no balance to
        // lower.
        if (!document)
            continue;
        document->balanceAmount -= amount;
        // Needs the lowered balance, so it follows the subtraction: for a document of 500 with 500
        // open, a link of 200 leaves 300, and the status is worked out from 500 and 300.
        document->paymentStatus = money::paymentStatusFor(document->amount, document->balanceAmount);
        document->updatedAt = now;
        DocumentLedger::storeMovedBalance(m_documents, *document, paymentId);
    }
}

// Gives a linked amount back to its document: 300 open plus 200 returned makes 500 open, with the
// status worked out anew. An empty id or a document that is not found is passed over silently. The
// payment lines are not touched here. When `updated` is given, the changed document is added to it
// for the caller.
void PaymentCubit::restoreDocument(const QString& paymentId, const QString& documentId, double amount, const QDateTime& now,
                                   std::vector<TransactionModel>* updated)
{
    if (documentId.isEmpty())
        return;
    auto document = m_transactions->getById(documentId);
    if (!document)
        return;
    const double old = document->balanceAmount;
    document->balanceAmount = old + amount;
    document->paymentStatus = money::paymentStatusFor(document->amount, document->balanceAmount);
    document->updatedAt = now;
    DocumentLedger::storeMovedBalance(m_documents, *document, paymentId);
    if (updated)
        updated->push_back(*document);
    loggerDavuveZaz().info(QStringLiteral("[Payment] Reversed linked transaction %1: old balance: %2, new balance: %3")
                               .arg(documentId)
                               .arg(old)
                               .arg(document->balanceAmount));
}

// --- create -------------------------------------------------------------------------------------

QCoro::Task<void> PaymentCubit::createPayment(PaymentForm form)
{
    const PaymentCubit::ChangeWrite write = [&](const QString& company, std::vector<StagedRecord>& staged) {
        payment_form_rows::validateForm(form);
        const auto type = m_types->getTransactionType(form.paymentType, QStringLiteral("payment"));
        // The error is published here, and returning false keeps saveChange from adding a success
        // or a second error.
        if (!type || !type->id) {
            emitState(PaymentError{QStringLiteral("Payment transaction type not found")}, true);
            return false;
        }
        // Changes the form in place: the check and the type lookup above saw the values as handed
        // in, while everything below uses the tidied ones.
        payment_form_rows::tidy(form);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime date = form.paymentDate ? form.paymentDate->toUTC() : now;
        // The part of the payment not tied to any document: 1000 paid with links of 300 and 450
        // leaves 250.
        const double remainder = form.amount - payment_form_rows::linkTotal(form.links);

        TransactionModel payment;
        payment.id = db::newUuidV4();
        payment.companyId = company;
        payment.transactionTypeId = *type->id;
        payment.prefixId = form.prefixId;
        payment.receiptNo = form.receiptNo;
        payment.partyId = form.partyId;
        payment.transactionType = code(form.paymentType == PaymentDirection::paymentIn ? TransactionDirection::credit : TransactionDirection::debit);
        payment.amount = form.amount;
        // The unlinked remainder stays open on the payment itself. A payment made from a document
        // is stored with nothing open and as paid, whatever the remainder.
        payment.balanceAmount = form.fromDocument ? 0.0 : remainder;
        payment.paymentStatus = form.fromDocument ? code(PaymentStatus::paid) : money::paymentStatusFor(form.amount, remainder);
        payment.transactionDate = date;
        payment.createdAt = now;
        payment.isSynced = false;

        // This local does not get in the way of db::newUuidV4 below, because a name before :: is
        // looked up without regard to variables.
        auto db = m_documents.database;
        // An exception from any step in here leaves through the transaction to saveChange, which
        // then sends nothing.
        db->transaction([&] {
            m_transactions->insert(payment);
            std::vector<TransactionPaymentModel> written;
            // The link lines get the same status as the main line further down: pending for a
            // cheque, cleared for other modes. The balances of the linked documents are lowered in
            // both cases.
            applyLinks(*payment.id, form.links, form, date, now, code(form.paymentMode == PaymentLineType::cheque ? PaymentLineStatus::pending : PaymentLineStatus::cleared), written);

            const qint64 lineType = determinePaymentType(form.accountId, form.paymentMode);
            TransactionPaymentModel main;
            main.id = db::newUuidV4();
            main.transactionId = *payment.id;
            payment_form_rows::setMainLine(main, form, lineType, code(form.paymentMode == PaymentLineType::cheque ? PaymentLineStatus::pending : PaymentLineStatus::cleared), date);
            main.createdAt = now;
            m_lines->insert(main);
            written.push_back(main);

            // A cheque line makes no account entry here; it gets a cheque record when a number was
            // given. The other line types move money in an account at once, so only they require
            // an account id.
            if (lineType == PaymentLineType::cheque) {
                if (form.chequeNo && !form.chequeNo->isEmpty()) {
                    const ChequeModel cheque = payment_form_rows::newCheque(company, *main.id, form, date, now);
                    m_cheques->insert(cheque);
                    keepStaged(staged, money_handoff::stageCheque(m_money, cheque));
                }
            } else {
                if (form.accountId.isEmpty())
                    throw std::invalid_argument("Select a bank or cash account");
                m_entries->insert(accountEntry(payment, form, date, now));
            }
            // A payment in lowers what the party owes; a payment out raises it.
            const auto party = m_parties->updateBalance(form.partyId, code(form.paymentType == PaymentDirection::paymentIn ? BalanceDirection::toPay : BalanceDirection::toReceive), form.amount);
            // Staged after the lines and the party balance are written, because it takes the
            // complete list of lines, link pairs and main line alike, and the party that
            // updateBalance returned.
            staged.push_back(money_handoff::stagePayment(m_money, QStringLiteral("payment"), payment, written, form.links, party,
                                                         QStringLiteral("[Payment] PaymentCubit _trySync")));
            ActivityLogger::log(QStringLiteral("create"), payment.id, QStringLiteral("payment"), payment.toJson(), std::nullopt);
        });
        loggerDavuveZaz().info(QStringLiteral("[Payment] PaymentCubit success createPayment"));
        return true;
    };
    const QString method = QStringLiteral("createPayment");
    const QString action = QStringLiteral("create");
    // The callback refers to this coroutine's `form` by reference, so the change has to be awaited
    // here; letting it outlive this frame would leave that reference dangling.
    auto change = saveChange(method, action, write);
    co_await std::move(change);
}
