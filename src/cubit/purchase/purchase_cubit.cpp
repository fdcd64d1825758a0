#include "cubit/purchase/purchase_cubit.h"

#include "api/requests/record_sync_payloads.h"
#include "db/app_database.h"
#include "generated/app_localizations.h"
#include "db/repositories/account_transaction_repository.h"
#include "db/repositories/batch_repository.h"
#include "db/repositories/cheque_repository.h"
#include "db/repositories/party_repository.h"
#include "db/repositories/prefix_settings_repository.h"
#include "db/repositories/purchase_additional_charge_repository.h"
#include "db/repositories/purchase_item_batch_repository.h"
#include "db/repositories/purchase_item_repository.h"
#include "db/repositories/purchase_repository.h"
#include "db/repositories/stock_transaction_repository.h"
#include "db/repositories/sync_queue_repository.h"
#include "db/repositories/tax_group_repository.h"
#include "db/repositories/tax_rate_repository.h"
#include "db/repositories/transaction_payment_repository.h"
#include "db/repositories/transaction_repository.h"
#include "db/repositories/transaction_type_repository.h"
#include "service_locator.h"
#include "services/documents/document_activity.h"
#include "services/documents/document_ledger.h"
#include "services/documents/document_sync.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace {

const QString kTypeNotFound = QStringLiteral("Transaction type for Purchase Order not found");

// A document needs at least one line that names an item; the editor checks this before saving,
// and every other caller is held to the same rule.
bool hasItemLine(const std::vector<PurchaseItemModel>& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const PurchaseItemModel& l) { return !l.productId.trimmed().isEmpty(); });
}

template <typename T>
std::shared_ptr<T> repo()
{
    return getIt().get<T>();
}

std::runtime_error failure(const QString& text)
{
    return std::runtime_error(text.toStdString());
}

// Purchase orders are numbered from our own series; bills and returns carry the supplier's
// number, which another supplier may use too.
void checkNumberFree(PurchaseRepository& purchases, const PurchaseModel& p, const std::optional<QString>& excludeId)
{
    if (p.type != 1 || !p.orderNo || p.orderNo->trimmed().isEmpty())
        return;
    bool exists = false;
    try {
        exists = purchases.isOrderNumberExists(p.companyId, excludeId, p.financialYearId, *p.orderNo, p.prefixId);
    } catch (const db::DatabaseException&) {
        exists = true;
    }
    if (exists)
        throw failure(locFormat("documentNumberTaken", {*p.orderNo}));
}

QString narrationOf(const PurchaseModel& p)
{
    const QString number = p.formattedPoNumber([](const QString& id) { return repo<PrefixSettingsRepository>()->getPrefixSettingsById(id); });
    return (p.type == 3 ? QStringLiteral("Purchase Return Payment - ") : QStringLiteral("Purchase Payment - ")) + number;
}

// A bill may bring the details of a batch that exists already (edited in the batch dialog, or
// a stored bill saved again): number, dates, prices and notes are rewritten by id, the stock of
// the batch stays. Runs inside the save's transaction; a failure fails the save.
void storeBatchDetails(const BatchSelections& selections, const PurchaseModel& header, const QDateTime& now)
{
    if (header.type != 2)
        return;
    auto batches = repo<BatchRepository>();
    for (const auto& [lineId, list] : selections)
        for (const auto& b : list) {
            if (b.batchNumber.trimmed().isEmpty())
                continue;
            auto stored = batches->getById(b.id);
            if (!stored)
                continue;
            BatchModel next = *stored;
            next.batchNumber = b.batchNumber;
            next.manufacturingDate = b.manufacturingDate;
            next.expiryDate = b.expiryDate;
            next.mrp = b.mrp;
            next.costPrice = b.costPrice;
            next.sellingPrice = b.sellingPrice;
            next.notes = b.notes;
            if (next.batchNumber == stored->batchNumber && next.manufacturingDate == stored->manufacturingDate
                && next.expiryDate == stored->expiryDate && next.mrp == stored->mrp && next.costPrice == stored->costPrice
                && next.sellingPrice == stored->sellingPrice && next.notes == stored->notes)
                continue;
            next.isSynced = false;
            next.updatedAt = now;
            batches->upsert(next);
        }
}

