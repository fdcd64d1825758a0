/*
 * Creates, edits, converts and deletes sales and quotations, and stages a body of each change to
 * be sent. A write first prepares its header, lines and stock, then stores everything in one
 * transaction while it gathers the pieces of the body in a SaleParts. That struct decides the form
 * of the body: with a transaction it is a full bill, without one a quotation. The staged records
 * collect in Written, with the document itself placed ahead of the sources and cheques that
 * changed along with it.
 */
#include "cubit/sale/sale_cubit.h"

#include "sync/record_sync_payloads.h"
#include "cubit/document/document_cubit_impl.h"
#include "cubit/document/document_cubit_lists.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/party_repository.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"
#include "models/stored_codes.h"
#include "services/documents/document_activity.h"

#include <algorithm>

// Builds the template's members for SaleSide in this file, which includes their definitions from
// document_cubit_impl.h.
template class DocumentCubit<SaleSide>;

using namespace document_write;

namespace {

// Called as the first step inside the writing transaction, so a taken number is refused before
// anything of the sale is stored. An edit passes its own id as excludeId, otherwise a sale that
// keeps its number would clash with itself; a new sale passes none.
void checkNumberFree(SaleRepository& sales, const SaleModel& sale, const std::optional<QString>& excludeId)
{
    // The lambda dereferences orderNo, so it may only run when the sale has a number.
    refuseTakenNumber(sale.orderNo, [&] {
        return sales.isOrderNumberExists(sale.companyId, excludeId, sale.financialYearId, *sale.orderNo, sale.prefixId, sale.type);
    });
}

// The mark-synced step of an accepted sale body.
std::function<void(std::optional<qint64>)> saleAccepted(const DocumentStores& s, QString saleId, std::vector<QString> lineIds,
                                                         std::vector<QString> movementIds, std::optional<QString> txnId,
                                                         std::vector<QString> paymentIds)
{
    // Everything is captured by copy, since the callback runs after the function that staged the
    // record has returned. Only the sale's header takes the accepted version; lines, movements,
    // the transaction and payments are just marked as synced.
    return [=, sales = s.sales, lines = s.saleLines, movements = s.movements, transactions = s.transactions,
            payments = s.payments](std::optional<qint64> version) {
        loggerDavuveZaz().info(QStringLiteral("[Sale] markSynced sale order id: ") + saleId);
        sales->applySyncSuccess(saleId, version);
        for (const auto& id : lineIds)
            lines->markSynced(id);
        for (const auto& id : movementIds)
            movements->markStockTransactionAsSynced(id);
        // A quotation has no transaction, so there is none to mark.
        if (txnId)
            transactions->markSynced(*txnId);
        for (const auto& id : paymentIds)
            payments->markPaymentSynced(id);
    };
}

} // namespace

SaleCubit::SaleCubit(DocumentHolderStores stores, QObject* parent)
    : DocumentCubit<SaleSide>(SaleSide::States::Initial{}, std::move(stores), parent)
{
}

