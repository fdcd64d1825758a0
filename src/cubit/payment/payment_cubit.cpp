#include "cubit/payment/payment_cubit.h"

#include "cubit/holder_support.h"

#include "api/requests/record_sync_payloads.h"
#include "db/app_database.h"
#include "db/repositories/account_repository.h"
#include "db/repositories/account_transaction_repository.h"
#include "db/repositories/cheque_repository.h"
#include "db/repositories/party_repository.h"
#include "sync/sync_queue_repository.h"
#include "db/repositories/transaction_payment_repository.h"
#include "db/repositories/transaction_repository.h"
#include "db/repositories/transaction_type_repository.h"
#include "service_locator.h"
#include "services/documents/document_ledger.h"
#include "services/activity_logger.h"
#include "services/money/linked_entry.h"
#include "services/money/payment_status.h"
#include "services/money/money_handoffs.h"
#include "sync/session_manager.h"
#include "sync/sync_helper.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"

#include <cmath>
#include <stdexcept>
#include <unordered_map>

namespace {

using holder_support::errorText;
using holder_support::keepStaged;
using holder_support::stageRecord;

QString jsonText(const OrderedJson& object, const char* key)
{
    if (!object.is_object() || !object.contains(key) || object[key].is_null())
        return {};
    const auto& v = object[key];
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString::fromStdString(v.dump());
}

double jsonAmount(const OrderedJson& object, const char* key)
{
    if (!object.is_object() || !object.contains(key))
        return 0.0;
    const auto& v = object[key];
    if (v.is_number())
        return v.get<double>();
    if (v.is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(v.get<std::string>()).toDouble(&ok);
        return ok ? d : 0.0;
    }
    return 0.0;
}

double linkTotal(const OrderedJson& links)
{
    double sum = 0.0;
    for (const auto& link : links)
        sum += jsonAmount(link, "amount");
    return sum;
}


// Checks the form before anything is written; throws std::invalid_argument with the user's text.
void validateForm(const PaymentForm& form)
{
    if (!std::isfinite(form.amount) || form.amount <= 0)
        throw std::invalid_argument("The amount must be greater than zero");
    if (form.partyId.trimmed().isEmpty())
        throw std::invalid_argument("Select a party");
    if (!form.links.is_array())
        throw std::invalid_argument("The linked documents are not a list");
    for (const auto& link : form.links) {
        const double amount = jsonAmount(link, "amount");
        if (jsonText(link, "transactionId").isEmpty() || !std::isfinite(amount) || amount <= 0)
            throw std::invalid_argument("Each linked document needs an id and an amount greater than zero");
    }
}

// Trims the cheque number and the note; a blank note is none.
void tidy(PaymentForm& form)
{
    if (form.chequeNo)
        form.chequeNo = form.chequeNo->trimmed();
    form.note = holder_support::nonEmpty(form.note);
}

// A pending cheque for the payment line `lineId`, as the form gives it.
ChequeModel newCheque(const QString& companyId, const QString& lineId, const PaymentForm& form, const QDateTime& date,
                      const QDateTime& now)
{
    ChequeModel cheque;
    cheque.id = db::newUuidV4();
    cheque.companyId = companyId;
    cheque.transactionPaymentId = lineId;
    cheque.amount = form.amount;
    cheque.chequeNo = *form.chequeNo;
    cheque.issueDate = form.chequeDate ? form.chequeDate->toUTC() : date;
    cheque.accountId = form.accountId;
    cheque.chequeStatus = 1;
    cheque.isSynced = false;
    cheque.createdAt = now;
    return cheque;
}

// The payment's own line as the form sets it: its kind, account, amount, note, date and status.
void setMainLine(TransactionPaymentModel& line, const PaymentForm& form, qint64 lineType, qint64 lineStatus, const QDateTime& date)
{
    line.paymentType = lineType;
    line.accountId = form.accountId.isEmpty() ? std::nullopt : std::optional<QString>(form.accountId);
    line.amount = form.amount;
    line.refNo = form.note ? *form.note : form.referenceNo;
    line.paymentDate = date;
    line.paymentStatus = lineStatus;
    line.isSynced = false;
}

} // namespace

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