std::vector<TransactionPaymentModel> withoutChequeAccounts(std::vector<TransactionPaymentModel> payments)
{
    for (auto& p : payments)
        if (p.paymentType == 2)
            p.accountId.reset();
    return payments;
}

void stageCheques(const std::vector<ChequeModel>& cheques, std::vector<DocumentSend>& sends)
{
    for (const auto& c : cheques) {
        if (!c.id)
            continue;
        repo<SyncQueueRepository>()->deleteChequeQueueEntries(*c.id);
        const QString row = document_sync::stage(ChequeSyncRequest::buildPayload(c), QStringLiteral("cheque"));
        const QString id = *c.id;
        sends.push_back({row, QStringLiteral("/cheques/sync"), QStringLiteral("cheque"), id,
                         [id](std::optional<qint64>) { repo<ChequeRepository>()->markSynced(id); }});
    }
}

struct PurchaseParts {
    PurchaseModel purchase;
    std::vector<PurchaseItemModel> lines;
    std::vector<StockTransactionModel> movements;
    TransactionModel txn;
    std::optional<TransactionModel> paymentTransaction;
    std::vector<TransactionPaymentModel> payments;
    std::vector<AccountTransactionModel> entries;
    OrderedJson linked = OrderedJson::array();
    std::optional<PartyModel> party;
    std::vector<OrderedJson> warehouseUpdates;
    std::optional<std::vector<AdditionalChargeModel>> charges;
    std::vector<PurchaseItemBatchModel> rows;
};

OrderedJson purchaseBody(const PurchaseParts& p)
{
    PurchaseOrderRequest::Inputs in;
    in.purchase = p.purchase;
    in.items = p.lines;
    in.stockTransactions = p.movements;
    in.transaction = p.txn;
    in.paymentTransaction = p.paymentTransaction;
    in.payments = p.payments;
    in.accountTransactions = p.entries;
    in.linkedPayments = p.linked;
    in.updatedParty = p.party;
    OrderedJson updates = OrderedJson::array();
    for (const auto& u : p.warehouseUpdates)
        updates.push_back(u);
    in.warehouseItemUpdates = updates;
    in.additionalCharges = p.charges;
    if (!p.rows.empty()) {
        in.purchaseItemBatches = p.rows;
        std::vector<BatchModel> batches;
        std::set<QString> seen;
        for (const auto& r : p.rows)
            if (seen.insert(r.batchId).second)
                if (auto b = repo<BatchRepository>()->getById(r.batchId))
                    batches.push_back(*b);
        in.batches = batches;
    }
    return PurchaseOrderRequest::buildPayload(in);
}

DocumentSend stagePurchase(const PurchaseParts& p, const QString& type, const QString& endpoint)
{
    const QString row = document_sync::stage(purchaseBody(p), type);
    const QString id = p.purchase.id.value_or(QString());
    std::vector<QString> movementIds, paymentIds;
    for (const auto& m : p.movements)
        movementIds.push_back(m.id);
    for (const auto& l : p.payments)
        if (l.id)
            paymentIds.push_back(*l.id);
    const std::optional<QString> txnId = p.txn.id;
    const bool deletion = type.endsWith(QLatin1String("_delete"));
    return {row, endpoint, type, id, [=](std::optional<qint64> version) {
                if (deletion)
                    return;
                loggerDavuveZaz().info(QStringLiteral("[Purchase] markSynced purchase order id: ") + id);
                repo<PurchaseRepository>()->applySyncSuccess(id, version);
                for (const auto& m : movementIds)
                    repo<StockTransactionRepository>()->markStockTransactionAsSynced(m);
                if (txnId)
                    repo<TransactionRepository>()->markSynced(*txnId);
                for (const auto& l : paymentIds)
                    repo<TransactionPaymentRepository>()->markPaymentSynced(l);
            },
            deletion ? QString() : QStringLiteral("purchase"),
            [id, deletion](bool on) {
                if (!deletion)
                    repo<PurchaseRepository>()->setConflictState(id, on);
            }};
}

} // namespace

struct PurchaseCubit::Written {
    std::vector<DocumentSend> sends;
};