namespace {

// Everything a sale change wrote that its body carries.
struct SaleParts : DocumentBodyParts {
    SaleModel sale;
    std::vector<SaleItemModel> lines;
    // Unset for a quotation. saleBody and stageSale choose the form of the body by this field, so
    // it must be filled before a bill is staged.
    std::optional<TransactionModel> txn;
    std::vector<AdditionalChargeModel> charges;
    // Unset when the change did not touch the picks. For the body, unset and empty come to the
    // same: it gets neither picks nor batches.
    std::optional<std::vector<SaleItemBatchModel>> picks;
    // The picked batches as the change left them, when it knows them (a deletion's undo).
    std::optional<std::vector<BatchModel>> batchesAfter;
};

// The parts of a sale's body where `p` holds them; `batches` takes the picked batches unless the
// parts know them already.
SaleOrderRequest::Parts bodyParts(const DocumentStores& s, const SaleParts& p, std::vector<BatchModel>& batches)
{
    // Needs p.txn to be set, as it is dereferenced below. Batches are looked up only when there
    // are picks and the change did not already say how it left their batches.
    const bool picked = p.picks && !p.picks->empty();
    if (picked && !p.batchesAfter)
        batches = batchesOfPicks(s, *p.picks);
    // The result holds pointers into `p` and `batches`, so both must outlive it. That is why the
    // callers declare `batches` themselves and build the body while it is still in scope.
    return SaleOrderRequest::Parts{.sale = p.sale,
                                   .items = p.lines,
                                   .stockTransactions = p.movements,
                                   .transaction = *p.txn,
                                   .payments = p.payments,
                                   .accountTransactions = p.entries,
                                   .linkedPayments = &p.linked,
                                   .additionalCharges = p.charges,
                                   .updatedParty = p.party ? &*p.party : nullptr,
                                   .warehouseItemUpdates = &p.warehouseUpdates,
                                   .saleItemBatches = picked ? &*p.picks : nullptr,
                                   .batches = !picked ? nullptr : p.batchesAfter ? &*p.batchesAfter : &batches};
}

OrderedJson saleBody(const DocumentStores& s, const SaleParts& p)
{
    // Without a transaction the header and the lines are the whole body; payments, charges and
    // movements are left out.
    if (!p.txn)
        return SaleRepository::buildQuotationPayload(p.lines, p.sale);
    std::vector<BatchModel> batches;
    return SaleOrderRequest::buildPayload(bodyParts(s, p, batches));
}

// Stages the body of a sale or quotation and returns the record that ties the queue row to its
// endpoint and callbacks. Call it after the parts are complete: the body and the lists of ids to
// mark later are both taken from them here, and later changes to the parts do not reach either.
StagedRecord stageSale(const DocumentStores& s, const SaleParts& p)
{
    const QString type = QStringLiteral("sale_order");
    std::vector<BatchModel> batches;
    // A bill is staged in the form SaleOrderRequest::written gives. Here saleBody is reached only
    // without a transaction, so it gives the quotation body.
    const QString row = p.txn ? document_sync::stage(SaleOrderRequest::written(bodyParts(s, p, batches)), type)
                              : document_sync::stage(saleBody(s, p), type);
    std::vector<QString> lineIds, movementIds, paymentIds;
    // A line without an id cannot be marked as synced later, so it is left out of the list; it
    // still stands in the body. The payments below follow the same rule.
    for (const auto& l : p.lines)
        if (l.id)
            lineIds.push_back(*l.id);
    for (const auto& m : p.movements)
        movementIds.push_back(m.id);
    for (const auto& l : p.payments)
        if (l.id)
            paymentIds.push_back(*l.id);
    const QString id = p.sale.id.value_or(QString());
    return {.queueRowId = row,
            .endpoint = QStringLiteral("/sales/sync"),
            .queueType = QStringLiteral("sale_order"),
            .conflictType = QStringLiteral("sale"),
            .recordId = id,
            .onAccepted = saleAccepted(s, id, lineIds, movementIds, p.txn ? p.txn->id : std::nullopt, paymentIds),
            .setConflictState = [id, sales = s.sales](bool on) { sales->setConflictState(id, on); }};
}

// A stored sale as it stands, for re-sending after its status changed.
SaleParts storedParts(const DocumentStores& s, const SaleModel& sale)
{
    // The sale must have an id. The picks are not read, so a body built from these parts carries
    // no picked batches.
    SaleParts p;
    p.sale = sale;
    p.lines = s.saleLines->getBySaleId(*sale.id);
    if (sale.type == DocumentType::quotation)
        return p;
    // The account entries are found by the transaction's id, so without a transaction the parts
    // end with the header and the lines.
    p.txn = s.transactions->getBySaleId(*sale.id);
    if (!p.txn)
        return p;
    p.movements = s.movements->getBySaleId(*sale.id);
    p.payments = s.payments->getBySaleId(*sale.id);
    p.entries = s.accountEntries->getByTransactionId(*p.txn->id);
    p.charges = s.saleCharges->getBySaleId(*sale.id);
    return p;
}

} // namespace

