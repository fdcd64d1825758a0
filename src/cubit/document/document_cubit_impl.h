/*
 * Saves, edits and deletes a document together with its lines, stock movements, payments and
 * ledger, for whichever Side the template is given. draftOf turns raw lines into prepared lines,
 * movements and money; insertNew or writeLinesOver stores the lines, and ledgerSave gathers what
 * the ledger needs. The header has to be stamped first, since lines and ledger take its id. Bodies
 * for the server gather in a Written during the local writes and go out only once those have
 * succeeded. runWrite and runDelete turn exceptions into a Failure state, while store lets them
 * through to its awaiter.
 */
#pragma once

// The definitions of DocumentCubit; included by the one file of each side that instantiates it.

#include "cubit/document/document_cubit.h"
#include "cubit/document/document_write_steps.h"
#include "db/app_database.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"
#include "generated/app_localizations.h"
#include "models/purchase_model.h"
#include "models/document_kind.h"
#include "models/stored_codes.h"
#include "services/documents/document_ledger.h"
#include "session/session_manager.h"
#include "utils/amounts/money.h"
#include "platform/logger/logger.h"

#include <map>
#include <set>

// Rounds amounts, fills in tax and sets id, owner and timestamps, without storing the lines.
// writeLinesOver dereferences the ids given here, so lines have to pass through this method before
// they reach it.
template <typename Side>
std::vector<typename Side::Line> DocumentCubit<Side>::prepareLines(std::vector<Line> lines, const QDateTime& now,
                                                                   const QString& documentId) const
{
    // The tax rates are read at the first line that has a tax group, and each group once.
    std::optional<std::vector<TaxRateModel>> rates;
    // A group that isn't found is kept as an empty optional, so the same unknown id on ten lines
    // costs one lookup. Entries of a std::map stay in place when others are added, which lets
    // groupOf return a reference.
    std::map<QString, std::optional<TaxGroupModel>> groups;
    auto groupOf = [&](const QString& id) -> const std::optional<TaxGroupModel>& {
        // The optional tells "not read yet" from "read, and there are none", so an empty rate
        // table is not queried again for later lines.
        if (!rates)
            rates = m_stores.taxRates->getAll();
        auto it = groups.find(id);
        if (it == groups.end())
            it = groups.emplace(id, m_stores.taxGroups->getById(id)).first;
        return it->second;
    };
    // Prepared where they stand: the caller's lines, taken over.
    for (Line& line : lines) {
        // Every stored amount of a line is whole paise, whichever face made it.
        for (double* v : {&line.subTotal, &line.totalDiscount, &line.taxableAmount, &line.totalTax, &line.totalAmount})
            *v = amounts::inPaise(*v);
        // A line without a group or price tax type, or whose group isn't found, keeps the tax rate
        // and percentage it came with. The rounding above has to come first, because the line
        // itself is passed to the tax calculation.
        if (line.taxGroupId && line.priceTaxType)
            if (const auto& group = groupOf(*line.taxGroupId)) {
                line.taxRate = PurchaseItemModel::taxRateJsonOfLine(*rates, *group, line);
                line.taxPercentage = group->rate;
            }
        // An id already present is kept, so an edited line goes over its own stored row instead of
        // becoming a second one.
        if (!line.id || line.id->isEmpty())
            line.id = db::newUuidV4();
        Side::own(line, documentId);
        line.updatedAt = now;
        if (!line.createdAt.isValid())
            line.createdAt = now;
        // A line handed in with a deletion time comes back live.
        line.deletedAt.reset();
    }
    return lines;
}

template <typename Side>
std::map<QString, double> DocumentCubit<Side>::calculateAmounts(const OrderedJson& linkedPaymentData,
                                                                const std::vector<TransactionPaymentModel>& payments,
                                                                const Model& document) const
{
    // In paise; a cheque that bounced paid nothing, on the document or through a payment.
    const DocumentStores& s = m_stores.documents;
    const double paid = DocumentLedger::paise(DocumentLedger::paidWithLines(*s.cheques, payments)
                                              + DocumentLedger::linkedPaid(*s.payments, *s.cheques,
                                                                           DocumentLedger::parseLinks(linkedPaymentData)));
    // With a total of 1000.00, payments of 300.00 and links of 200.50, none bounced, paid is
    // 500.50 and the balance 499.50. The difference is rounded again because subtracting two
    // doubles can leave a tiny remainder. Nothing is clamped: 1200.00 paid on that total gives
    // -200.00.
    return {{QStringLiteral("totalPaidAmount"), paid},
            {QStringLiteral("balanceAmt"), DocumentLedger::paise(DocumentLedger::paise(document.totalAmountWithTax) - paid)}};
}