PurchaseCubit::PurchaseCubit(std::shared_ptr<PurchaseRepository> repository, QObject* parent)
    : Cubit<PurchaseState>(PurchaseInitial{}, parent)
    , m_purchases(std::move(repository))
    , m_items(QStringLiteral("[Purchase]"))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(300);
    QObject::connect(&m_debounce, &QTimer::timeout, this, [this] {
        if (isClosed() || !m_pendingRecent)
            return;
        auto rows = std::move(*m_pendingRecent);
        m_pendingRecent.reset();
        if (m_replaceShownPage)
            rereadShownPage();
        else
            mergeRecent(rows);
    });
}

PurchaseCubit::~PurchaseCubit()
{
    *m_alive = false;
}

void PurchaseCubit::close()
{
    m_subscription.cancel();
    m_debounce.stop();
    m_pendingRecent.reset();
    clearItemCache();
    CubitBase::close();
}

void PurchaseCubit::fail(const QString& logText, const std::exception& e)
{
    const QString text = QString::fromUtf8(e.what());
    loggerDavuveZaz().error(logText + text);
    emitState(PurchaseFailure{text});
}

std::vector<PurchaseItemModel> PurchaseCubit::preparePurchaseItemModel(const std::vector<PurchaseItemModel>& lines, const QDateTime& now,
                                                                       const QString& purchaseId)
{
    const auto rates = repo<TaxRateRepository>()->getAll();
    std::vector<PurchaseItemModel> out;
    for (PurchaseItemModel line : lines) {
        if (line.taxGroupId && line.priceTaxType)
            if (const auto group = repo<TaxGroupRepository>()->getById(*line.taxGroupId)) {
                line.taxRate = PurchaseItemModel::buildTaxRateJson(rates, *group, line.totalTax);
                line.taxPercentage = group->rate;
            }
        if (!line.id || line.id->isEmpty())
            line.id = db::newUuidV4();
        line.purchaseId = purchaseId;
        line.updatedAt = now;
        if (!line.createdAt.isValid())
            line.createdAt = now;
        line.deletedAt.reset();
        out.push_back(std::move(line));
    }
    return out;
}

std::map<QString, double> PurchaseCubit::calculateAmounts(const OrderedJson& linkedPaymentData,
                                                          const std::vector<TransactionPaymentModel>& payments,
                                                          const PurchaseModel& purchase)
{
    // In paise; a cheque that bounced paid nothing.
    const double paid = DocumentLedger::paise(DocumentLedger::paidWithLines(payments)
                                              + DocumentLedger::linkedTotal(DocumentLedger::parseLinks(linkedPaymentData)));
    return {{QStringLiteral("totalPaidAmount"), paid}, {QStringLiteral("balanceAmt"), DocumentLedger::paise(DocumentLedger::paise(purchase.totalAmountWithTax) - paid)}};
}

QCoro::Task<void> PurchaseCubit::finishWrite(std::shared_ptr<Written> written)
{
    for (auto& send : written->sends)
        co_await document_sync::send(send);
}

