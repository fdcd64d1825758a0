/*
 * Stores, edits and deletes purchase documents, with the writes of one change grouped in a single
 * transaction. The public coroutines pack their arguments into a PurchaseWrite and pass writeNew
 * or writeEdited to the shared base, which runs it and either publishes the outcome or hands back
 * the id. Both writers draft lines, movements and money first, then write header, batch rows,
 * stock, ledger and charges in that order, collecting the results in PurchaseParts. The sync body
 * is built from those parts last, so it describes what was written. Deletion undoes the same
 * pieces through callbacks given to runDelete.
 */
#include "cubit/purchase/purchase_cubit.h"

#include "sync/record_sync_payloads.h"
#include "cubit/document/document_cubit_impl.h"
#include "cubit/document/document_cubit_lists.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/batch_repository.h"
#include "repositories/prefix_settings_repository.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/transaction_type_repository.h"
#include "models/stored_codes.h"
#include "services/documents/document_activity.h"

#include <map>
#include <optional>
#include <set>

// Generates the shared holder's member code for the purchase side here. The template bodies must
// be visible at this point, so the document_cubit headers have to be included above it.
template class DocumentCubit<PurchaseSide>;

using namespace document_write;

namespace {

// Purchase orders are numbered from our own series; bills and returns carry the supplier's
// number, which another supplier may use too.
void checkNumberFree(PurchaseRepository& purchases, const PurchaseModel& p, const std::optional<QString>& excludeId)
{
    if (p.type != DocumentType::order)
        return;
    // The lookup gets company, financial year and prefix along with the number. It dereferences
    // orderNo, so it may run only when a number is present. excludeId is empty for a new order and
    // the order's own id for an edit, which keeps an order from colliding with itself.
    refuseTakenNumber(p.orderNo, [&] {
        return purchases.isOrderNumberExists(p.companyId, excludeId, p.financialYearId, *p.orderNo, p.prefixId);
    });
}

QString narrationOf(PrefixSettingsRepository& prefixes, const PurchaseModel& p)
{
    // The number is formatted through a prefix lookup. A return whose formatted number is PR-5
    // gives "Purchase Return Payment - PR-5"; orders and bills share the other wording.
    const QString number = p.formattedPoNumber([&](const QString& id) { return prefixes.getPrefixSettingsById(id); });
    return (p.type == DocumentType::returnNote ? QStringLiteral("Purchase Return Payment - ") : QStringLiteral("Purchase Payment - ")) + number;
}

// A bill may bring the details of a batch that exists already (edited in the batch dialog, or
// a stored bill saved again): number, dates, prices and notes are rewritten by id, the stock of
// the batch stays. Runs inside the save's transaction; a failure fails the save. The batches are
// read in one go; a batch named again after it was rewritten is read again, as it now stands.
// Gives the ids of the live batches it found (a bill's rows need them next), none for another
// document.
std::optional<std::set<QString>> storeBatchDetails(const DocumentStores& s, const BatchSelections& selections, const PurchaseModel& header,
                                                   const QDateTime& now)
{
    // No set and an empty set mean different things to the caller: no set becomes a null pointer
    // for persistPurchaseRows, while an empty set says that this bill names no stored batch.
    if (header.type != DocumentType::bill)
        return std::nullopt;
    const auto& batches = s.batches;
    // Selections with a blank batch number are not looked up, so they are missing from the
    // returned set as well. An id may occur twice here when two lines name the same batch.
    std::vector<QString> ids;
    for (const auto& [lineId, list] : selections)
        for (const auto& b : list)
            if (!b.batchNumber.trimmed().isEmpty())
                ids.push_back(b.id);
    std::map<QString, BatchModel> held;
    for (auto& b : batches->getByIds(ids))
        held.emplace(b.id, std::move(b));
    std::set<QString> rewritten;
    for (const auto& [lineId, list] : selections)
        for (const auto& b : list) {
            if (b.batchNumber.trimmed().isEmpty())
                continue;
            std::optional<BatchModel> stored;
            // The copy in `held` is out of date once its batch was rewritten. Say a batch has mrp
            // 10, the first line sets 12 and the second says 10: against the old copy the second
            // looks unchanged and 12 would stay, while the fresh read sees 12 and writes 10. The
            // last selection wins.
            if (rewritten.count(b.id))
                stored = batches->getById(b.id);
            else if (const auto it = held.find(b.id); it != held.end())
                stored = it->second;
            // A batch that is not stored yet has no details to rewrite; persisting the rows deals
            // with it afterwards.
            if (!stored)
                continue;
            // Starting from the stored row keeps every field not assigned below, the stock among
            // them. Building the row from the selection would overwrite those.
            BatchModel next = *stored;
            next.batchNumber = b.batchNumber;
            next.manufacturingDate = b.manufacturingDate;
            next.expiryDate = b.expiryDate;
            next.mrp = b.mrp;
            next.costPrice = b.costPrice;
            next.sellingPrice = b.sellingPrice;
            next.notes = b.notes;
            // Unchanged details cause no write, so saving a bill again leaves the batch's sync
            // flag and update time alone.
            if (next.batchNumber == stored->batchNumber && next.manufacturingDate == stored->manufacturingDate
                && next.expiryDate == stored->expiryDate && next.mrp == stored->mrp && next.costPrice == stored->costPrice
                && next.sellingPrice == stored->sellingPrice && next.notes == stored->notes)
                continue;
            next.isSynced = false;
            next.updatedAt = now;
            batches->upsert(next);
            rewritten.insert(b.id);
        }
    // Holds each batch that was found, rewritten or not. The map iterates in key order, so
    // inserting with the end as hint needs no search.
    std::set<QString> live;
    for (const auto& [id, batch] : held)
        live.insert(live.end(), id);
    return live;
}

// Everything a purchase change wrote that its body carries.
struct PurchaseParts : DocumentBodyParts {
    PurchaseModel purchase;
    std::vector<PurchaseItemModel> lines;
    // Its id also steers deletion: with an id the full body is sent, without one the bare body.
    TransactionModel txn;
    // Filled by a new save when linking earlier payments wrote transactions; otherwise it stays
    // empty and the body gets a null pointer.
    std::optional<TransactionModel> paymentTransaction;
    // Empty means the body gets a null pointer for charges, as for a new purchase without any. An
    // edit sets it in any case, possibly to an empty list.
    std::optional<std::vector<AdditionalChargeModel>> charges;
    std::vector<PurchaseItemBatchModel> rows;
    // The batches of the rows as the change left them, when it knows them (a deletion's undo).
    std::optional<std::vector<BatchModel>> batchesAfter;
};

// The parts of a purchase's body where `p` holds them; `batches` takes the batches of its rows.
PurchaseOrderRequest::Parts bodyParts(const DocumentStores& s, const PurchaseParts& p, std::vector<BatchModel>& batches)
{
    // Batches are looked up here only when there are rows and the change did not already record
    // how it left them. Without rows both batch fields of the body are null.
    const bool rows = !p.rows.empty();
    if (rows && !p.batchesAfter)
        batches = batchesOfPicks(s, p.rows);
    // The result points into `p` and `batches`, so both must outlive it. That is why the caller
    // supplies the batch vector instead of this function holding a local one.
    return PurchaseOrderRequest::Parts{.purchase = p.purchase,
                                       .items = p.lines,
                                       .stockTransactions = p.movements,
                                       .transaction = p.txn,
                                       .paymentTransaction = p.paymentTransaction ? &*p.paymentTransaction : nullptr,
                                       .payments = p.payments,
                                       .accountTransactions = p.entries,
                                       .linkedPayments = &p.linked,
                                       .updatedParty = p.party ? &*p.party : nullptr,
                                       .warehouseItemUpdates = &p.warehouseUpdates,
                                       .additionalCharges = p.charges ? &*p.charges : nullptr,
                                       .batches = !rows ? nullptr : p.batchesAfter ? &*p.batchesAfter : &batches,
                                       .purchaseItemBatches = rows ? &p.rows : nullptr};
}

// Queues the body and returns the record that tells the sender where it goes and what to do with
// the answer. Call it inside the transaction, after the parts are complete, so the queue row
// stands or falls with the data it describes.
StagedRecord stagePurchase(const DocumentStores& s, const PurchaseParts& p, const QString& type, const QString& endpoint)
{
    std::vector<BatchModel> batches;
    const QString row = document_sync::stage(PurchaseOrderRequest::written(bodyParts(s, p, batches)), type);
    const QString id = p.purchase.id.value_or(QString());
    // The ids are copied out because the callback below outlives `p`, which is a local of the
    // save's transaction. Payments without an id are left out, as there is nothing to mark them
    // by.
    std::vector<QString> movementIds, paymentIds;
    for (const auto& m : p.movements)
        movementIds.push_back(m.id);
    for (const auto& l : p.payments)
        if (l.id)
            paymentIds.push_back(*l.id);
    const std::optional<QString> txnId = p.txn.id;
    // The queue type decides: "purchase_order" gives false and conflict type "purchase"; a type
    // ending in "_delete" gives true and an empty conflict type.
    const bool deletion = type.endsWith(QLatin1String("_delete"));
    return {.queueRowId = row,
            .endpoint = endpoint,
            .queueType = type,
            .conflictType = deletion ? QString() : QStringLiteral("purchase"),
            .recordId = id,
            .onAccepted =
                [=, purchases = s.purchases, movements = s.movements, transactions = s.transactions,
                 payments = s.payments](std::optional<qint64> version) {
                    if (deletion) {
                        // The deletion is a version of its own: held here as the server holds it.
                        purchases->applySyncSuccess(id, version);
                        return;
                    }
                    loggerDavuveZaz().info(QStringLiteral("[Purchase] markSynced purchase order id: ") + id);
                    purchases->applySyncSuccess(id, version);
                    // Marks the movements carried by this body and no others, so movements written
                    // by a later save keep their own sync state.
                    for (const auto& m : movementIds)
                        movements->markStockTransactionAsSynced(m);
                    if (txnId)
                        transactions->markSynced(*txnId);
                    for (const auto& l : paymentIds)
                        payments->markPaymentSynced(l);
                },
            .setConflictState =
                [id, deletion, purchases = s.purchases](bool on) {
                    // A deletion ignores conflict reports, in line with its empty conflict type.
                    if (!deletion)
                        purchases->setConflictState(id, on);
                }};
}

} // namespace