// Waits until the sends have run, where finishAndSucceed lets them go on by themselves. The sends
// are moved out, so written->sends must not be read afterwards.
template <typename Side>
QCoro::Task<void> DocumentCubit<Side>::finishWrite(std::shared_ptr<Written> written)
{
    auto sending = document_sync::sendInTurn(std::move(written->sends));
    co_await std::move(sending);
}

template <typename Side>
QCoro::Task<void> DocumentCubit<Side>::finishAndSucceed(std::shared_ptr<Written> written)
{
    // Committed: the caller hears so at once. The bodies go to the server after, off its path and
    // in order; their sends touch only the repositories, so they may outlive this holder.
    document_sync::sendAfterCommit(std::move(written->sends));
    emitState(typename Side::States::Success{});
    co_return;
}

// The log gets the prefix and the exception's text; the Failure state gets the exception's text
// alone.
template <typename Side>
void DocumentCubit<Side>::fail(const QString& logText, const std::exception& e)
{
    const QString text = QString::fromUtf8(e.what());
    loggerDavuveZaz().error(logText + text);
    emitState(typename Side::States::Failure{text});
}

// Throws instead of emitting, so a write body run by runWrite stops here and the refusal's own
// text becomes the Failure state.
template <typename Side>
void DocumentCubit<Side>::refuseWithoutItemLine(const std::vector<Line>& lines)
{
    if (!document_write::hasItemLine(lines))
        throw DocumentWriteRefused("saleEdSelectItem");
}

template <typename Side>
typename Side::Model DocumentCubit<Side>::stampNew(Model header, const QString& id, const QDateTime& createdAt, const QDateTime& now)
{
    header.id = id;
    header.createdAt = createdAt;
    header.updatedAt = now;
    header.deletedAt.reset();
    DocumentLedger::headerInPaise(header);
    return header;
}

// Creation time and version come from the stored row, not from the edited header, which may hold
// older values: stored version 4 becomes 5 whatever the header says. The id is left as it is;
// startEdit has already refused a missing one.
template <typename Side>
typename Side::Model DocumentCubit<Side>::stampEdited(Model header, const Model& stored, const QDateTime& now)
{
    header.updatedAt = now;
    header.createdAt = stored.createdAt;
    header.version = stored.version + 1;
    header.deletedAt.reset();
    DocumentLedger::headerInPaise(header);
    return header;
}

// Makes the stored lines match the prepared ones and returns both the written and the removed
// lines. With A, B and C stored and A, C and D prepared, A, C and D are upserted, B is
// soft-deleted, and the result is A, C, D, then B with its deletion time.
template <typename Side>
std::vector<typename Side::Line> DocumentCubit<Side>::writeLinesOver(const std::vector<Line>& prepared, const QString& documentId,
                                                                     const QDateTime& now) const
{
    std::vector<Line> written;
    std::set<QString> keptIds;
    auto& lines = lineStore();
    for (const auto& line : prepared) {
        lines.upsert(line);
        written.push_back(line);
        keptIds.insert(*line.id);
    }
    // This read follows the upserts, so it may return lines just written; keptIds keeps those from
    // being deleted.
    for (auto old : (lines.*Side::storedLines)(documentId)) {
        if (!old.id || keptIds.count(*old.id))
            continue;
        lines.softDelete(*old.id);
        old.deletedAt = now;
        written.push_back(old);
    }
    return written;
}

// A document type with no kind on this side and a kind with no stored transaction type end in the
// same exception.
template <typename Side>
TransactionTypeModel DocumentCubit<Side>::transactionTypeOf(DocumentType documentType)
{
    const auto kind = DocumentKind::of(Side::side, documentType);
    auto type = kind ? m_stores.transactionTypes->getByModuleType(kind->moduleType()) : std::nullopt;
    if (!type)
        throw document_write::failure(QString::fromLatin1(Side::typeNotFound));
    return std::move(*type);
}