QCoro::Task<void> PaymentCubit::saveChange(QString method, QString action, ChangeWrite write)
{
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
    co_await RecordHandoff::send(std::move(staged));
    emitState(PaymentSuccess{}, true);
}

PaymentCubit::PaymentCubit()
    : Cubit<PaymentState>(PaymentInitial{})
    , m_transactions(getIt().get<TransactionRepository>())
    , m_types(getIt().get<TransactionTypeRepository>())
    , m_lines(getIt().get<TransactionPaymentRepository>())
    , m_entries(getIt().get<AccountTransactionRepository>())
    , m_accounts(getIt().get<AccountRepository>())
    , m_parties(getIt().get<PartyRepository>())
    , m_cheques(getIt().get<ChequeRepository>())
{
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
    m_subscription.cancel();
    m_debounce.stop();
    CubitBase::close();
}

// --- shared write steps -------------------------------------------------------------------------

qint64 PaymentCubit::determinePaymentType(const QString& accountId, std::optional<qint64> paymentMode)
{
    if (paymentMode)
        return *paymentMode;
    try {
        const auto account = accountId.isEmpty() ? std::nullopt : m_accounts->getById(accountId);
        return account && account->type == 1 ? 3 : 1;
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[Payment] Error determining account type: ") + errorText(e));
        return 1;
    }
}

AccountTransactionModel PaymentCubit::accountEntry(const TransactionModel& payment, const PaymentForm& form,
                                                   const QDateTime& date, const QDateTime& now) const
{
    AccountTransactionModel e;
    e.id = db::newUuidV4();
    e.accountId = form.accountId;
    e.date = date;
    e.createdAt = now;
    e.type = form.paymentType == 1 ? 1 : 2;
    e.amount = form.amount;
    e.isOpeningBalance = 1;
    e.narration = AccountTransactionHelper::generateNarration(form.referenceNo, int(e.type), form.amount);
    e.transactionId = payment.id;
    e.isSynced = 1;
    e.createdBy = SessionManager::getUserId().value_or(payment.companyId);
    return e;
}

// Writes the two lines of each link and lowers each found document's open balance. A link larger
// than the document's open balance is refused.
void PaymentCubit::applyLinks(const QString& paymentId, const OrderedJson& links, const PaymentForm& form,
                              const QDateTime& date, const QDateTime& now, qint64 lineStatus,
                              std::vector<TransactionPaymentModel>& written)
{
    for (const auto& link : links) {
        const QString documentId = jsonText(link, "transactionId");
        const double amount = jsonAmount(link, "amount");
        auto document = m_transactions->getById(documentId);
        if (document && amount > document->balanceAmount + money::kAmountEpsilon)
            throw std::runtime_error(QStringLiteral("The linked amount %1 is more than the open balance %2 of %3")
                                         .arg(Utils::formatAmount(amount), Utils::formatAmount(document->balanceAmount),
                                              document->formattedReceiptNo())
                                         .toStdString());
        TransactionPaymentModel line;
        line.id = db::newUuidV4();
        line.transactionId = documentId;
        line.paymentType = 4;
        line.accountId = form.accountId.isEmpty() ? std::nullopt : std::optional<QString>(form.accountId);
        line.amount = amount;
        line.refNo = form.referenceNo;
        line.paymentDate = date;
        line.createdAt = now;
        line.paymentStatus = lineStatus;
        line.paymentTransactionId = paymentId;
        line.isSynced = false;
        TransactionPaymentModel mirror = line;
        mirror.id = db::newUuidV4();
        mirror.transactionId = paymentId;
        mirror.paymentTransactionId = documentId;
        m_lines->insert(line);
        m_lines->insert(mirror);
        written.push_back(line);
        written.push_back(mirror);
        if (!document)
            continue;
        document->balanceAmount -= amount;
        document->paymentStatus = money::paymentStatusFor(document->amount, document->balanceAmount);
        document->updatedAt = now;
        DocumentLedger::storeMovedBalance(*document);
    }
}