QCoro::Task<void> PurchaseCubit::createPurchaseOrder(std::vector<AdditionalChargeModel> additionalCharges, BatchSelections batchSelections,
                                                     std::vector<PurchaseItemModel> lines, OrderedJson linkedPaymentData,
                                                     std::vector<TransactionPaymentModel> payments, PurchaseModel purchase)
{
    auto alive = m_alive;
    emitState(PurchaseLoading{});
    if (!hasItemLine(lines)) {
        emitState(PurchaseFailure{loc("saleEdSelectItem")});
        co_return;
    }
    auto written = std::make_shared<Written>();
    try {
        payments = withoutChequeAccounts(std::move(payments));
        const QString purchaseId = purchase.id && !purchase.id->isEmpty() ? *purchase.id : db::newUuidV4();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto userId = SessionManager::getUserId();
        if (!userId)
            throw failure(QStringLiteral("No user ID in session"));
        PurchaseModel header = purchase;
        header.id = purchaseId;
        header.createdAt = now;
        header.updatedAt = now;
        header.deletedAt.reset();
        DocumentLedger::headerInPaise(header);
        const auto prepared = preparePurchaseItemModel(lines, now, purchaseId);
        DocumentStock stock(m_items);
        const auto movements = stock.preparePurchaseMovements(prepared, now, header);
        const auto txnType = repo<TransactionTypeRepository>()->getTransactionType(header.type, QStringLiteral("purchase"));
        if (!txnType) {
            emitState(PurchaseFailure{kTypeNotFound});
            co_return;
        }
        const auto links = DocumentLedger::parseLinks(linkedPaymentData);
        DocumentLedger::checkLinksFit(header.totalAmountWithTax, payments, links);
        const double balance = calculateAmounts(linkedPaymentData, payments, header).at(QStringLiteral("balanceAmt"));

        getIt().get<AppDatabase>()->transaction([&] {
            checkNumberFree(*m_purchases, header, std::nullopt);
            m_purchases->insert(header);
            for (const auto& line : prepared)
                repo<PurchaseItemRepository>()->insert(line);
            PurchaseParts parts;
            parts.purchase = header;
            parts.lines = prepared;
            storeBatchDetails(batchSelections, header, now);
            parts.rows = stock.persistPurchaseRows(batchSelections, prepared, now, header);
            if (header.purchaseOrderId && !header.purchaseOrderId->isEmpty())
                if (auto source = m_purchases->getById(*header.purchaseOrderId)) {
                    source->status = 2;
                    source->updatedAt = now;
                    m_purchases->upsert(*source);
                    repo<TransactionRepository>()->handleConversation(*header.purchaseOrderId, std::nullopt);
                }
            parts.movements = stock.applyMovements({false, purchaseId, header.type, header.companyId, header.warehouseId}, movements, now);

            TransactionModel txn;
            txn.id = db::newUuidV4();
            txn.companyId = header.companyId;
            txn.transactionTypeId = txnType->id.value_or(QString());
            txn.financialYearId = header.financialYearId;
            txn.prefixId = header.prefixId;
            txn.receiptNo = header.orderNo;
            txn.partyId = header.vendorId;
            txn.transactionType = header.type == 3 ? 1 : 2;
            txn.amount = header.totalAmountWithTax;
            txn.balanceAmount = balance;
            txn.paymentStatus = DocumentLedger::paymentStatusFor(txn.amount, balance);
            txn.purchaseId = purchaseId;
            txn.transactionDate = now;
            txn.createdAt = now;
            txn.updatedAt = now;
            txn.isSynced = false;
            repo<TransactionRepository>()->insert(txn);

            DocumentLedger ledger;
            const auto paid = ledger.writePaymentLines(std::nullopt, now, payments, txn, txnType->type, *userId, header.companyId,
                                                       narrationOf(header));
            const auto linked = ledger.writeLinks(*txn.id, links, now);
            if (header.type == 2 || header.type == 3) {
                ledger.moveParty(header.vendorId, txn.transactionType, DocumentLedger::partyAmount(txn.amount, paid.lines));
                parts.party = repo<PartyRepository>()->getById(header.vendorId);
                std::vector<QString> itemIds;
                for (const auto& l : prepared)
                    itemIds.push_back(l.productId);
                parts.warehouseUpdates = stock.warehouseItemUpdates(itemIds, header.warehouseId);
            }
            if (!additionalCharges.empty()) {
                std::vector<AdditionalChargeModel> charges;
                for (auto c : additionalCharges) {
                    c.purchaseId = purchaseId;
                    charges.push_back(c);
                }
                repo<PurchaseAdditionalChargeRepository>()->saveAllForPurchase(purchaseId, charges);
            }
            parts.charges = repo<PurchaseAdditionalChargeRepository>()->getByPurchaseId(purchaseId);
            parts.txn = txn;
            parts.payments = paid.lines;
            parts.payments.insert(parts.payments.end(), linked.lines.begin(), linked.lines.end());
            if (!linked.linkedTransactions.empty())
                parts.paymentTransaction = linked.linkedTransactions.back();
            parts.entries = paid.accountEntries;
            parts.linked = linkedPaymentData.is_array() ? linkedPaymentData : OrderedJson::array();
            written->sends.push_back(stagePurchase(parts, QStringLiteral("purchase_order"), QStringLiteral("/purchases/sync")));
            stageCheques(paid.cheques, written->sends);
            document_activity::record(QStringLiteral("create"), purchaseId, QStringLiteral("purchase"), header.toJson());
        });
        m_lastSavedId = purchaseId;
        loggerDavuveZaz().info(QStringLiteral("[Purchase] created ") + purchaseId);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Purchase] Failed to create purchase order: "), e);
        co_return;
    }
    co_await finishWrite(written);
    if (!*alive)
        co_return;
    emitState(PurchaseSuccess{});
}