QCoro::Task<void> SaleCubit::createSaleOrder(std::vector<SaleItemModel> lines, OrderedJson linkedPaymentData,
                                             std::vector<TransactionPaymentModel> payments, SaleModel sale,
                                             std::optional<std::vector<AdditionalChargeModel>> additionalCharges,
                                             std::optional<BatchSelections> batchSelections,
                                             std::optional<std::vector<QString>> consolidatedSourceOrderIds)
{
    // The values are given by position and must follow the order of SaleWrite's fields.
    // convertedQuotationId is not given here, so it keeps its default.
    SaleWrite w{std::move(sale), std::move(lines), std::move(payments), std::move(linkedPaymentData), std::move(additionalCharges),
                std::move(batchSelections), std::move(consolidatedSourceOrderIds)};
    // The function refers to `w` in this coroutine's frame. Awaiting the run below keeps the
    // frame, and with it `w`, alive until the write is done.
    const std::function<QString(Written&)> write = [&](Written& written) { return writeNew(w, written); };
    auto running = runWrite(QStringLiteral("[Sale] Error creating sale order/bill: "), write);
    co_await std::move(running);
}

QCoro::Task<void> SaleCubit::updateSale(SaleModel sale, std::vector<SaleItemModel> lines, std::vector<TransactionPaymentModel> payments,
                                        OrderedJson linkedPaymentData, std::vector<AdditionalChargeModel> additionalCharges,
                                        std::optional<BatchSelections> batchSelections)
{
    // The last value is empty because an edit converts no source orders; writeEdited does not look
    // at them.
    SaleWrite w{std::move(sale), std::move(lines), std::move(payments), std::move(linkedPaymentData), std::move(additionalCharges),
                std::move(batchSelections), std::nullopt};
    const std::function<QString(Written&)> write = [&](Written& written) { return writeEdited(w, written); };
    auto running = runWrite(QStringLiteral("[Sale] Error updating sale order: "), write);
    co_await std::move(running);
}

// Stores through store() together with the caller's first writes and gives back the id, where
// createSaleOrder goes through runWrite and returns nothing. Both share writeNew, so a rule for
// new sales belongs there. The parameters are taken by value, so `sale` lives in the coroutine's
// frame while the write refers to it.
QCoro::Task<QString> SaleCubit::saveNewSale(SaleWrite sale, FirstWrites first)
{
    const std::function<QString(Written&)> write = [&](Written& written) { return writeNew(sale, written); };
    auto storing = store(std::move(first), write);
    const QString id = co_await std::move(storing);
    co_return id;
}

// The counterpart of saveNewSale for a stored sale, with writeEdited as the shared write.
QCoro::Task<QString> SaleCubit::saveEditedSale(SaleWrite sale, FirstWrites first)
{
    const std::function<QString(Written&)> write = [&](Written& written) { return writeEdited(sale, written); };
    auto storing = store(std::move(first), write);
    const QString id = co_await std::move(storing);
    co_return id;
}