PurchaseCubit::PurchaseCubit(DocumentHolderStores stores, QObject* parent)
    : DocumentCubit<PurchaseSide>(PurchaseSide::States::Initial{}, std::move(stores), parent)
{
}

QCoro::Task<void> PurchaseCubit::createPurchaseOrder(std::vector<AdditionalChargeModel> additionalCharges, BatchSelections batchSelections,
                                                     std::vector<PurchaseItemModel> lines, OrderedJson linkedPaymentData,
                                                     std::vector<TransactionPaymentModel> payments, PurchaseModel purchase)
{
    // The braces follow the member order of PurchaseWrite, not the parameter order, which begins
    // with the charges here and with the purchase in updatePurchaseOrder.
    PurchaseWrite w{std::move(purchase), std::move(lines), std::move(payments), std::move(linkedPaymentData), std::move(additionalCharges),
                    std::move(batchSelections)};
    // The lambda refers to `w` by reference. Both are locals of the coroutine, so they stay alive
    // until the awaited write has ended.
    const std::function<QString(Written&)> write = [&](Written& written) { return writeNew(w, written); };
    auto running = runWrite(QStringLiteral("[Purchase] Failed to create purchase order: "), write);
    co_await std::move(running);
}

QCoro::Task<void> PurchaseCubit::updatePurchaseOrder(PurchaseModel purchase, std::vector<PurchaseItemModel> lines,
                                                     std::vector<TransactionPaymentModel> payments, OrderedJson linkedPaymentData,
                                                     std::vector<AdditionalChargeModel> additionalCharges, BatchSelections batchSelections)
{
    PurchaseWrite w{std::move(purchase), std::move(lines), std::move(payments), std::move(linkedPaymentData), std::move(additionalCharges),
                    std::move(batchSelections)};
    const std::function<QString(Written&)> write = [&](Written& written) { return writeEdited(w, written); };
    auto running = runWrite(QStringLiteral("[Purchase] Failed to update purchase order: "), write);
    co_await std::move(running);
}

