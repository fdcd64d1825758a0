#include "services/documents/document_copy.h"

#include "sync/record_sync_payloads.h"
#include "db/app_database.h"
#include "repositories/account_transaction_repository.h"
#include "repositories/batch_repository.h"
#include "repositories/cheque_repository.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/transaction_payment_repository.h"
#include "repositories/transaction_repository.h"
#include "repositories/warehouse_stock_refresh.h"
#include "db/table_base.h"
#include "models/stored_codes.h"
#include "services/documents/document_stores.h"
#include "sync/sync_helper.h"
#include "services/documents/document_ledger.h"
#include "services/documents/document_stock.h"

#include <QStringList>

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace document_copy {

namespace {

// What differs between a sale and a purchase copy.
struct SaleSide {
    using Model = SaleModel;
    using Line = SaleItemModel;
    using Pick = SaleItemBatchModel;
    static constexpr bool sale = true;
    static constexpr const char* linesKey = "sale_items";
    static constexpr const char* picksKey = "sale_item_batches";
    static constexpr const char* bodyPicksKey = "sale_batch_items";
    static QString partyOf(const Model& m) { return m.customerId; }
    static Model header(const Json& r) { return SaleModel::fromJson(r); }
    static Line line(const Json& r) { return SaleItemModel::fromJson(r); }
    static Pick pick(const Json& r) { return SaleItemBatchModel::fromJson(r); }
    static std::optional<Model> stored(const DocumentStores& s, const QString& id) { return s.sales->getById(id); }
    static void store(const DocumentStores& s, const Model& m) { s.sales->upsert(m); }
    static std::vector<Line> storedLines(const DocumentStores& s, const QString& id) { return s.saleLines->getBySaleId(id); }
    static void storeLine(const DocumentStores& s, const Line& l) { s.saleLines->upsert(l); }
    static void removeLine(const DocumentStores& s, const QString& id) { s.saleLines->softDelete(id); }
    static std::vector<Pick> storedPicks(const DocumentStores& s, const QString& id) { return s.salePicks->getBatchesForSale(id); }
    static void removePicks(const DocumentStores& s, const QString& id) { s.salePicks->softDeleteBatchesForSale(id); }
    static void storePick(const DocumentStores& s, const Pick& p) { s.salePicks->upsert(p); }
    // What a live pick does to its batch: a bill takes it out, a return puts it back.
    static double pickSign(DocumentType type) { return type == DocumentType::bill ? -1.0 : type == DocumentType::returnNote ? 1.0 : 0.0; }
    static void storeCharges(const DocumentStores& s, const QString& id, const std::vector<AdditionalChargeModel>& c)
    {
        s.saleCharges->syncFromServer(id, c);
    }
    static std::optional<TransactionModel> ledger(const DocumentStores& s, const QString& id) { return s.transactions->getBySaleId(id); }
    static std::vector<AdditionalChargeModel> charges(const DocumentStores& s, const QString& id) { return s.saleCharges->getBySaleId(id); }
    static std::vector<StockTransactionModel> movements(const DocumentStores& s, const QString& id) { return s.movements->getBySaleId(id); }
    using Request = SaleOrderRequest;
    static void setHeader(Request::Inputs& in, const Model& h) { in.sale = h; }
    static void setPicks(Request::Inputs& in, std::vector<Pick> picks) { in.saleItemBatches = std::move(picks); }
};

struct PurchaseSide {
    using Model = PurchaseModel;
    using Line = PurchaseItemModel;
    using Pick = PurchaseItemBatchModel;
    static constexpr bool sale = false;
    static constexpr const char* linesKey = "purchase_items";
    static constexpr const char* picksKey = "purchase_item_batches";
    static constexpr const char* bodyPicksKey = "purchase_batch_items";
    static QString partyOf(const Model& m) { return m.vendorId; }
    static Model header(const Json& r) { return PurchaseModel::fromJson(r); }
    static Line line(const Json& r) { return PurchaseItemModel::fromJson(r).copyWith({.isSynced = true}); }
    static Pick pick(const Json& r) { return PurchaseItemBatchModel::fromJson(r); }
    static std::optional<Model> stored(const DocumentStores& s, const QString& id) { return s.purchases->getById(id); }
    static void store(const DocumentStores& s, const Model& m) { s.purchases->upsert(m); }
    static std::vector<Line> storedLines(const DocumentStores& s, const QString& id) { return s.purchaseLines->getByPurchaseId(id); }
    static void storeLine(const DocumentStores& s, const Line& l) { s.purchaseLines->upsert(l); }
    static void removeLine(const DocumentStores& s, const QString& id) { s.purchaseLines->softDelete(id); }
    static std::vector<Pick> storedPicks(const DocumentStores& s, const QString& id) { return s.purchaseRows->getBatchesForPurchase(id); }
    static void removePicks(const DocumentStores& s, const QString& id) { s.purchaseRows->softDeleteBatchesForPurchase(id); }
    static void storePick(const DocumentStores& s, const Pick& p) { s.purchaseRows->upsert(p); }
    // A bill brings its batch rows in, a return takes them out.
    static double pickSign(DocumentType type) { return type == DocumentType::bill ? 1.0 : type == DocumentType::returnNote ? -1.0 : 0.0; }
    static void storeCharges(const DocumentStores& s, const QString& id, const std::vector<AdditionalChargeModel>& c)
    {
        s.purchaseCharges->syncFromServer(id, c);
    }
    static std::optional<TransactionModel> ledger(const DocumentStores& s, const QString& id) { return s.transactions->getByPurchaseId(id); }
    static std::vector<AdditionalChargeModel> charges(const DocumentStores& s, const QString& id)
    {
        return s.purchaseCharges->getByPurchaseId(id);
    }
    static std::vector<StockTransactionModel> movements(const DocumentStores& s, const QString& id) { return s.movements->getByPurchaseId(id); }
    using Request = PurchaseOrderRequest;
    static void setHeader(Request::Inputs& in, const Model& h) { in.purchase = h; }
    static void setPicks(Request::Inputs& in, std::vector<Pick> rows) { in.purchaseItemBatches = std::move(rows); }
};

const Json* listAt(const Json& record, const char* key, const char* otherKey = nullptr)
{
    for (const char* k : {key, otherKey}) {
        if (!k)
            continue;
        const auto it = record.find(k);
        if (it != record.end() && it->is_array())
            return &*it;
    }
    return nullptr;
}

const Json* objectAt(const Json& record, const char* key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_object() ? &*it : nullptr;
}

Json withItemId(Json movement)
{
    if (movement.contains("product_id") && !movement["product_id"].is_null() && (!movement.contains("item_id") || movement["item_id"].is_null()))
        movement["item_id"] = movement["product_id"];
    return movement;
}

// What a bill or a return leaves its party to pay (or to be paid): its amount less the money paid
// with it; an order, a quotation or a removed document moves its party by nothing.
struct PartyShare {
    QString partyId;
    qint64 direction = 1;
    double amount = 0.0;
};

PartyShare shareOf(const DocumentStores& s, DocumentType documentType, const QString& partyId, const std::optional<TransactionModel>& txn,
                   const std::vector<TransactionPaymentModel>& lines)
{
    PartyShare share;
    if (!txn || txn->deletedAt || (documentType != DocumentType::bill && documentType != DocumentType::returnNote))
        return share;
    share.partyId = partyId;
    share.direction = txn->transactionType;
    share.amount = DocumentLedger::partyAmount(*s.cheques, txn->amount, lines);
    return share;
}

template <typename S>
PartyShare shareOf(const DocumentStores& s, const std::optional<typename S::Model>& header, const std::optional<TransactionModel>& txn)
{
    if (!header || header->deletedAt || !txn)
        return {};
    return shareOf(s, header->type, S::partyOf(*header), txn, s.payments->listByTransaction(*txn->id));
}

// Moves the parties from what the document left them to what it leaves them now (`only`: the
// parties to move; all when not given).
void moveShare(const DocumentStores& s, const PartyShare& before, const PartyShare& after, const std::function<bool(const QString&)>& only = {})
{
    DocumentLedger ledger(s);
    auto move = [&](const QString& party, qint64 direction, double amount) {
        if (!party.isEmpty() && (!only || only(party)))
            ledger.moveParty(party, direction, amount);
    };
    if (before.partyId == after.partyId && before.direction == after.direction) {
        move(after.partyId, after.direction, DocumentLedger::paise(after.amount - before.amount));
    } else {
        move(before.partyId, before.direction, -before.amount);
        move(after.partyId, after.direction, after.amount);
    }
}

// A party whose copy here the server has not taken yet: not synced, or its body waits in the queue.
bool holdsUnsentChange(const DocumentStores& s, const QString& partyId)
{
    const auto party = s.parties->getById(partyId);
    return party && (!party->isSynced || SyncHelper::hasUnsentChanges(QStringLiteral("party"), partyId));
}

// A document's ledger transaction whose document has a body waiting in the queue here.
bool waitsInQueue(const TransactionModel& txn)
{
    if (txn.saleId && !txn.saleId->isEmpty())
        return SyncHelper::hasUnsentChanges(QStringList{QStringLiteral("sale_order"), QStringLiteral("sale_order_delete")}, *txn.saleId);
    if (txn.purchaseId && !txn.purchaseId->isEmpty())
        return SyncHelper::hasUnsentChanges(QStringList{QStringLiteral("purchase_order"), QStringLiteral("purchase_order_delete")},
                                            *txn.purchaseId);
    return false;
}

// The document type and party of a ledger transaction's document held here.
struct LedgerOwner {
    DocumentType type{};
    QString partyId;
};

std::optional<LedgerOwner> ownerOf(const DocumentStores& s, const TransactionModel& txn)
{
    if (txn.saleId && !txn.saleId->isEmpty()) {
        if (const auto sale = s.sales->getById(*txn.saleId))
            return LedgerOwner{sale->type, sale->customerId};
    } else if (txn.purchaseId && !txn.purchaseId->isEmpty()) {
        if (const auto p = s.purchases->getById(*txn.purchaseId))
            return LedgerOwner{p->type, p->vendorId};
    }
    return std::nullopt;
}

// The document's lines as the copy lists them: listed ones stored as they come, live ones the
// copy does not list removed. Returns the live lines after.
template <typename S>
std::vector<typename S::Line> takeLines(const DocumentStores& s, const Json& record, const QString& id, bool removed)
{
    using Line = typename S::Line;
    const Json* listed = listAt(record, S::linesKey, "items");
    std::set<QString> kept;
    std::vector<Line> live;
    if (listed)
        for (const auto& j : *listed) {
            const Line line = S::line(j);
            if (!line.id)
                continue;
            S::storeLine(s, line);
            kept.insert(*line.id);
            if (!line.deletedAt && !removed)
                live.push_back(line);
        }
    for (const Line& stored : S::storedLines(s, id)) {
        if (!stored.id || (listed && kept.count(*stored.id) && !removed))
            continue;
        if (listed || removed)
            S::removeLine(s, *stored.id);
        else
            live.push_back(stored);
    }
    return live;
}

// The batch picks (sale) or batch rows (purchase) as the copy lists them. A settled copy moves
// the batches as the editor does (the device's rows given back, the copy's taken); a pulled one
// leaves them to the batches of the same pull.
template <typename S>
void takePicks(const DocumentStores& s, const Json& record, const typename S::Model& header, const std::optional<typename S::Model>& before, Origin origin,
               DocumentStock& stock)
{
    const Json* listed = listAt(record, S::picksKey, S::bodyPicksKey);
    const bool removed = header.deletedAt.has_value();
    // A sync body carries its picks only when it has any: a settled body without them has none.
    const bool bodyWithout = origin == Origin::Settled && record.contains("stock_transactions");
    if (!listed && !removed && !bodyWithout)
        return;
    const QString id = *header.id;
    if (origin == Origin::Settled) {
        if constexpr (S::sale)
            stock.undoSalePicks(id, before ? before->type : header.type);
        else
            stock.undoPurchaseRows(id, before ? before->type : header.type);
    } else {
        S::removePicks(s, id);
    }
    if (!listed || removed)
        return;
    for (const auto& j : *listed) {
        const auto pick = S::pick(j);
        S::storePick(s, pick);
        if (origin == Origin::Settled && !pick.deletedAt && S::pickSign(header.type) != 0.0)
            s.batches->adjustQuantity(pick.batchId, S::pickSign(header.type) * pick.quantity, false);
    }
}

// The batches a settled copy carries, as the server holds them now (the winner's rows and those of
// the copy it beat are both counted there): each stored as the server's, unless a body waiting in
// the queue here carries the batch (its figure here is newer and goes with that body). A partial
// batch (a sale body's quantity alone) changes only the quantity of the batch held here.
void takeSettledBatches(const DocumentStores& s, const Json& record)
{
    const Json* listed = listAt(record, "batches");
    if (!listed)
        return;
    auto batches = s.batches;
    for (const auto& j : *listed) {
        if (!j.is_object())
            continue;
        BatchModel batch = BatchModel::fromJson(j);
        if (batch.id.isEmpty() || SyncHelper::batchInQueuedBody(batch.id))
            continue;
        const auto number = j.find("batch_number");
        if (number == j.end() || !number->is_string()) {
            auto held = batches->getById(batch.id);
            if (!held)
                continue;
            held->quantity = batch.quantity;
            held->deletedAt = batch.deletedAt;
            batch = *held;
        }
        batch.isSynced = true;
        batches->upsert(batch);
    }
}

// The stock movements: a settled copy's own (by id, as the server holds them), else for a pulled
// copy the movements of its live lines' items (the pull stores the server's movements in a list
// of their own); a settled copy without movements has them made from its lines as the editor
// makes them. Per-warehouse stock then follows the movements.
template <typename S>
void takeMovements(const DocumentStores& s, const Json& record, const typename S::Model& header, const std::vector<typename S::Line>& lines, Origin origin,
                   DocumentStock& stock, const QDateTime& now)
{
    const QString id = *header.id;
    const StockDocument doc{S::sale, id, header.type, header.companyId, header.warehouseId};
    const bool removed = header.deletedAt.has_value();
    const Json* listed = origin == Origin::Settled ? listAt(record, "stock_transactions") : nullptr;
    if (origin == Origin::Settled && !listed && !removed) {
        std::vector<StockTransactionModel> prepared;
        if constexpr (S::sale)
            prepared = stock.prepareSaleMovements(lines, now, header);
        else
            prepared = stock.preparePurchaseMovements(lines, now, header);
        stock.applyMovements(doc, prepared, now);
        return;
    }
    auto movements = s.movements;
    std::map<QString, QStringList> touched; // warehouse -> items
    auto touch = [&](const StockTransactionModel& m) {
        if (!touched[m.warehouseId].contains(m.itemId))
            touched[m.warehouseId] << m.itemId;
    };
    std::set<QString> kept;
    if (listed && !removed)
        for (const auto& j : *listed) {
            StockTransactionModel m = StockTransactionModel::fromJson(withItemId(j));
            m.isSynced = true;
            if (const auto old = movements->getStockTransactionById(m.id))
                touch(*old);
            movements->upsertStockTransaction(m);
            if (m.deletedAt)
                movements->applyServerDeletion(m.id, *m.deletedAt);
            else
                kept.insert(m.id);
            touch(m);
        }
    std::set<QString> lineItems;
    for (const auto& l : lines)
        lineItems.insert(l.productId);
    const auto stored = S::sale ? movements->getBySaleId(id) : movements->getByPurchaseId(id);
    for (const auto& m : stored) {
        const bool stays = !removed && (listed ? kept.count(m.id) > 0 : lineItems.count(m.itemId) && m.warehouseId == header.warehouseId);
        if (stays)
            continue;
        movements->softDeleteById(m.id);
        touch(m);
    }
    auto& database = *s.database;
    for (const auto& [warehouse, items] : touched)
        refreshWarehouseStock(database, items, warehouse);
}

// The rows a copy lists, stored as the server's (synced); the ids of the live ones.
template <typename Model, typename Store>
std::set<QString> storeListed(const Json* listed, bool removed, Store store)
{
    std::set<QString> kept;
    if (!listed || removed)
        return kept;
    for (const auto& j : *listed) {
        Model m = Model::fromJson(j);
        m.isSynced = true;
        store(m);
        if (m.id && !m.deletedAt)
            kept.insert(*m.id);
    }
    return kept;
}

// The links of the document's own copy that the settled copy does not carry (its own halves on
// `txnId` not listed): both halves go, and each earlier payment gets back what the link drew on it.
// That payment then holds what the server holds of it (the winner never drew on it): it is marked
// synced unless a body of its own still waits; an earlier document's ledger row travels with its
// document instead.
void undoUnlistedLinks(const DocumentStores& s, const QString& txnId, const std::set<QString>& listed)
{
    auto txns = s.transactions;
    auto payments = s.payments;
    const QDateTime now = db::localNow();
    for (const auto& own : payments->listByTransaction(txnId)) {
        if (own.paymentType != PaymentLineType::link || !own.id || listed.count(*own.id) || !own.paymentTransactionId || own.paymentTransactionId->isEmpty())
            continue;
        const QString earlierId = *own.paymentTransactionId;
        payments->softDelete(*own.id);
        if (const auto other = payments->linkRow(earlierId, txnId); other && other->id && !listed.count(*other->id))
            payments->softDelete(*other->id);
        const auto earlier = txns->getById(earlierId);
        if (!earlier)
            continue;
        TransactionModel back = *earlier;
        back.balanceAmount = DocumentLedger::paise(back.balanceAmount + own.amount);
        back.paymentStatus = DocumentLedger::paymentStatusFor(back.amount, back.balanceAmount);
        back.updatedAt = now;
        if ((back.saleId && !back.saleId->isEmpty()) || (back.purchaseId && !back.purchaseId->isEmpty())) {
            back.isSynced = false;
            DocumentLedger::storeMovedBalance(s, back);
            continue;
        }
        back.isSynced = !SyncHelper::hasUnsentChanges(QStringList{QStringLiteral("payment"), QStringLiteral("payment_update")}, earlierId);
        txns->upsert(back);
    }
}

// The ledger transaction, its payment lines and account entries as the settled copy carries them;
// live lines and entries of the transaction that the copy does not carry are removed, and so are
// the links only the device's own copy made.
void takeLedger(const DocumentStores& s, const Json& record, bool removed, const std::optional<TransactionModel>& before)
{
    const Json* txnJson = objectAt(record, "transaction");
    auto txns = s.transactions;
    auto payments = s.payments;
    auto entries = s.accountEntries;
    std::optional<TransactionModel> txn;
    if (txnJson) {
        txn = TransactionModel::fromJson(*txnJson);
        txn->isSynced = true;
        if (removed && !txn->deletedAt)
            txn->deletedAt = QDateTime::currentDateTimeUtc();
        txns->upsert(*txn);
    }
    const std::optional<QString> txnId = txn ? txn->id : before ? before->id : std::nullopt;
    if (!txnId)
        return;
    if (before && before->id != txnId)
        txns->softDelete(*before->id);
    const Json* lines = listAt(record, "payments");
    if (lines || removed) {
        const auto kept = storeListed<TransactionPaymentModel>(lines, removed, [&](const auto& p) { payments->upsert(p); });
        // A link's halves belong to the two transactions it joins: undone together.
        for (const auto& p : payments->listByTransaction(*txnId))
            if (p.id && p.paymentType != PaymentLineType::link && !kept.count(*p.id))
                payments->softDelete(*p.id);
        if (!removed)
            undoUnlistedLinks(s, *txnId, kept);
    }
    const Json* accountEntries = listAt(record, "account_transactions");
    if (accountEntries || removed) {
        const auto kept = storeListed<AccountTransactionModel>(accountEntries, removed, [&](const auto& e) { entries->upsert(e); });
        for (const auto& e : entries->getByTransactionId(*txnId))
            if (e.id && !kept.count(*e.id))
                entries->softDelete(*e.id);
    }
    if (removed && !txnJson)
        txns->softDelete(*txnId);
}

template <typename S>
void apply(const DocumentStores& s, const Json& record, std::optional<qint64> version, Origin origin)
{
    using Model = typename S::Model;
    Model header = S::header(record);
    if (!header.id || header.id->isEmpty())
        throw std::invalid_argument("A document copy without an id cannot be stored");
    const QString id = *header.id;
    header.hasConflict = false;
    header.isSynced = true;
    if (version)
        header.version = *version;
    const bool removed = header.deletedAt.has_value();
    const QDateTime now = QDateTime::currentDateTimeUtc();

    // What the device's copy left its party, asked before any of its rows change.
    const std::optional<Model> before = S::stored(s, id);
    const std::optional<TransactionModel> ledgerBefore = S::ledger(s, id);
    const PartyShare oldShare = shareOf<S>(s, before, ledgerBefore);

    S::store(s, header);
    const auto lines = takeLines<S>(s, record, id, removed);
    if (const Json* charges = listAt(record, "additional_charges")) {
        std::vector<AdditionalChargeModel> live;
        for (const auto& c : *charges)
            if (!c.contains("deleted_at") || c["deleted_at"].is_null())
                live.push_back(AdditionalChargeModel::fromJson(c));
        S::storeCharges(s, id, live);
    }
    ItemCache items(s.items, QStringLiteral("[DocumentCopy]"));
    DocumentStock stock(items, s);
    takePicks<S>(s, record, header, before, origin, stock);
    if (origin == Origin::Settled)
        takeSettledBatches(s, record);
    takeMovements<S>(s, record, header, lines, origin, stock, now);
    if (origin == Origin::Pulled)
        return;

    takeLedger(s, record, removed, ledgerBefore);
    // The party moves by what the winner leaves open against what the device's copy did.
    moveShare(s, oldShare, shareOf<S>(s, S::stored(s, id), S::ledger(s, id)));
}

// The document's sync body as the editor builds it, from what the device stores now.
template <typename S>
Json storedBody(const DocumentStores& s, const typename S::Model& header, const TransactionModel& txn, std::optional<PartyModel> party)
{
    const QString id = *header.id;
    typename S::Request::Inputs in;
    S::setHeader(in, header);
    in.items = S::storedLines(s, id);
    in.stockTransactions = S::movements(s, id);
    in.transaction = txn;
    in.payments = s.payments->listByTransaction(*txn.id);
    in.accountTransactions = s.accountEntries->getByTransactionId(*txn.id);
    in.additionalCharges = S::charges(s, id);
    in.updatedParty = std::move(party);
    // The stock rows of its items as they stand here: a copy that wins a conflict carries the
    // stock it leaves, as the document's own save does.
    if (header.type == DocumentType::bill || header.type == DocumentType::returnNote) {
        std::vector<QString> itemIds;
        for (const auto& line : in.items)
            itemIds.push_back(line.productId);
        ItemCache items(s.items, QStringLiteral("[DocumentCopy]"));
        DocumentStock stock(items, s);
        in.warehouseItemUpdates = stock.warehouseItemUpdates(itemIds, header.warehouseId);
    }
    if (auto picks = S::storedPicks(s, id); !picks.empty()) {
        std::vector<QString> batchIds;
        for (const auto& p : picks)
            batchIds.push_back(p.batchId);
        in.batches = s.batches->getByIds(batchIds);
        S::setPicks(in, std::move(picks));
    }
    return S::Request::buildPayload(in);
}

template <typename S>
std::optional<Json> currentBody(const DocumentStores& s, const QString& id)
{
    const auto header = S::stored(s, id);
    if (!header)
        return std::nullopt;
    if (const auto txn = S::ledger(s, id)) {
        std::optional<PartyModel> party;
        if (header->type == DocumentType::bill || header->type == DocumentType::returnNote)
            party = s.parties->getById(S::partyOf(*header));
        return storedBody<S>(s, *header, *txn, std::move(party));
    }
    // A document without books (a quotation): its header, lines and charges.
    Json record = header->toJson();
    record.erase("is_synced");
    record.erase("has_conflict");
    Json items = Json::array();
    for (const auto& line : S::storedLines(s, id)) {
        Json j = line.toJson();
        j.erase("is_synced");
        j.erase("has_conflict");
        items.push_back(j);
    }
    record["items"] = items;
    Json charges = Json::array();
    for (const auto& c : S::charges(s, id))
        charges.push_back(c.toJson());
    record["additional_charges"] = charges;
    return record;
}

} // namespace

std::optional<Json> currentSaleBody(const DocumentStores& s, const QString& id)
{
    return currentBody<SaleSide>(s, id);
}

std::optional<Json> currentPurchaseBody(const DocumentStores& s, const QString& id)
{
    return currentBody<PurchaseSide>(s, id);
}

bool admitPulledLedger(const DocumentStores& s, const TransactionModel& pulled)
{
    if (!pulled.id)
        return true;
    if (waitsInQueue(pulled))
        return false;
    const auto owner = ownerOf(s, pulled);
    if (!owner)
        return true; // a document first pulled now: the pulled party holds what it moves
    const auto lines = s.payments->listByTransaction(*pulled.id);
    const auto stored = s.transactions->getById(*pulled.id);
    moveShare(s, shareOf(s, owner->type, owner->partyId, stored, lines), shareOf(s, owner->type, owner->partyId, pulled, lines), [&s](const QString& party) { return holdsUnsentChange(s, party); });
    return true;
}

bool admitPulledPayment(const DocumentStores& s, const TransactionPaymentModel& pulled)
{
    const auto txn = s.transactions->getById(pulled.transactionId);
    if (txn && waitsInQueue(*txn))
        return false;
    if (pulled.paymentType == PaymentLineType::link || !pulled.id)
        return true; // a link moves the earlier payment, never the party
    const auto owner = txn ? ownerOf(s, *txn) : std::nullopt;
    if (!owner)
        return true;
    auto lines = s.payments->listByTransaction(pulled.transactionId);
    const PartyShare before = shareOf(s, owner->type, owner->partyId, txn, lines);
    std::erase_if(lines, [&](const TransactionPaymentModel& l) { return l.id == pulled.id; });
    if (!pulled.deletedAt)
        lines.push_back(pulled);
    moveShare(s, before, shareOf(s, owner->type, owner->partyId, txn, lines), [&s](const QString& party) { return holdsUnsentChange(s, party); });
    return true;
}

void applySale(const DocumentStores& s, const Json& record, std::optional<qint64> version, Origin origin)
{
    apply<SaleSide>(s, record, version, origin);
}

void applyPurchase(const DocumentStores& s, const Json& record, std::optional<qint64> version, Origin origin)
{
    apply<PurchaseSide>(s, record, version, origin);
}

} // namespace document_copy