// Checks the session, the id and the stored row in that order and throws at the first that is
// missing. The stored model it returns is what stampEdited needs for the version and creation
// time, and its single time can serve the whole edit.
template <typename Side>
typename DocumentCubit<Side>::EditStart DocumentCubit<Side>::startEdit(const Model& edited, const char* missingIdText)
{
    const auto userId = SessionManager::getUserId();
    if (!userId)
        throw document_write::failure(QStringLiteral("No user ID in session"));
    if (!edited.id || edited.id->isEmpty())
        throw document_write::failure(QString::fromLatin1(missingIdText));
    const QString id = *edited.id;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto stored = m_store->getById(id);
    if (!stored)
        throw document_write::failure(Side::notFound(id));
    return EditStart{*userId, id, now, std::move(*stored)};
}

template <typename Side>
void DocumentCubit<Side>::insertNew(const Model& header, const std::vector<Line>& prepared)
{
    // The header's id was made by this save: a store that can insert without a replace does.
    if constexpr (requires { m_store->insertFresh(header); })
        m_store->insertFresh(header);
    else
        m_store->insert(header);
    lineStore().insertAll(prepared);
}

// Works out transaction type, links and balance before a ledger is saved. A document without a
// ledger skips the type and the check of its links but still gets a balance.
template <typename Side>
typename DocumentCubit<Side>::Money DocumentCubit<Side>::moneyOf(const Model& header, bool ledgered,
                                                                 const std::vector<TransactionPaymentModel>& payments,
                                                                 const OrderedJson& linkedPaymentData)
{
    Money money;
    if (ledgered)
        money.type = transactionTypeOf(header.type);
    money.links = DocumentLedger::parseLinks(linkedPaymentData);
    const DocumentStores& s = m_stores.documents;
    if (ledgered)
        DocumentLedger::checkLinksFit(*s.cheques, header.totalAmountWithTax, payments, money.links);
    // The balance calculateAmounts gives, from the links parsed above instead of parsing them again.
    const double paid = DocumentLedger::paise(DocumentLedger::paidWithLines(*s.cheques, payments)
                                              + DocumentLedger::linkedPaid(*s.payments, *s.cheques, money.links));
    money.balance = DocumentLedger::paise(DocumentLedger::paise(header.totalAmountWithTax) - paid);
    return money;
}

// Needs money that moneyOf made with ledgered true, since money.type is dereferenced without a
// check. The header must already be stamped, or the ledger document gets an empty id.
template <typename Side>
document_write::LedgerSave DocumentCubit<Side>::ledgerSave(const Model& header, const QString& partyId, const Money& money,
                                                           const QString& userId, const std::vector<TransactionPaymentModel>& payments,
                                                           const std::vector<Line>& lines)
{
    document_write::LedgerSave save;
    save.document = document_write::ledgerDocument(Side::sale, header.id.value_or(QString()), header, partyId);
    // The stored party is the same id the ledger document gets, so the save starts out as one
    // whose party has not changed.
    save.storedPartyId = partyId;
    save.balance = money.balance;
    save.transactionTypeId = money.type->id.value_or(QString());
    save.accountDirection = money.type->type;
    save.userId = userId;
    save.payments = payments;
    save.links = money.links;
    save.itemIds = document_write::itemIdsOf(lines);
    save.warehouseId = header.warehouseId;
    return save;
}

// Builds the deleted copies of header and lines and removes the stock movements. The header and
// line rows themselves are not touched yet; softDeleteRows and finishRemoval do that later.
template <typename Side>
typename DocumentCubit<Side>::Removal DocumentCubit<Side>::startRemoval(const Model& stored, DocumentStock& stock,
                                                                       const QDateTime& now) const
{
    Removal r;
    r.deleted = stored;
    r.deleted.deletedAt = now;
    r.deleted.updatedAt = now;
    r.deleted.version = stored.version + 1;
    const QString id = stored.id.value_or(QString());
    r.lines = (lineStore().*Side::storedLines)(id);
    for (auto& l : r.lines)
        l.deletedAt = now;
    // Collected now because removeInto moves the lines away, while finishRemoval still needs the
    // item ids.
    r.itemIds = document_write::itemIdsOf(r.lines);
    r.movements = stock.removeMovements({Side::sale, id, stored.type, stored.companyId, stored.warehouseId}, now);
    return r;
}