// Writes a new sale or quotation and returns its id. Header, lines, movements and money are worked
// out before the transaction opens; inside it come the checks, the document, its picks, sources,
// movements and ledger, and last the body made from all of them. The header and the lines are
// moved out of `w` on the way, so a caller must not use them afterwards.
QString SaleCubit::writeNew(SaleWrite& w, Written& written)
{
    refuseWithoutItemLine(w.lines);
    const auto& linkedPaymentData = w.linkedPaymentData;
    const auto& additionalCharges = w.additionalCharges;
    const auto& batchSelections = w.batchSelections;
    const auto& consolidatedSourceOrderIds = w.consolidatedSourceOrderIds;
    // Done before the draft and the ledger, which both read the payments through the reference
    // below and so see the same filtered list.
    w.payments = withoutChequeAccounts(std::move(w.payments));
    const auto& payments = w.payments;
    const auto [saleId, now, userId] = openNew(w.sale.id);
    QDateTime createdAt = now;
    // Keeps a new sale later than every stored one even when the clock stands still or went back.
    // If the newest was created at 10:00:00.500 and it is now 10:00:00.200, this one gets
    // 10:00:00.501. updatedAt is not shifted with it, as `now` is passed on separately.
    if (const auto newest = m_store->getMaxCreatedAt(); newest && *newest >= now)
        createdAt = newest->addMSecs(1);
    const SaleModel header = stampNew(std::move(w.sale), saleId, createdAt, now);
    const bool quotation = header.type == DocumentType::quotation;
    // One stock object serves the draft, the picks, the movements and the ledger of this write, so
    // what one step leaves in it is there for the next.
    DocumentStock stock(m_items, m_stores.documents);
    // The given lines are not read again: the draft takes them over.
    auto draft = draftOf(header, std::move(w.lines), now, !quotation, payments, linkedPaymentData, stock);
    // These are names for the parts of `draft`, not copies. The lines are moved out of it near the
    // end of the transaction, and `prepared` must not be read after that.
    const auto& [prepared, movements, money] = draft;
    inOneTransaction([&] {
        checkNumberFree(*m_store, header, std::nullopt);
        // A caller may bring its own id. If that id is already stored the write stops here, before
        // insertNew could touch the other sale.
        if (m_store->getById(saleId))
            throw failure(QStringLiteral("Sale %1 already exists").arg(saleId));
        insertNew(header, prepared);
        SaleParts parts;
        parts.sale = header;
        // A new bill has no charges but those given: without any there is nothing to read back.
        if (additionalCharges && !additionalCharges->empty()) {
            // Saved first and then read back, so the body carries the charges as they are stored
            // and not as they were given.
            m_stores.documents.saleCharges->saveAllForSale(saleId, chargesFor(*additionalCharges, saleId));
            parts.charges = m_stores.documents.saleCharges->getBySaleId(saleId);
        }
        // A quotation moves no stock and no money. It skips picks, sources, movements and ledger,
        // so parts.txn stays unset and the quotation body is staged.
        if (!quotation) {
            if (batchSelections && !batchSelections->empty()) {
                parts.picks = stock.persistSalePicks(*batchSelections, prepared, now, header, true);
                // The body carries the picked batches as the picks left them.
                parts.batchesAfter = stock.takePickedBatches();
            }
            // Collects each source once. With saleOrderId A and consolidated ids A and B the list
            // is A, B; a repeated id would convert and stage the same order twice.
            std::vector<QString> sources;
            if (header.saleOrderId && !header.saleOrderId->isEmpty())
                sources.push_back(*header.saleOrderId);
            if (consolidatedSourceOrderIds)
                for (const auto& id : *consolidatedSourceOrderIds)
                    if (std::find(sources.begin(), sources.end(), id) == sources.end())
                        sources.push_back(id);
            // A source that is no longer stored is passed over, and the sale is still saved.
            for (const auto& sourceId : sources)
                if (auto source = m_store->getById(sourceId))
                    convertSource(*source, now, written);
            // A quotation made into an order: converted with it, unless it is so already.
            if (w.convertedQuotationId && std::find(sources.begin(), sources.end(), *w.convertedQuotationId) == sources.end())
                if (auto quotation = m_store->getById(*w.convertedQuotationId);
                    quotation && quotation->type == DocumentType::quotation && quotation->status != DocumentStatus::converted)
                    convertSource(*quotation, now, written);
            // The sale's header went in above under its new id: it has no movements stored yet.
            parts.movements = stock.applyMovements({true, saleId, header.type, header.companyId, header.warehouseId, true}, movements, now);
            auto ledger = writeLedger(m_stores.documents, stock, ledgerSave(header, header.customerId, money, userId, payments, prepared),
                                      now);
            // Must come before the body is staged: the transaction the ledger wrote reaches the
            // parts here, and stageSale chooses the bill body by it.
            takeLedger(parts, ledger, linkedPaymentData);
            stageCheques(m_stores, ledger.paid.cheques, written.sends);
        }
        // The prepared lines are not read again: the body takes them over.
        parts.lines = std::move(draft.lines);
        // Put in front although it is staged last, because the body needs the finished parts. With
        // two sources converted, the list reads sale, first source, second source, and the cheques
        // after them.
        written.sends.insert(written.sends.begin(), stageSale(m_stores.documents, parts));
        document_activity::record(*m_stores.documents.database, QStringLiteral("create"), saleId, QStringLiteral("sale"), header.toJson());
        // The advance gets an entry of its own under the transaction's id, besides the sale's
        // entry. An advance of 0 adds none.
        if (parts.txn && header.advanceAmount > 0)
            document_activity::record(*m_stores.documents.database, QStringLiteral("create"), *parts.txn->id, QStringLiteral("advance_payment"),
                                      OrderedJson{{"sale_id", saleId.toStdString()},
                                                  {"amount", header.advanceAmount},
                                                  {"balance", header.balanceAmount}});
        // Runs inside the transaction, after the sale and its body are in place, so the hook's own
        // writes belong to the same save.
        if (m_withinSave)
            m_withinSave(header);
    });
    // Set only once the transaction has gone through; a write that throws leaves the id of the
    // previous save.
    m_lastSavedId = saleId;
    loggerDavuveZaz().info(QStringLiteral("[Sale] Create sale order: ") + saleId);
    return saleId;
}