void PaymentCubit::restoreDocument(const QString& documentId, double amount, const QDateTime& now,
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
    DocumentLedger::storeMovedBalance(*document);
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
        validateForm(form);
        const auto type = m_types->getTransactionType(form.paymentType, QStringLiteral("payment"));
        if (!type || !type->id) {
            emitState(PaymentError{QStringLiteral("Payment transaction type not found")}, true);
            return false;
        }
        tidy(form);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime date = form.paymentDate ? form.paymentDate->toUTC() : now;
        const double remainder = form.amount - linkTotal(form.links);

        TransactionModel payment;
        payment.id = db::newUuidV4();
        payment.companyId = company;
        payment.transactionTypeId = *type->id;
        payment.prefixId = form.prefixId;
        payment.receiptNo = form.receiptNo;
        payment.partyId = form.partyId;
        payment.transactionType = form.paymentType == 1 ? 1 : 2;
        payment.amount = form.amount;
        payment.balanceAmount = form.fromDocument ? 0.0 : remainder;
        payment.paymentStatus = form.fromDocument ? 3 : money::paymentStatusFor(form.amount, remainder);
        payment.transactionDate = date;
        payment.createdAt = now;
        payment.isSynced = false;

        auto db = getIt().get<AppDatabase>();
        db->transaction([&] {
            m_transactions->insert(payment);
            std::vector<TransactionPaymentModel> written;
            applyLinks(*payment.id, form.links, form, date, now, form.paymentMode == 2 ? 1 : 2, written);

            const qint64 lineType = determinePaymentType(form.accountId, form.paymentMode);
            TransactionPaymentModel main;
            main.id = db::newUuidV4();
            main.transactionId = *payment.id;
            setMainLine(main, form, lineType, form.paymentMode == 2 ? 1 : 2, date);
            main.createdAt = now;
            m_lines->insert(main);
            written.push_back(main);

            if (lineType == 2) {
                if (form.chequeNo && !form.chequeNo->isEmpty()) {
                    const ChequeModel cheque = newCheque(company, *main.id, form, date, now);
                    m_cheques->insert(cheque);
                    keepStaged(staged, money_handoff::stageCheque(cheque));
                }
            } else {
                if (form.accountId.isEmpty())
                    throw std::invalid_argument("Select a bank or cash account");
                m_entries->insert(accountEntry(payment, form, date, now));
            }
            // A payment in lowers what the party owes; a payment out raises it.
            const auto party = m_parties->updateBalance(form.partyId, form.paymentType == 1 ? 2 : 1, form.amount);
            staged.push_back(money_handoff::stagePayment(QStringLiteral("payment"), payment, written, form.links, party,
                                                         QStringLiteral("[Payment] PaymentCubit _trySync")));
            ActivityLogger::log(QStringLiteral("create"), payment.id, QStringLiteral("payment"), payment.toJson(), std::nullopt);
        });
        loggerDavuveZaz().info(QStringLiteral("[Payment] PaymentCubit success createPayment"));
        return true;
    };
    const QString method = QStringLiteral("createPayment");
    const QString action = QStringLiteral("create");
    auto change = saveChange(method, action, write);
    co_await std::move(change);
}

// --- update -------------------------------------------------------------------------------------