// Runs the removal up to, but not including, the header row, and fills parts along the way. The
// member pointer lets each Parts type have its own name for the header. finishRemoval is to follow
// with the Removal returned here.
template <typename Side>
template <typename Parts, typename UndoPicks>
typename DocumentCubit<Side>::Removal DocumentCubit<Side>::removeInto(Parts& parts, Model Parts::*header, const Model& stored,
                                                                     const QString& partyId, const QDateTime& now, DocumentStock& stock,
                                                                     DocumentLedger& ledger, Written& written, UndoPicks undoPicks) const
{
    auto removal = startRemoval(stored, stock, now);
    parts.*header = removal.deleted;
    // Moved, not copied: the caller reads only the header and the item ids of the removal after.
    parts.lines = std::move(removal.lines);
    parts.movements = std::move(removal.movements);
    undoPicks();
    // The ledger goes before softDeleteRows, which soft-deletes the very transaction that
    // removeLedgerOf has to find. A document without one adds no ledger removal to parts.
    if (const auto removed = removeLedgerOf(ledger, stored, partyId, now, written.sends))
        document_write::takeRemoval(parts, *removed);
    softDeleteRows(stored.id.value_or(QString()), now);
    return removal;
}

// Deletes the header row, the last one left after removeInto, with the same time as the rest.
template <typename Side>
template <typename Parts>
void DocumentCubit<Side>::finishRemoval(Parts& parts, const Removal& removal, const Model& stored, const QDateTime& now,
                                        DocumentStock& stock)
{
    m_store->softDelete(stored.id.value_or(QString()), now);
    // For other document types parts.warehouseUpdates stays as it was. The updates are asked for
    // after the movements have been removed, so they can reflect the stock without this document.
    if (stored.type == DocumentType::bill || stored.type == DocumentType::returnNote)
        parts.warehouseUpdates = stock.warehouseItemUpdates(removal.itemIds, stored.warehouseId);
}

// Returns nothing when the document has no ledger transaction. Otherwise the cheques the removal
// touched are staged in sends, to go out after the local writes.
template <typename Side>
std::optional<document_write::LedgerRemoval> DocumentCubit<Side>::removeLedgerOf(DocumentLedger& ledger, const Model& stored,
                                                                                  const QString& partyId, const QDateTime& now,
                                                                                  std::vector<StagedRecord>& sends) const
{
    const auto txn = ((*m_stores.documents.transactions).*Side::ledgerOf)(stored.id.value_or(QString()));
    if (!txn)
        return std::nullopt;
    auto removed = document_write::removeLedger(m_stores.documents, ledger, *txn, stored.type, partyId, now);
    document_write::stageCheques(m_stores, removed.cheques, sends);
    return removed;
}

// Emits no state and catches nothing: the awaiter gets the id or the exception. An exception also
// means that nothing staged is sent, because sending is the last step.
template <typename Side>
QCoro::Task<QString> DocumentCubit<Side>::store(FirstWrites first, std::function<QString(Written&)> write)
{
    auto written = std::make_shared<Written>();
    std::vector<StagedRecord> before;
    QString id;
    // The earlier writes and the document share one transaction, so neither is kept without the
    // other. Without them, write is called with no transaction opened here.
    if (first)
        inOneTransaction([&] {
            before = first();
            id = write(*written);
        });
    else
        id = write(*written);
    // What `first` staged goes before the document's bodies, all after the caller has the id.
    std::vector<StagedRecord> sends = std::move(before);
    sends.insert(sends.end(), std::make_move_iterator(written->sends.begin()), std::make_move_iterator(written->sends.end()));
    document_sync::sendAfterCommit(std::move(sends));
    co_return id;
}

// Emits Loading, then either Success or Failure. The id that write returns is dropped, and after
// an exception the staged sends are discarded with written.
template <typename Side>
QCoro::Task<void> DocumentCubit<Side>::runWrite(QString failLog, std::function<QString(Written&)> write)
{
    emitState(typename Side::States::Loading{});
    auto written = std::make_shared<Written>();
    try {
        write(*written);
    } catch (const DocumentWriteRefused& e) {
        // A refusal is shown to the user but not logged as an error, unlike the exceptions below.
        emitState(typename Side::States::Failure{e.refusal().text()});
        co_return;
    } catch (const std::exception& e) {
        fail(failLog, e);
        co_return;
    }
    co_await finishAndSucceed(written);
}

template <typename Side>
typename DocumentCubit<Side>::Opening DocumentCubit<Side>::openNew(const std::optional<QString>& givenId)
{
    Opening o;
    // An empty given id counts as none and gets a new one.
    o.id = givenId && !givenId->isEmpty() ? *givenId : db::newUuidV4();
    o.now = QDateTime::currentDateTimeUtc();
    const auto userId = SessionManager::getUserId();
    if (!userId)
        throw document_write::failure(QStringLiteral("No user ID in session"));
    o.userId = *userId;
    return o;
}