// Marks the source of a new sale as used up and stages it again. It takes the source by value and
// changes its own copy. It is called inside writeNew's transaction, so the source changes together
// with the sale made from it.
void SaleCubit::convertSource(SaleModel source, const QDateTime& now, Written& written)
{
    const bool quotation = source.type == DocumentType::quotation;
    const SaleModel before = source;
    // A quotation ends as converted, an order as completed. deleteSaleOrder turns this back to
    // accepted and active, so the two places must stay in step.
    source.status = quotation ? DocumentStatus::converted : DocumentStatus::completed;
    source.updatedAt = now;
    if (quotation) {
        // A quotation's status is its own change: the next version, with its activity.
        source.version = before.version + 1;
        m_store->upsert(source);
        document_activity::record(*m_stores.documents.database, QStringLiteral("converted"), *source.id, QStringLiteral("quotation"), source.toJson(), before.toJson());
        loggerDavuveZaz().info(QStringLiteral("[Sale] Quotation ") + *source.id + QStringLiteral(" marked as converted"));
    } else {
        // An order keeps its version and gets no activity entry here; its transaction is dealt
        // with by handleConversation instead.
        m_store->upsert(source);
        m_stores.documents.transactions->handleConversation(std::nullopt, *source.id);
    }
    // The other parts are read after the writes above, so the body shows the order's transaction
    // as the conversion left it.
    written.sends.push_back(stageSale(m_stores.documents, storedParts(m_stores.documents, source)));
}