QCoro::Task<QString> PurchaseCubit::saveNewPurchase(PurchaseWrite purchase, FirstWrites first)
{
    // `purchase` is taken by value and lives in the coroutine frame, which keeps this reference
    // valid across the await. The writer changes it, so the caller's object must not be shared.
    const std::function<QString(Written&)> write = [&](Written& written) { return writeNew(purchase, written); };
    auto storing = store(std::move(first), write);
    const QString id = co_await std::move(storing);
    co_return id;
}

QCoro::Task<QString> PurchaseCubit::saveEditedPurchase(PurchaseWrite purchase, FirstWrites first)
{
    // Differs from saveNewPurchase in the writer alone: the purchase must carry the id of a stored
    // document, which writeEdited looks up.
    const std::function<QString(Written&)> write = [&](Written& written) { return writeEdited(purchase, written); };
    auto storing = store(std::move(first), write);
    const QString id = co_await std::move(storing);
    co_return id;
}

QString PurchaseCubit::writeNew(PurchaseWrite& w, Written& written)
{
    // Comes before the id, the stock helper and the transaction, so a purchase without an item
    // line is refused with nothing written.
    refuseWithoutItemLine(w.lines);
    const auto& linkedPaymentData = w.linkedPaymentData;
    const auto& additionalCharges = w.additionalCharges;
    const auto& batchSelections = w.batchSelections;
    // The filtered list goes back into `w` first; the reference below and all later steps then see
    // the same payments.
    w.payments = withoutChequeAccounts(std::move(w.payments));
    const auto& payments = w.payments;
    const auto [purchaseId, now, userId] = openNew(w.purchase.id);
    // Takes over w.purchase, whose id was read just above. From here on the code must use
    // `header`, since the source has been moved from.
    const PurchaseModel header = stampNew(std::move(w.purchase), purchaseId, now, now);
    // One helper serves the whole save: persisting the rows gathers the picked batches that
    // takePickedBatches hands out later, and the ledger works on the same object.
    DocumentStock stock(m_items, m_stores.documents);
    // The given lines are not read again: the draft takes them over.
    const auto draft = draftOf(header, std::move(w.lines), now, true, payments, linkedPaymentData, stock);
    // These names refer into `draft`, which has to stay alive through the transaction.
    const auto& [prepared, movements, money] = draft;

    inOneTransaction([&] {
        // Checked in the same transaction as the insert, before anything of the document is
        // written. A new document has no stored row to leave out.
        checkNumberFree(*m_store, header, std::nullopt);
        insertNew(header, prepared);
        PurchaseParts parts;
        parts.purchase = header;
        parts.lines = prepared;
        // Must precede persistPurchaseRows, which receives the ids found here and works on batches
        // whose details are already current.
        const auto liveBatches = storeBatchDetails(m_stores.documents, batchSelections, header, now);
        // The purchase's header went in above under its new id: none of its rows or movements is
        // stored yet.
        parts.rows = stock.persistPurchaseRows(batchSelections, prepared, now, header, liveBatches ? &*liveBatches : nullptr, true);
        // The body carries the batches as the rows left them, when the rows know them.
        parts.batchesAfter = stock.takePickedBatches();
        // A purchase made from an order completes that order. A source that is no longer found is
        // skipped without failing the save. deletePurchaseOrder sets the order active again.
        if (header.purchaseOrderId && !header.purchaseOrderId->isEmpty())
            if (auto source = m_store->getById(*header.purchaseOrderId)) {
                source->status = DocumentStatus::completed;
                source->updatedAt = now;
                m_store->upsert(*source);
                m_stores.documents.transactions->handleConversation(*header.purchaseOrderId, std::nullopt);
            }
        parts.movements = stock.applyMovements({false, purchaseId, header.type, header.companyId, header.warehouseId, true}, movements, now);
        auto save = ledgerSave(header, header.vendorId, money, userId, payments, prepared);
        // The narration has to be set before writeLedger, which takes the finished save
        // description.
        save.narration = narrationOf(*m_stores.prefixes, header);
        auto ledger = writeLedger(m_stores.documents, stock, save, now);
        // A new purchase has no charges but those given: without any there is nothing to read back.
        if (!additionalCharges.empty()) {
            m_stores.documents.purchaseCharges->saveAllForPurchase(purchaseId, chargesFor(additionalCharges, purchaseId));
            parts.charges = m_stores.documents.purchaseCharges->getByPurchaseId(purchaseId);
        }
        takeLedger(parts, ledger, linkedPaymentData);
        // The body has room for one payment transaction, so the last one goes in: of three linked
        // transactions, the third. The check is needed because back() on an empty vector is
        // undefined.
        if (!ledger.linked.linkedTransactions.empty())
            parts.paymentTransaction = ledger.linked.linkedTransactions.back();
        // Staged once the parts are filled, as the body is a snapshot of them. The purchase is
        // placed ahead of the cheques in the list of sends.
        written.sends.push_back(
            stagePurchase(m_stores.documents, parts, QStringLiteral("purchase_order"), QStringLiteral("/purchases/sync")));
        stageCheques(m_stores, ledger.paid.cheques, written.sends);
        document_activity::record(*m_stores.documents.database, QStringLiteral("create"), purchaseId, QStringLiteral("purchase"), header.toJson());
    });
    // Not reached when the transaction throws, so the last saved id then still names the previous
    // purchase.
    m_lastSavedId = purchaseId;
    loggerDavuveZaz().info(QStringLiteral("[Purchase] created ") + purchaseId);
    return purchaseId;
}