QCoro::Task<void> PurchaseCubit::updatePurchaseOrder(PurchaseModel purchase, std::vector<PurchaseItemModel> lines,
                                                     std::vector<TransactionPaymentModel> payments, OrderedJson linkedPaymentData,
                                                     std::vector<AdditionalChargeModel> additionalCharges, BatchSelections batchSelections)
{
    auto alive = m_alive;
    emitState(PurchaseLoading{});
    if (!hasItemLine(lines)) {
        emitState(PurchaseFailure{loc("saleEdSelectItem")});
        co_return;
    }
    auto written = std::make_shared<Written>();
    try {
        const auto userId = SessionManager::getUserId();
        if (!userId) {
            emitState(PurchaseFailure{QStringLiteral("No user ID in session")});
            co_return;
        }
        if (!purchase.id || purchase.id->isEmpty()) {
            emitState(PurchaseFailure{QStringLiteral("Purchase ID is required for update")});
            co_return;
        }
        const QString purchaseId = *purchase.id;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto stored = m_purchases->getById(purchaseId);
        if (!stored)
            throw failure(QStringLiteral("Purchase order not found"));
        payments = withoutChequeAccounts(std::move(payments));
        PurchaseModel header = purchase;
        header.updatedAt = now;
        header.createdAt = stored->createdAt;
        header.version = stored->version + 1;
        header.deletedAt.reset();
        DocumentLedger::headerInPaise(header);
        const auto prepared = preparePurchaseItemModel(lines, now, purchaseId);
        DocumentStock stock(m_items);
        const auto movements = stock.preparePurchaseMovements(prepared, now, header);
        const auto txnType = repo<TransactionTypeRepository>()->getTransactionType(header.type, QStringLiteral("purchase"));
        if (!txnType) {
            emitState(PurchaseFailure{kTypeNotFound});
            co_return;
        }
        const auto links = DocumentLedger::parseLinks(linkedPaymentData);
        DocumentLedger::checkLinksFit(header.totalAmountWithTax, payments, links);
        const double balance = calculateAmounts(linkedPaymentData, payments, header).at(QStringLiteral("balanceAmt"));
        const auto existingTxn = repo<TransactionRepository>()->getByPurchaseId(purchaseId);

        getIt().get<AppDatabase>()->transaction([&] {
            checkNumberFree(*m_purchases, header, purchaseId);
            m_purchases->upsert(header);
            std::vector<PurchaseItemModel> writtenLines;
            std::set<QString> keptIds;
            for (const auto& line : prepared) {
                repo<PurchaseItemRepository>()->upsert(line);
                writtenLines.push_back(line);
                keptIds.insert(*line.id);
            }
            for (auto old : repo<PurchaseItemRepository>()->getByPurchaseId(purchaseId)) {
                if (!old.id || keptIds.count(*old.id))
                    continue;
                repo<PurchaseItemRepository>()->softDelete(*old.id);
                old.deletedAt = now;
                writtenLines.push_back(old);
            }
            PurchaseParts parts;
            parts.purchase = header;
            parts.lines = writtenLines;
            stock.undoPurchaseRows(purchaseId, stored->type);
            storeBatchDetails(batchSelections, header, now);
            parts.rows = stock.persistPurchaseRows(batchSelections, prepared, now, header);
            parts.movements = stock.applyMovements({false, purchaseId, header.type, header.companyId, header.warehouseId}, movements, now);

            // What the stored document moved its party by, asked before its cheques change.
            double oldAmount = 0.0;
            TransactionModel txn;
            if (existingTxn) {
                oldAmount = DocumentLedger::partyAmount(existingTxn->amount,
                                                        repo<TransactionPaymentRepository>()->listByTransaction(*existingTxn->id));
                txn = *existingTxn;
            } else {
                txn.id = db::newUuidV4();
                txn.companyId = header.companyId;
                txn.financialYearId = header.financialYearId;
                txn.transactionType = header.type == 3 ? 1 : 2;
                txn.transactionDate = now;
                txn.createdAt = now;
            }
            txn.prefixId = header.prefixId;
            txn.receiptNo = header.orderNo;
            txn.partyId = header.vendorId;
            txn.amount = header.totalAmountWithTax;
            txn.balanceAmount = balance;
            txn.paymentStatus = DocumentLedger::paymentStatusFor(txn.amount, balance);
            txn.purchaseId = purchaseId;
            txn.transactionTypeId = txnType->id.value_or(QString());
            txn.updatedAt = now;
            txn.isSynced = false;
            repo<TransactionRepository>()->upsert(txn);

            DocumentLedger ledger;
            const auto paid = ledger.writePaymentLines(existingTxn, now, payments, txn, txnType->type, *userId, header.companyId,
                                                       narrationOf(header));
            const auto linked = ledger.writeLinks(*txn.id, links, now);
            if (header.type == 2 || header.type == 3) {
                const double newAmount = DocumentLedger::partyAmount(txn.amount, paid.lines);
                const qint64 oldDirection = existingTxn ? existingTxn->transactionType : txn.transactionType;
                if (stored->vendorId != header.vendorId || oldDirection != txn.transactionType) {
                    ledger.moveParty(stored->vendorId, oldDirection, -oldAmount);
                    ledger.moveParty(header.vendorId, txn.transactionType, newAmount);
                } else {
                    ledger.moveParty(header.vendorId, txn.transactionType, newAmount - oldAmount);
                }
                parts.party = repo<PartyRepository>()->getById(header.vendorId);
                std::vector<QString> itemIds;
                for (const auto& l : prepared)
                    itemIds.push_back(l.productId);
                parts.warehouseUpdates = stock.warehouseItemUpdates(itemIds, header.warehouseId);
            }
            std::vector<AdditionalChargeModel> charges;
            for (auto c : additionalCharges) {
                c.purchaseId = purchaseId;
                charges.push_back(c);
            }
            repo<PurchaseAdditionalChargeRepository>()->saveAllForPurchase(purchaseId, charges);
            parts.charges = repo<PurchaseAdditionalChargeRepository>()->getByPurchaseId(purchaseId);
            parts.txn = txn;
            parts.payments = paid.lines;
            parts.payments.insert(parts.payments.end(), linked.lines.begin(), linked.lines.end());
            parts.entries = paid.accountEntries;
            parts.linked = linkedPaymentData.is_array() ? linkedPaymentData : OrderedJson::array();
            written->sends.push_back(stagePurchase(parts, QStringLiteral("purchase_order"), QStringLiteral("/purchases/sync")));
            stageCheques(paid.cheques, written->sends);
            document_activity::record(QStringLiteral("update"), purchaseId, QStringLiteral("purchase"), header.toJson(), stored->toJson());
        });
        m_lastSavedId = purchaseId;
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Purchase] Failed to update purchase order: "), e);
        co_return;
    }
    co_await finishWrite(written);
    if (!*alive)
        co_return;
    emitState(PurchaseSuccess{});
}