// Writes an edited sale or quotation over the stored one and returns its id. It follows writeNew,
// but must first take back what the stored version did: old picks are undone, and the ledger is
// given the old transaction and customer. Nothing is moved out of the header or the lines here.
QString SaleCubit::writeEdited(SaleWrite& w, Written& written)
{
    refuseWithoutItemLine(w.lines);
    const SaleModel& sale = w.sale;
    const auto& lines = w.lines;
    const auto& linkedPaymentData = w.linkedPaymentData;
    // Without given charges the list is empty and is still saved below, so the charges of an
    // edited sale are always written, unlike those of a new one.
    const std::vector<AdditionalChargeModel> additionalCharges = w.additionalCharges.value_or(std::vector<AdditionalChargeModel>{});
    const auto& batchSelections = w.batchSelections;
    const auto edit = startEdit(sale, "Sale ID is required for update");
    const QString saleId = edit.documentId;
    const QDateTime now = edit.now;
    // Points to the sale as it was before the edit. `edit` lives to the end of the function, so
    // the old type, customer and values stay readable after the new header is stored.
    const SaleModel* stored = &edit.stored;
    const bool quotation = sale.type == DocumentType::quotation;
    w.payments = withoutChequeAccounts(std::move(w.payments));
    const auto& payments = w.payments;
    const SaleModel header = stampEdited(sale, *stored, now);
    DocumentStock stock(m_items, m_stores.documents);
    const auto draft = draftOf(header, lines, now, !quotation, payments, linkedPaymentData, stock);
    const auto& [prepared, movements, money] = draft;
    // Read before the transaction writes anything, so the ledger gets the bill's transaction as it
    // stood before the edit.
    const auto existingTxn = quotation ? std::nullopt : m_stores.documents.transactions->getBySaleId(saleId);

    inOneTransaction([&] {
        checkNumberFree(*m_store, header, saleId);
        m_store->upsert(header);
        SaleParts parts;
        parts.sale = header;
        // The body takes the lines that writeLinesOver returns, not the prepared ones.
        parts.lines = writeLinesOver(prepared, saleId, now);
        m_stores.documents.saleCharges->saveAllForSale(saleId, chargesFor(additionalCharges, saleId));
        parts.charges = m_stores.documents.saleCharges->getBySaleId(saleId);
        if (!quotation) {
            // Three cases: no selections leave the stored picks alone; an empty selection undoes
            // them and adds none; a filled one undoes them and writes the new picks.
            if (batchSelections) {
                // The old picks go first, so that the new ones are made on batches the old ones no
                // longer hold. They are undone under the type the sale was stored with, which the
                // edit may have changed.
                const auto undone = stock.undoSalePicks(saleId, stored->type);
                // Taken before the new picks are made, so the batches of the undone picks are held
                // apart from those of the new ones.
                const auto undoneBatches = stock.takeUndoneBatches();
                parts.picks = batchSelections->empty() ? std::vector<SaleItemBatchModel>{}
                                                       : stock.persistSalePicks(*batchSelections, prepared, now, header);
                // The body carries the picked batches as the new picks left them, the replaced picks as removed.
                parts.batchesAfter = keepUndoneRows(m_stores.documents, *parts.picks, undone, stock.takePickedBatches(), undoneBatches,
                                                    [](const SaleItemBatchModel& a, const SaleItemBatchModel& b) {
                                                        // Line and batch alone make two picks the same. If
                                                        // an edit changes only the quantity taken from a
                                                        // batch, the new pick stands for the old one.
                                                        return a.saleItemId == b.saleItemId && a.batchId == b.batchId;
                                                    });
            }
            // writeNew passes one more flag to say that no movements are stored yet. It is left
            // out here, since the sale may already have some.
            parts.movements = stock.applyMovements({true, saleId, header.type, header.companyId, header.warehouseId}, movements, now);
            auto save = ledgerSave(header, header.customerId, money, edit.userId, payments, prepared);
            // These three tell the ledger that it is changing a bill and not adding one. If the
            // edit moves the bill from customer A to customer B, storedPartyId is A and the
            // header's customer is B.
            save.created = false;
            save.existingTxn = existingTxn;
            save.storedPartyId = stored->customerId;
            auto ledger = writeLedger(m_stores.documents, stock, save, now);
            takeLedger(parts, ledger, linkedPaymentData);
            stageCheques(m_stores, ledger.paid.cheques, written.sends);
        }
        // Changes created_at in the store only, so the sale is read again; otherwise the body
        // would carry the header from before the bump. If nothing is found, the parts keep that
        // header.
        m_store->bumpCreatedAt(saleId);
        if (auto bumped = m_store->getById(saleId))
            parts.sale = *bumped;
        written.sends.insert(written.sends.begin(), stageSale(m_stores.documents, parts));
        // Here an edited quotation leaves no activity entry; its changes of status are recorded by
        // updateQuotationStatus and convertSource.
        if (!quotation)
            document_activity::record(*m_stores.documents.database, QStringLiteral("update"), saleId, QStringLiteral("sale"), header.toJson(), stored->toJson());
    });
    m_lastSavedId = saleId;
    loggerDavuveZaz().info(QStringLiteral("[Sale] Updated sale order: ") + saleId);
    return saleId;
}