QString PurchaseCubit::writeEdited(PurchaseWrite& w, Written& written)
{
    refuseWithoutItemLine(w.lines);
    const PurchaseModel& purchase = w.purchase;
    const auto& lines = w.lines;
    const auto& linkedPaymentData = w.linkedPaymentData;
    const auto& additionalCharges = w.additionalCharges;
    const auto& batchSelections = w.batchSelections;
    const auto edit = startEdit(purchase, "Purchase ID is required for update");
    const QString purchaseId = edit.documentId;
    const QDateTime now = edit.now;
    // Points into `edit`, which must therefore outlive every use below.
    const PurchaseModel* stored = &edit.stored;
    w.payments = withoutChequeAccounts(std::move(w.payments));
    const auto& payments = w.payments;
    const PurchaseModel header = stampEdited(purchase, *stored, now);
    DocumentStock stock(m_items, m_stores.documents);
    const auto draft = draftOf(header, lines, now, true, payments, linkedPaymentData, stock);
    const auto& [prepared, movements, money] = draft;
    // Handed to the ledger further down, so that the edit works on the transaction this purchase
    // already has.
    const auto existingTxn = m_stores.documents.transactions->getByPurchaseId(purchaseId);

    inOneTransaction([&] {
        // The purchase's own id is excluded; otherwise saving an order with its number unchanged
        // would be refused as taken.
        checkNumberFree(*m_store, header, purchaseId);
        m_store->upsert(header);
        PurchaseParts parts;
        parts.purchase = header;
        parts.lines = writeLinesOver(prepared, purchaseId, now);
        // Undone with the stored type, since the old quantities were booked under it, and before
        // the new rows go in. A bill line changed from 10 to 12 received takes 10 off the batch
        // and then adds 12, a net of 2.
        const auto undone = stock.undoPurchaseRows(purchaseId, stored->type);
        // Kept aside so that keepUndoneRows can merge the replaced rows and their batches with the
        // new ones, matching rows by id.
        const auto undoneBatches = stock.takeUndoneBatches();
        const auto liveBatches = storeBatchDetails(m_stores.documents, batchSelections, header, now);
        parts.rows = stock.persistPurchaseRows(batchSelections, prepared, now, header, liveBatches ? &*liveBatches : nullptr);
        // The body carries the batches as the rows left them, the replaced rows as removed.
        parts.batchesAfter = keepUndoneRows(m_stores.documents, parts.rows, undone, stock.takePickedBatches(), undoneBatches,
                                            [](const PurchaseItemBatchModel& a, const PurchaseItemBatchModel& b) { return a.id == b.id; });
        parts.movements = stock.applyMovements({false, purchaseId, header.type, header.companyId, header.warehouseId}, movements, now);
        auto save = ledgerSave(header, header.vendorId, money, edit.userId, payments, prepared);
        save.narration = narrationOf(*m_stores.prefixes, header);
        save.created = false;
        save.existingTxn = existingTxn;
        // The vendor may have changed in the edit. The ledger gets the old one here and the new
        // one through header.vendorId, so it can tell the two apart.
        save.storedPartyId = stored->vendorId;
        auto ledger = writeLedger(m_stores.documents, stock, save, now);
        // Called for an empty list too, unlike in writeNew, because the stored purchase may have
        // charges that the edit dropped.
        m_stores.documents.purchaseCharges->saveAllForPurchase(purchaseId, chargesFor(additionalCharges, purchaseId));
        parts.charges = m_stores.documents.purchaseCharges->getByPurchaseId(purchaseId);
        takeLedger(parts, ledger, linkedPaymentData);
        written.sends.push_back(
            stagePurchase(m_stores.documents, parts, QStringLiteral("purchase_order"), QStringLiteral("/purchases/sync")));
        stageCheques(m_stores, ledger.paid.cheques, written.sends);
        // Passes the new header first and the stored one second, so the entry covers both sides of
        // the change.
        document_activity::record(*m_stores.documents.database, QStringLiteral("update"), purchaseId, QStringLiteral("purchase"), header.toJson(), stored->toJson());
    });
    m_lastSavedId = purchaseId;
    return purchaseId;
}