QCoro::Task<std::optional<PurchaseModel>> PurchaseCubit::deletePurchaseOrder(QString id)
{
    auto alive = m_alive;
    auto written = std::make_shared<Written>();
    std::optional<PurchaseModel> stored;
    try {
        stored = m_purchases->getById(id);
        if (!stored) {
            loggerDavuveZaz().error(QStringLiteral("[Purchase][deletePurchaseOrder] Purchase order not found"));
            emitState(PurchaseFailure{QStringLiteral("Purchase order not found")});
            co_return std::nullopt;
        }
        const QDateTime now = QDateTime::currentDateTimeUtc();
        getIt().get<AppDatabase>()->transaction([&] {
            DocumentStock stock(m_items);
            DocumentLedger ledger;
            PurchaseParts parts;
            PurchaseModel deleted = *stored;
            deleted.deletedAt = now;
            deleted.updatedAt = now;
            deleted.version = stored->version + 1;
            parts.purchase = deleted;
            parts.lines = repo<PurchaseItemRepository>()->getByPurchaseId(id);
            for (auto& l : parts.lines)
                l.deletedAt = now;
            std::vector<QString> itemIds;
            for (const auto& l : parts.lines)
                itemIds.push_back(l.productId);
            parts.movements = stock.removeMovements({false, id, stored->type, stored->companyId, stored->warehouseId}, now);
            // The body carries the removed batch rows and their batches as they stand after.
            parts.rows = stock.undoPurchaseRows(id, stored->type);
            const auto txn = repo<TransactionRepository>()->getByPurchaseId(id);
            if (txn) {
                // What the bill moved its party by, asked before its cheques go (a bounced one paid nothing).
                const double partyAmount = DocumentLedger::partyAmount(txn->amount, repo<TransactionPaymentRepository>()->listByTransaction(*txn->id));
                const auto links = ledger.removeLinks(*txn->id, now);
                const auto removed = ledger.removePaymentLines(*txn->id, now);
                if (stored->type == 2 || stored->type == 3) {
                    ledger.moveParty(stored->vendorId, txn->transactionType, -partyAmount);
                    parts.party = repo<PartyRepository>()->getById(stored->vendorId);
                }
                parts.payments = removed.lines;
                parts.payments.insert(parts.payments.end(), links.lines.begin(), links.lines.end());
                parts.entries = removed.accountEntries;
                stageCheques(removed.cheques, written->sends);
                TransactionModel t = *txn;
                t.deletedAt = now;
                t.updatedAt = now;
                parts.txn = t;
            }
            repo<TransactionPaymentRepository>()->softDeleteByPurchaseId(id, now);
            repo<TransactionRepository>()->softDeleteByPurchaseId(id, now);
            repo<PurchaseItemRepository>()->softDeleteByPurchaseId(id, now);
            repo<PurchaseAdditionalChargeRepository>()->saveAllForPurchase(id, {});
            m_purchases->softDelete(id, now);
            if (stored->type == 2 || stored->type == 3)
                parts.warehouseUpdates = stock.warehouseItemUpdates(itemIds, stored->warehouseId);
            if (stored->purchaseOrderId && !stored->purchaseOrderId->isEmpty())
                if (auto source = m_purchases->getById(*stored->purchaseOrderId)) {
                    source->status = 1;
                    source->updatedAt = now;
                    source->version += 1;
                    m_purchases->upsert(*source);
                    if (const auto sourceTxn = repo<TransactionRepository>()->getByPurchaseId(*source->id)) {
                        const auto type = repo<TransactionTypeRepository>()->getTransactionType(1, QStringLiteral("purchase"));
                        ledger.syncAccountEntries(*sourceTxn->id, type ? type->type : sourceTxn->transactionType,
                                                  SessionManager::getUserId().value_or(QString()), now, narrationOf(*source));
                    }
                }
            OrderedJson body;
            if (parts.txn.id) {
                body = purchaseBody(parts);
            } else {
                body["id"] = id.toStdString();
                body["order_no"] = stored->orderNo ? OrderedJson(stored->orderNo->toStdString()) : OrderedJson(nullptr);
                body["vendor_id"] = stored->vendorId.toStdString();
                body["warehouse_id"] = stored->warehouseId.toStdString();
                body["type"] = stored->type;
                OrderedJson items = OrderedJson::array();
                for (const auto& l : parts.lines) {
                    OrderedJson j = l.toJson();
                    j.erase("created_at");
                    j.erase("updated_at");
                    items.push_back(j);
                }
                body["items"] = items;
                body["stock_transactions"] = OrderedJson::array();
                body["payments"] = OrderedJson::array();
                body["account_transactions"] = OrderedJson::array();
                body["warehouse_item_updates"] = OrderedJson::array();
            }
            body["deleted_at"] = now.toUTC().toString(Qt::ISODateWithMs).toStdString();
            const QString row = document_sync::stage(body, QStringLiteral("purchase_order_delete"));
            written->sends.insert(written->sends.begin(), DocumentSend{row, QStringLiteral("/purchases/sync-delete"),
                                                                       QStringLiteral("purchase_order_delete"), id, {}});
            document_activity::record(QStringLiteral("delete"), id, QStringLiteral("purchase"), deleted.toJson(), stored->toJson());
        });
        loggerDavuveZaz().info(QStringLiteral("[Purchase][deletePurchaseOrder] Purchase order deleted successfully"));
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Purchase] Failed to delete purchase order: "), e);
        co_return std::nullopt;
    }
    co_await finishWrite(written);
    if (!*alive)
        co_return stored;
    if (const auto* shown = std::get_if<PurchaseListLoaded>(&state())) {
        const PurchaseListLoaded s = *shown;
        co_await loadPaginatedPurchases(0, s.pageSize, s.searchText, s.type, true, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt, s.status);
    }
    co_return stored;
}