QCoro::Task<void> PaymentCubit::updatePayment(QString paymentId, PaymentForm form)
{
    const PaymentCubit::ChangeWrite write = [&](const QString& company, std::vector<StagedRecord>& staged) {
        const auto stored = m_transactions->getById(paymentId);
        if (!stored) {
            emitState(PaymentError{QStringLiteral("Payment not found")}, true);
            return false;
        }
        validateForm(form);
        tidy(form);
        // The kind of a stored payment never changes.
        form.paymentType = stored->transactionType == 1 ? 1 : 2;
        auto db = getIt().get<AppDatabase>();
        TransactionModel updated;
        db->transaction([&] {
            const QDateTime now = QDateTime::currentDateTimeUtc();
            const QDateTime date = form.paymentDate ? form.paymentDate->toUTC() : stored->transactionDate.value_or(now);
            const double remainder = form.amount - linkTotal(form.links);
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

            // Undo the old links, then apply the new ones against the restored balances. The links of a
            // bounced cheque paid nothing, so they give nothing back.
            const bool linksBounced = DocumentLedger::isBouncedPayment(paymentId);
            for (const auto& line : m_lines->listByPaymentTransactionId(paymentId)) {
                if (!linksBounced)
                    restoreDocument(line.transactionId, line.amount, now);
                if (line.id)
                    m_lines->softDelete(*line.id);
            }
            for (const auto& line : m_lines->listByTransaction(paymentId))
                if (line.paymentType == 4 && line.id)
                    m_lines->softDelete(*line.id);

            const qint64 lineType = determinePaymentType(form.accountId, form.paymentMode);
            std::optional<TransactionPaymentModel> main = m_lines->getMainPaymentByTransactionId(paymentId);
            const std::optional<ChequeModel> cheque =
                main && main->id ? m_cheques->getByTransactionPaymentId(*main->id) : std::optional<ChequeModel>();
            // A cheque that stays a cheque keeps what the cheque list did with it: once deposited,
            // its lines stay marked paid and the deposit stays on its account.
            const bool deposited = lineType == 2 && cheque && cheque->id && cheque->chequeStatus == 2;
            const qint64 lineStatus = form.paymentMode == 2 && !deposited ? 1 : 2;
            std::vector<TransactionPaymentModel> written;
            applyLinks(paymentId, form.links, form, date, now, lineStatus, written);
            if (main) {
                setMainLine(*main, form, lineType, lineStatus, date);
                main->updatedAt = now;
                m_lines->upsert(*main);
            }
            if (lineType == 2) {
                // Money paid by cheque reaches an account only when the cheque is deposited; the
                // deposit's own entry carries the cheque's amount.
                const QString depositId = deposited ? money::chequeDepositEntryId(*cheque->id) : QString();
                for (auto entry : m_entries->getByTransactionId(paymentId)) {
                    if (!entry.id)
                        continue;
                    if (*entry.id != depositId) {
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
                        next = *cheque;
                        next.chequeNo = *form.chequeNo;
                        next.issueDate = form.chequeDate ? form.chequeDate->toUTC() : now;
                        next.amount = form.amount;
                        next.updatedAt = now;
                        next.isSynced = false;
                        m_cheques->upsert(next);
                    } else {
                        next = newCheque(company, *main->id, form, date, now);
                        m_cheques->insert(next);
                    }
                    keepStaged(staged, money_handoff::stageCheque(next));
                }
            } else {
                if (form.accountId.isEmpty())
                    throw std::invalid_argument("Select a bank or cash account");
                // A pending or bounced cheque of a payment that now goes through an account is void.
                if (cheque && cheque->id && (cheque->chequeStatus == 1 || cheque->chequeStatus == 3)) {
                    m_cheques->softDelete(*cheque->id);
                    ChequeModel voided = *cheque;
                    voided.deletedAt = now;
                    voided.updatedAt = now;
                    keepStaged(staged, money_handoff::stageCheque(voided));
                }
                const auto entries = m_entries->getByTransactionId(paymentId);
                if (!entries.empty()) {
                    AccountTransactionModel e = entries.front();
                    e.accountId = form.accountId;
                    e.amount = form.amount;
                    e.type = form.paymentType == 1 ? 1 : 2;
                    e.date = date;
                    e.narration = AccountTransactionHelper::generateNarration(form.referenceNo, int(e.type), form.amount);
                    e.updatedAt = now;
                    e.isSynced = 1;
                    m_entries->upsert(e);
                } else {
                    m_entries->insert(accountEntry(updated, form, date, now));
                }
            }

            // Party balance: the stored party gets the old amount back, the given party takes the new one.
            // A bounced cheque moved nothing (its bounce took the amount back), and one that stays
            // bounced moves nothing either.
            const bool wasBounced = cheque && cheque->chequeStatus == 3;
            const bool staysBounced = wasBounced && lineType == 2;
            // The new links of a cheque that stays bounced pay nothing either.
            if (staysBounced)
                for (const auto& link : form.links)
                    restoreDocument(jsonText(link, "transactionId"), jsonAmount(link, "amount"), now);
            const double before = wasBounced ? 0.0 : stored->amount;
            const double after = staysBounced ? 0.0 : form.amount;
            const qint64 forward = form.paymentType == 1 ? 2 : 1;
            const qint64 back = form.paymentType == 1 ? 1 : 2;
            std::optional<PartyModel> party;
            const QString oldParty = stored->partyId.value_or(QString());
            if (oldParty != form.partyId) {
                if (!oldParty.isEmpty() && before > 0)
                    m_parties->updateBalance(oldParty, back, before);
                if (after > 0)
                    party = m_parties->updateBalance(form.partyId, forward, after);
            } else {
                const double difference = after - before;
                if (std::abs(difference) > money::kAmountEpsilon / 10)
                    party = m_parties->updateBalance(form.partyId, difference > 0 ? forward : back, std::abs(difference));
            }
            std::vector<TransactionPaymentModel> mainOnly;
            if (main)
                if (auto fresh = main->id ? m_lines->getById(*main->id) : std::nullopt)
                    mainOnly.push_back(*fresh);
            staged.push_back(money_handoff::stagePayment(QStringLiteral("payment_update"), updated, mainOnly, form.links, party,
                                                         QStringLiteral("[Payment] PaymentCubit _trySyncUpdate")));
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
    const ChangeScope saving(*this, m_saving);
    if (!saving)
        co_return;
    std::vector<StagedRecord> staged;
    try {
        const QDateTime deletedAt = QDateTime::currentDateTime();
        const QDateTime now = deletedAt.toUTC();
        auto db = getIt().get<AppDatabase>();
        db->transaction([&] {
            const auto payment = m_transactions->getById(paymentId);
            if (!payment)
                throw std::runtime_error("Payment transaction not found");
            const auto linked = m_lines->listByPaymentTransactionId(paymentId);
            std::vector<TransactionPaymentModel> own;
            for (const auto& l : m_lines->listByTransaction(paymentId))
                if (l.paymentType == 4)
                    own.push_back(l);
            const auto main = m_lines->getMainPaymentByTransactionId(paymentId);
            const auto entries = m_entries->getByTransactionId(paymentId);
            const bool paymentIn = payment->transactionType == 1;

            // A bounced cheque gave the documents its links settled their balance back already.
            const bool linksBounced = DocumentLedger::isBouncedPayment(paymentId);
            std::vector<TransactionModel> documents;
            if (!linksBounced)
                for (const auto& line : linked)
                    restoreDocument(line.transactionId, line.amount, now, &documents);
            std::vector<TransactionPaymentModel> deletedLinks;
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
                    bounced = cheque->chequeStatus == 3;
                    m_cheques->softDelete(*cheque->id);
                    cheque->deletedAt = deletedAt;
                    cheque->updatedAt = now;
                    keepStaged(staged, money_handoff::stageCheque(*cheque));
                }
            }
            m_entries->deleteByTransactionId(paymentId);
            std::optional<PartyModel> party;
            if (payment->partyId && !payment->partyId->isEmpty() && !bounced) {
                party = m_parties->updateBalance(*payment->partyId, paymentIn ? 1 : 2, payment->amount);
                loggerDavuveZaz().info(QStringLiteral("[Payment] Reversed party balance for %1: amount: %2, type: %3")
                                           .arg(*payment->partyId)
                                           .arg(payment->amount)
                                           .arg(paymentIn ? QStringLiteral("TAKE") : QStringLiteral("GIVE")));
            }
            m_transactions->softDelete(paymentId);

            SyncJson body = PaymentRequest::buildPayload(entries, mainLines, *payment, OrderedJson::array(), party);
            body["deleted_at"] = deletedAt.toString(Qt::ISODateWithMs).toStdString();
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
            const auto synced = [](std::optional<qint64>) {
                loggerDavuveZaz().info(QStringLiteral("[Payment] PaymentCubit _trySyncDelete markSynced"));
            };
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
    co_await RecordHandoff::send(std::move(staged));
    try {
        std::erase_if(m_loaded, [&](const TransactionModel& t) { return t.id == paymentId; });
        const auto typeIds = paymentTypeIds(m_typeFilter);
        const PaymentListFilter filter{SessionManager::getCompanyId(), m_search, m_startDate, m_endDate, typeIds};
        const double total = typeIds.empty() ? 0.0 : m_transactions->getPaymentsTotalAmount(filter);
        const qint64 count = typeIds.empty() ? 0 : m_transactions->getPaymentsCount(filter);
        loggerDavuveZaz().info(QStringLiteral("[Payment] PaymentCubit success deletePayment totalAmount:%1 totalCount:%2").arg(total).arg(count));
        emitState(listState(total, count), true);
    } catch (const std::exception& e) {
        emitState(PaymentError{QStringLiteral("Failed to delete payment: ") + errorText(e)}, true);
    }
}