// Works on copies, so the caller's charges keep their own owner; the order is kept.
template <typename Side>
std::vector<AdditionalChargeModel> DocumentCubit<Side>::chargesFor(const std::vector<AdditionalChargeModel>& charges,
                                                                   const QString& documentId)
{
    std::vector<AdditionalChargeModel> out;
    for (auto c : charges) {
        Side::own(c, documentId);
        out.push_back(c);
    }
    return out;
}

// Movements are derived from the prepared lines, which by then have ids and rounded amounts, so
// prepareLines has to run first.
template <typename Side>
typename DocumentCubit<Side>::Draft DocumentCubit<Side>::draftOf(const Model& header, std::vector<Line> lines, const QDateTime& now,
                                                                 bool ledgered, const std::vector<TransactionPaymentModel>& payments,
                                                                 const OrderedJson& linkedPaymentData, DocumentStock& stock)
{
    Draft d;
    d.lines = prepareLines(std::move(lines), now, header.id.value_or(QString()));
    d.movements = (stock.*Side::movementsOf)(d.lines, now, header);
    d.money = moneyOf(header, ledgered, payments, linkedPaymentData);
    return d;
}

// Returns the document as it was before deletion, or nothing when it was missing or the deletion
// failed. A failure has also emitted a Failure state; a missing document is left to onMissing.
template <typename Side>
QCoro::Task<std::optional<typename Side::Model>> DocumentCubit<Side>::runDelete(QString id, QString failLog, QString doneLog,
                                                                                 std::function<QCoro::Task<void>()> onMissing,
                                                                                 RemoveBody body)
{
    // Copied into the coroutine so it can still be read after the sends, when this holder may be
    // gone.
    auto alive = m_alive;
    auto written = std::make_shared<Written>();
    std::optional<Model> stored;
    try {
        stored = m_store->getById(id);
        if (stored) {
            const QDateTime now = QDateTime::currentDateTimeUtc();
            inOneTransaction([&] {
                DocumentStock stock(m_items, m_stores.documents);
                DocumentLedger ledger(m_stores.documents);
                body(*stored, now, stock, ledger, *written);
            });
            loggerDavuveZaz().info(doneLog);
        }
    } catch (const std::exception& e) {
        fail(failLog, e);
        co_return std::nullopt;
    }
    if (!stored) {
        auto missing = onMissing();
        co_await std::move(missing);
        co_return std::nullopt;
    }
    co_await finishWrite(written);
    // With the holder gone its members must not be touched, so the list reload is skipped; the
    // deletion stands and its result is still returned.
    if (!*alive)
        co_return stored;
    co_await reloadList();
    co_return stored;
}

// Gives a source document a new status and stores it, then brings its ledger entries into line if
// ledgerKind is given. The caller's source is changed in place, so it holds the raised version
// afterwards. It must have an id when ledgerKind is given.
template <typename Side>
void DocumentCubit<Side>::reopenSource(Model& source, DocumentStatus status, std::optional<DocumentType> ledgerKind, DocumentLedger& ledger,
                                       const std::optional<QString>& narration, const QDateTime& now)
{
    source.status = status;
    source.updatedAt = now;
    source.version += 1;
    m_store->upsert(source);
    if (!ledgerKind)
        return;
    if (const auto sourceTxn = ((*m_stores.documents.transactions).*Side::ledgerOf)(*source.id)) {
        const auto kind = DocumentKind::of(Side::side, *ledgerKind);
        // When no type is found for the kind, the direction already on the transaction is used, so
        // the entries are still synced.
        const auto type = kind ? m_stores.transactionTypes->getByModuleType(kind->moduleType()) : std::nullopt;
        ledger.syncAccountEntries(*sourceTxn->id, type ? type->type : sourceTxn->transactionType,
                                  SessionManager::getUserId().value_or(QString()), now, narration);
    }
}

// Covers payments, ledger transaction and lines under one deletion time. The header is left to
// finishRemoval.
template <typename Side>
void DocumentCubit<Side>::softDeleteRows(const QString& id, const QDateTime& now) const
{
    ((*m_stores.documents.payments).*Side::softDeletePayments)(id, now);
    ((*m_stores.documents.transactions).*Side::softDeleteLedger)(id, now);
    (lineStore().*Side::softDeleteLines)(id, now);
}