// Sets a quotation's status and stages the quotation again. It does not go through runWrite, so it
// logs a failure itself and throws it on to the caller. An unknown id only leaves a warning:
// nothing is written or sent.
QCoro::Task<void> SaleCubit::updateQuotationStatus(QString id, DocumentStatus status)
{
    auto written = std::make_shared<Written>();
    try {
        const auto stored = m_store->getById(id);
        if (!stored) {
            loggerDavuveZaz().warning(QStringLiteral("[Sale] updateQuotationStatus: sale ") + id + QStringLiteral(" not found"));
            co_return;
        }
        SaleModel changed = *stored;
        changed.status = status;
        changed.updatedAt = QDateTime::currentDateTimeUtc();
        // A change of status counts as a version of its own, as it does in convertSource.
        changed.version = stored->version + 1;
        // The activity is named after the new status; a status other than these four is recorded
        // as a plain update.
        const QString action = status == DocumentStatus::sent ? QStringLiteral("sent")
                             : status == DocumentStatus::accepted ? QStringLiteral("accepted")
                             : status == DocumentStatus::rejected ? QStringLiteral("rejected")
                             : status == DocumentStatus::converted ? QStringLiteral("converted")
                                           : QStringLiteral("update");
        m_stores.documents.database->transaction([&] {
            m_store->upsert(changed);
            // No transaction is set in the parts, so stageSale builds the quotation body from the
            // header and the lines.
            SaleParts parts;
            parts.sale = changed;
            parts.lines = m_stores.documents.saleLines->getBySaleId(id);
            written->sends.push_back(stageSale(m_stores.documents, parts));
            document_activity::record(*m_stores.documents.database, action, id, QStringLiteral("quotation"), changed.toJson(), stored->toJson());
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Sale] updateQuotationStatus error: ") + QString::fromUtf8(e.what()));
        throw;
    }
    // Stands after the try block, so an error while finishing is not logged as a failed change of
    // status, and is reached only when the change is stored.
    co_await finishWrite(written);
}

// Removes a sale or quotation, reopens the document it was made from and stages the deletion. The
// row leaves the shown list first; the stored removal then runs through runDelete, which gets the
// body below for what is special to sales, and whose result is returned.
QCoro::Task<std::optional<SaleModel>> SaleCubit::deleteSaleOrder(QString id)
{
    // Works on a copy, because `list` points into the current state. In a state other than a
    // loaded list there is nothing to adjust.
    if (const auto* list = std::get_if<SaleListLoaded>(&state())) {
        SaleListLoaded next = *list;
        next.rows.erase(std::remove_if(next.rows.begin(), next.rows.end(), [&](const SaleOrderListItem& r) { return r.sale.id == id; }),
                        next.rows.end());
        // Counts the sale even when it is not among the loaded rows: with 50 of 120 loaded,
        // deleting one of the others leaves 50 rows and a total of 119. The total does not fall
        // below 0.
        next.totalCount = std::max<qint64>(0, next.totalCount - 1);
        emitState(next);
    }
    // The sale was already gone from the store, so the list is reloaded to match what is stored.
    const auto onMissing = [this]() -> QCoro::Task<void> {
        loggerDavuveZaz().warning(QStringLiteral("[Sale][deleteSaleOrder] Sale already deleted, reloading list"));
        co_await reloadList();
    };
    const RemoveBody body = [&](const SaleModel& stored, const QDateTime& now, DocumentStock& stock, DocumentLedger& ledger,
                                Written& written) {
        SaleParts parts;
        // The body carries the removed picks and their batches as they stand after.
        const auto undoPicks = [&] {
            // Filled only if removeInto calls this function. The batches are taken right after the
            // undo, so the body shows them as it left them.
            parts.picks = stock.undoSalePicks(id, stored.type);
            parts.batchesAfter = stock.takeUndoneBatches();
        };
        const auto removal = removeInto(parts, &SaleParts::sale, stored, stored.customerId, now, stock, ledger, written, undoPicks);
        const auto& charges = m_stores.documents.saleCharges;
        // Read before they are soft-deleted, because the body still has to name every charge that
        // goes.
        parts.charges = charges->getBySaleId(id);
        charges->softDeleteAll(parts.charges);
        finishRemoval(parts, removal, stored, now, stock);

        // The converted source gets back what the conversion took from it.
        if (stored.saleOrderId && !stored.saleOrderId->isEmpty())
            if (auto source = m_store->getById(*stored.saleOrderId)) {
                const bool quotation = source->type == DocumentType::quotation;
                // The reverse of convertSource: a quotation becomes accepted again and an order
                // active. The source's type is passed for an order only.
                reopenSource(*source, quotation ? DocumentStatus::accepted : DocumentStatus::active, quotation ? std::nullopt : std::optional(source->type), ledger,
                             std::nullopt, now);
                written.sends.push_back(stageSale(m_stores.documents, storedParts(m_stores.documents, *source)));
            }

        const QString type = QStringLiteral("sale_order_delete");
        QString row;
        // parts.txn decides the form again. A bill's deletion carries the full sale body; without
        // a transaction a short body is put together by hand.
        if (parts.txn) {
            // A bill's body, written straight as text: its header's deleted_at is `now` already.
            std::vector<BatchModel> batches;
            row = document_sync::stage(SaleOrderRequest::written(bodyParts(m_stores.documents, parts, batches)), type);
        } else {
            OrderedJson body = bareDeleteBody(id, stored.orderNo, "customer_id", stored.customerId, stored.warehouseId, stored.type,
                                              bareItems(parts.lines));
            OrderedJson charges = OrderedJson::array();
            for (const auto& c : parts.charges) {
                OrderedJson j = c.toJson();
                // A charge may have been stored without its sale's id; it is filled in so that
                // each charge in the body names the sale it belongs to.
                if (j.value("sale_id", OrderedJson()).is_null())
                    j["sale_id"] = id.toStdString();
                charges.push_back(j);
            }
            body["additional_charges"] = charges;
            // Written in UTC with milliseconds, so the time ends like 10:15:30.250Z whatever the
            // zone of this machine.
            body["deleted_at"] = now.toUTC().toString(Qt::ISODateWithMs).toStdString();
            row = document_sync::stage(std::move(body), type);
        }
        // The deletion goes to the front, ahead of the reopened source that was added above.
        written.sends.insert(written.sends.begin(),
                             StagedRecord{.queueRowId = row,
                                          .endpoint = QStringLiteral("/sales/sync-delete"),
                                          .queueType = QStringLiteral("sale_order_delete"),
                                          .recordId = id,
                                          .onAccepted = [id, sales = m_stores.documents.sales](std::optional<qint64> version) {
                                              loggerDavuveZaz().info(QStringLiteral("[Sale] markSynced sale order delete id: ") + id);
                                              // The deletion is a version of its own: held here as the server holds it.
                                              sales->applySyncSuccess(id, version);
                                          }});
        document_activity::record(*m_stores.documents.database, QStringLiteral("delete"), id, QStringLiteral("sale"), removal.deleted.toJson(), stored.toJson());
    };
    const QString failLog = QStringLiteral("[Sale] Failed to delete sale order: ");
    const QString doneLog = QStringLiteral("[Sale][deleteSaleOrder] Sale order deleted successfully");
    // The functions above refer to `id` and to other locals of this coroutine; awaiting the
    // removal here keeps them alive until it ends.
    auto removal = runDelete(id, failLog, doneLog, onMissing, body);
    co_return co_await std::move(removal);
}