QCoro::Task<std::optional<PurchaseModel>> PurchaseCubit::deletePurchaseOrder(QString id)
{
    const auto onMissing = [this]() -> QCoro::Task<void> {
        loggerDavuveZaz().error(QStringLiteral("[Purchase][deletePurchaseOrder] Purchase order not found"));
        emitState(PurchaseFailure{QStringLiteral("Purchase order not found")});
        co_return;
    };
    // The body refers to `id` and the members by reference; the coroutine awaits runDelete to its
    // end, which keeps them alive.
    const RemoveBody body = [&](const PurchaseModel& stored, const QDateTime& now, DocumentStock& stock, DocumentLedger& ledger,
                                Written& written) {
        PurchaseParts parts;
        // The body carries the removed batch rows and their batches as they stand after.
        const auto undoRows = [&] {
            parts.rows = stock.undoPurchaseRows(id, stored.type);
            parts.batchesAfter = stock.takeUndoneBatches();
        };
        // removeInto fills the parts, with the member pointer naming where the header goes. The
        // batch undo is passed as a callback because removeInto decides when it runs.
        const auto removal = removeInto(parts, &PurchaseParts::purchase, stored, stored.vendorId, now, stock, ledger, written, undoRows);
        // An empty list clears the charges, the same call an edit uses to replace them.
        m_stores.documents.purchaseCharges->saveAllForPurchase(id, {});
        finishRemoval(parts, removal, stored, now, stock);
        // The reverse of the completion in writeNew. The narration is built from the source order,
        // not from the document being deleted.
        if (stored.purchaseOrderId && !stored.purchaseOrderId->isEmpty())
            if (auto source = m_store->getById(*stored.purchaseOrderId))
                reopenSource(*source, DocumentStatus::active, DocumentType::order, ledger, narrationOf(*m_stores.prefixes, *source), now);
        const QString type = QStringLiteral("purchase_order_delete");
        QString row;
        if (parts.txn.id) {
            // A bill's body, written straight as text: its header's deleted_at is `now` already.
            std::vector<BatchModel> batches;
            row = document_sync::stage(PurchaseOrderRequest::written(bodyParts(m_stores.documents, parts, batches)), type);
        } else {
            OrderedJson body =
                bareDeleteBody(id, stored.orderNo, "vendor_id", stored.vendorId, stored.warehouseId, stored.type, bareItems(parts.lines));
            // The bare body gets its deletion time here, as UTC text with milliseconds: 14:30 at
            // UTC+05:30 ends in T09:00:00.000Z.
            body["deleted_at"] = now.toUTC().toString(Qt::ISODateWithMs).toStdString();
            row = document_sync::stage(std::move(body), type);
        }
        // Put at the front, so the deletion goes ahead of whatever the removal steps have already
        // added to the sends.
        written.sends.insert(written.sends.begin(), StagedRecord{.queueRowId = row,
                                                                 .endpoint = QStringLiteral("/purchases/sync-delete"),
                                                                 .queueType = QStringLiteral("purchase_order_delete"),
                                                                 .recordId = id});
        document_activity::record(*m_stores.documents.database, QStringLiteral("delete"), id, QStringLiteral("purchase"), removal.deleted.toJson(), stored.toJson());
    };
    const QString failLog = QStringLiteral("[Purchase] Failed to delete purchase order: ");
    const QString doneLog = QStringLiteral("[Purchase][deletePurchaseOrder] Purchase order deleted successfully");
    auto removal = runDelete(id, failLog, doneLog, onMissing, body);
    co_return co_await std::move(removal);
}

void PurchaseSide::logPage(int page, std::size_t rows, qint64 count)
{
    // In the text, `total` is the row count passed in and `totalCount` the overall count: page 2
    // with 20 rows of 45 logs page=2, total=20, totalCount=45.
    loggerDavuveZaz().info(QStringLiteral("[Purchase] Loaded paginated purchases: page=%1, total=%2, totalCount=%3").arg(page).arg(rows).arg(count));
}

std::optional<PurchaseModel> PurchaseCubit::storedPurchase(const QString& id) const
{
    return m_store->getById(id);
}
