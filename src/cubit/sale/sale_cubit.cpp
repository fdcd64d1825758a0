#include "cubit/sale/sale_cubit.h"

#include "api/requests/record_sync_payloads.h"
#include "db/app_database.h"
#include "generated/app_localizations.h"
#include "db/repositories/account_transaction_repository.h"
#include "db/repositories/batch_repository.h"
#include "db/repositories/cheque_repository.h"
#include "db/repositories/party_repository.h"
#include "db/repositories/sale_additional_charge_repository.h"
#include "db/repositories/sale_item_batch_repository.h"
#include "db/repositories/sale_item_repository.h"
#include "db/repositories/sale_repository.h"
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

const QString kTypeNotFound = QStringLiteral("Transaction type for Sale Order not found");

// A document needs at least one line that names an item; the editor checks this before saving,
// and every other caller is held to the same rule.
bool hasItemLine(const std::vector<SaleItemModel>& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const SaleItemModel& l) { return !l.productId.trimmed().isEmpty(); });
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

OrderedJson jsonArray(const std::vector<OrderedJson>& items)
{
    OrderedJson a = OrderedJson::array();
    for (const auto& i : items)
        a.push_back(i);
    return a;
}

// The batches of the picks as they are stored now, in first-seen order.
std::vector<BatchModel> batchesOf(const std::vector<SaleItemBatchModel>& picks)
{
    std::vector<BatchModel> out;
    std::set<QString> seen;
    for (const auto& p : picks) {
        if (!seen.insert(p.batchId).second)
            continue;
        if (auto b = repo<BatchRepository>()->getById(p.batchId))
            out.push_back(*b);
    }
    return out;
}

void checkNumberFree(SaleRepository& sales, const SaleModel& sale, const std::optional<QString>& excludeId)
{
    if (!sale.orderNo || sale.orderNo->trimmed().isEmpty())
        return;
    bool exists = false;
    try {
        exists = sales.isOrderNumberExists(sale.companyId, excludeId, sale.financialYearId, *sale.orderNo, sale.prefixId, sale.type);
    } catch (const db::DatabaseException&) {
        exists = true; // several documents already share it
    }
    if (exists)
        throw failure(locFormat("documentNumberTaken", {*sale.orderNo}));
}

std::vector<TransactionPaymentModel> withoutChequeAccounts(std::vector<TransactionPaymentModel> payments)
{
    for (auto& p : payments)
        if (p.paymentType == 2)
            p.accountId.reset();
    return payments;
}

// The mark-synced step of an accepted sale body.
std::function<void(std::optional<qint64>)> saleAccepted(QString saleId, std::vector<QString> lineIds, std::vector<QString> movementIds,
                                                         std::optional<QString> txnId, std::vector<QString> paymentIds)
{
    return [=](std::optional<qint64> version) {
        loggerDavuveZaz().info(QStringLiteral("[Sale] markSynced sale order id: ") + saleId);
        repo<SaleRepository>()->applySyncSuccess(saleId, version);
        for (const auto& id : lineIds)
            repo<SaleItemRepository>()->markSynced(id);
        for (const auto& id : movementIds)
            repo<StockTransactionRepository>()->markStockTransactionAsSynced(id);
        if (txnId)
            repo<TransactionRepository>()->markSynced(*txnId);
        for (const auto& id : paymentIds)
            repo<TransactionPaymentRepository>()->markPaymentSynced(id);
    };
}

// Queues the cheque bodies of a change (inside its transaction); the older queued bodies of the
// same cheques are dropped first.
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

} // namespace

struct SaleCubit::Written {
    std::vector<DocumentSend> sends;
    QString saleId;
};

SaleCubit::SaleCubit(std::shared_ptr<SaleRepository> repository, QObject* parent)
    : Cubit<SaleState>(SaleInitial{}, parent)
    , m_sales(std::move(repository))
    , m_items(QStringLiteral("[Sale]"))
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

SaleCubit::~SaleCubit()
{
    *m_alive = false;
}

void SaleCubit::close()
{
    m_subscription.cancel();
    m_debounce.stop();
    m_pendingRecent.reset();
    CubitBase::close();
}

void SaleCubit::fail(const QString& logText, const std::exception& e)
{
    const QString text = QString::fromUtf8(e.what());
    loggerDavuveZaz().error(logText + text);
    emitState(SaleFailure{text});
}

std::vector<SaleItemModel> SaleCubit::prepareSaleItemModel(const std::vector<SaleItemModel>& lines, const QDateTime& now,
                                                           const QString& saleId)
{
    const auto rates = repo<TaxRateRepository>()->getAll();
    std::vector<SaleItemModel> out;
    for (SaleItemModel line : lines) {
        if (line.taxGroupId && line.priceTaxType)
            if (const auto group = repo<TaxGroupRepository>()->getById(*line.taxGroupId)) {
                line.taxRate = PurchaseItemModel::buildTaxRateJson(rates, *group, line.totalTax);
                line.taxPercentage = group->rate;
            }
        if (!line.id || line.id->isEmpty())
            line.id = db::newUuidV4();
        line.saleId = saleId;
        line.updatedAt = now;
        if (!line.createdAt.isValid())
            line.createdAt = now;
        line.deletedAt.reset();
        out.push_back(std::move(line));
    }
    return out;
}

std::map<QString, double> SaleCubit::calculateAmounts(const OrderedJson& linkedPaymentData, const std::vector<TransactionPaymentModel>& payments,
                                                      const SaleModel& sale)
{
    // In paise; a cheque that bounced paid nothing.
    const double paid = DocumentLedger::paise(DocumentLedger::paidWithLines(payments)
                                              + DocumentLedger::linkedTotal(DocumentLedger::parseLinks(linkedPaymentData)));
    return {{QStringLiteral("totalPaidAmount"), paid}, {QStringLiteral("balanceAmt"), DocumentLedger::paise(DocumentLedger::paise(sale.totalAmountWithTax) - paid)}};
}

namespace {

// Everything a sale change wrote that its body carries.
struct SaleParts {
    SaleModel sale;
    std::vector<SaleItemModel> lines;
    std::vector<StockTransactionModel> movements;
    std::optional<TransactionModel> txn;
    std::vector<TransactionPaymentModel> payments;
    std::vector<AccountTransactionModel> entries;
    OrderedJson linked = OrderedJson::array();
    std::vector<AdditionalChargeModel> charges;
    std::optional<PartyModel> party;
    std::vector<OrderedJson> warehouseUpdates;
    std::optional<std::vector<SaleItemBatchModel>> picks;
};

OrderedJson saleBody(const SaleParts& p)
{
    if (!p.txn)
        return SaleRepository::buildQuotationPayload(p.lines, p.sale);
    SaleOrderRequest::Inputs in;
    in.sale = p.sale;
    in.items = p.lines;
    in.stockTransactions = p.movements;
    in.transaction = *p.txn;
    in.payments = p.payments;
    in.accountTransactions = p.entries;
    in.linkedPayments = p.linked;
    in.additionalCharges = p.charges;
    in.updatedParty = p.party;
    in.warehouseItemUpdates = jsonArray(p.warehouseUpdates);
    if (p.picks && !p.picks->empty()) {
        in.saleItemBatches = *p.picks;
        in.batches = batchesOf(*p.picks);
    }
    return SaleOrderRequest::buildPayload(in);
}

DocumentSend stageSale(const SaleParts& p)
{
    const OrderedJson body = saleBody(p);
    const QString row = document_sync::stage(body, QStringLiteral("sale_order"));
    std::vector<QString> lineIds, movementIds, paymentIds;
    for (const auto& l : p.lines)
        if (l.id)
            lineIds.push_back(*l.id);
    for (const auto& m : p.movements)
        movementIds.push_back(m.id);
    for (const auto& l : p.payments)
        if (l.id)
            paymentIds.push_back(*l.id);
    const QString id = p.sale.id.value_or(QString());
    return {row, QStringLiteral("/sales/sync"), QStringLiteral("sale_order"), id,
            saleAccepted(id, lineIds, movementIds, p.txn ? p.txn->id : std::nullopt, paymentIds), QStringLiteral("sale"),
            [id](bool on) { repo<SaleRepository>()->setConflictState(id, on); }};
}

// A stored sale as it stands, for re-sending after its status changed.
SaleParts storedParts(const SaleModel& sale)
{
    SaleParts p;
    p.sale = sale;
    p.lines = repo<SaleItemRepository>()->getBySaleId(*sale.id);
    if (sale.type == 4)
        return p;
    p.txn = repo<TransactionRepository>()->getBySaleId(*sale.id);
    if (!p.txn)
        return p;
    p.movements = repo<StockTransactionRepository>()->getBySaleId(*sale.id);
    p.payments = repo<TransactionPaymentRepository>()->getBySaleId(*sale.id);
    p.entries = repo<AccountTransactionRepository>()->getByTransactionId(*p.txn->id);
    p.charges = repo<SaleAdditionalChargeRepository>()->getBySaleId(*sale.id);
    return p;
}

} // namespace

QCoro::Task<void> SaleCubit::finishWrite(std::shared_ptr<Written> written)
{
    for (auto& send : written->sends)
        co_await document_sync::send(send);
}

QCoro::Task<void> SaleCubit::createSaleOrder(std::vector<SaleItemModel> lines, OrderedJson linkedPaymentData,
                                             std::vector<TransactionPaymentModel> payments, SaleModel sale,
                                             std::optional<std::vector<AdditionalChargeModel>> additionalCharges,
                                             std::optional<BatchSelections> batchSelections,
                                             std::optional<std::vector<QString>> consolidatedSourceOrderIds)
{
    auto alive = m_alive;
    emitState(SaleLoading{});
    if (!hasItemLine(lines)) {
        emitState(SaleFailure{loc("saleEdSelectItem")});
        co_return;
    }
    auto written = std::make_shared<Written>();
    try {
        payments = withoutChequeAccounts(std::move(payments));
        const QString saleId = sale.id && !sale.id->isEmpty() ? *sale.id : db::newUuidV4();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto userId = SessionManager::getUserId();
        if (!userId)
            throw failure(QStringLiteral("No user ID in session"));
        QDateTime createdAt = now;
        if (const auto newest = m_sales->getMaxCreatedAt(); newest && *newest >= now)
            createdAt = newest->addMSecs(1);
        SaleModel header = sale;
        header.id = saleId;
        header.createdAt = createdAt;
        header.updatedAt = now;
        header.deletedAt.reset();
        DocumentLedger::headerInPaise(header);
        const bool quotation = header.type == 4;
        const auto prepared = prepareSaleItemModel(lines, now, saleId);
        DocumentStock stock(m_items);
        const auto movements = stock.prepareSaleMovements(prepared, now, header);
        std::optional<TransactionTypeModel> txnType;
        if (!quotation) {
            txnType = repo<TransactionTypeRepository>()->getTransactionType(header.type, QStringLiteral("sale"));
            if (!txnType) {
                emitState(SaleFailure{kTypeNotFound});
                co_return;
            }
        }
        const auto links = DocumentLedger::parseLinks(linkedPaymentData);
        if (!quotation)
            DocumentLedger::checkLinksFit(header.totalAmountWithTax, payments, links);
        const double balance = calculateAmounts(linkedPaymentData, payments, header).at(QStringLiteral("balanceAmt"));

        auto& database = *getIt().get<AppDatabase>();
        database.transaction([&] {
            checkNumberFree(*m_sales, header, std::nullopt);
            if (m_sales->getById(saleId))
                throw failure(QStringLiteral("Sale %1 already exists").arg(saleId));
            m_sales->insert(header);
            for (const auto& line : prepared)
                repo<SaleItemRepository>()->insert(line);
            SaleParts parts;
            parts.sale = header;
            parts.lines = prepared;
            if (additionalCharges && !additionalCharges->empty()) {
                std::vector<AdditionalChargeModel> charges;
                for (auto c : *additionalCharges) {
                    c.saleId = saleId;
                    charges.push_back(c);
                }
                repo<SaleAdditionalChargeRepository>()->saveAllForSale(saleId, charges);
            }
            parts.charges = repo<SaleAdditionalChargeRepository>()->getBySaleId(saleId);
            if (!quotation) {
                if (batchSelections && !batchSelections->empty())
                    parts.picks = stock.persistSalePicks(*batchSelections, prepared, now, header);
                std::vector<QString> sources;
                if (header.saleOrderId && !header.saleOrderId->isEmpty())
                    sources.push_back(*header.saleOrderId);
                if (consolidatedSourceOrderIds)
                    for (const auto& id : *consolidatedSourceOrderIds)
                        if (std::find(sources.begin(), sources.end(), id) == sources.end())
                            sources.push_back(id);
                for (const auto& sourceId : sources) {
                    auto source = m_sales->getById(sourceId);
                    if (!source)
                        continue;
                    source->status = source->type == 4 ? 8 : 2;
                    source->updatedAt = now;
                    m_sales->upsert(*source);
                    if (source->type != 4)
                        repo<TransactionRepository>()->handleConversation(std::nullopt, sourceId);
                    written->sends.push_back(stageSale(storedParts(*source)));
                }
                parts.movements = stock.applyMovements({true, saleId, header.type, header.companyId, header.warehouseId}, movements, now);

                TransactionModel txn;
                txn.id = db::newUuidV4();
                txn.companyId = header.companyId;
                txn.transactionTypeId = txnType->id.value_or(QString());
                txn.financialYearId = header.financialYearId;
                txn.prefixId = header.prefixId;
                txn.receiptNo = header.orderNo;
                txn.partyId = header.customerId;
                txn.transactionType = header.type == 3 ? 2 : 1;
                txn.amount = header.totalAmountWithTax;
                txn.balanceAmount = balance;
                txn.paymentStatus = DocumentLedger::paymentStatusFor(txn.amount, balance);
                txn.saleId = saleId;
                txn.transactionDate = now;
                txn.createdAt = now;
                txn.updatedAt = now;
                txn.isSynced = false;
                repo<TransactionRepository>()->insert(txn);

                DocumentLedger ledger;
                const auto paid = ledger.writePaymentLines(std::nullopt, now, payments, txn, txnType->type, *userId,
                                                           header.companyId, std::nullopt);
                const auto linked = ledger.writeLinks(*txn.id, links, now);
                if (header.type == 2 || header.type == 3) {
                    ledger.moveParty(header.customerId, txn.transactionType, DocumentLedger::partyAmount(txn.amount, paid.lines));
                    parts.party = repo<PartyRepository>()->getById(header.customerId);
                    std::vector<QString> itemIds;
                    for (const auto& l : prepared)
                        itemIds.push_back(l.productId);
                    parts.warehouseUpdates = stock.warehouseItemUpdates(itemIds, header.warehouseId);
                }
                parts.txn = txn;
                parts.payments = paid.lines;
                parts.payments.insert(parts.payments.end(), linked.lines.begin(), linked.lines.end());
                parts.entries = paid.accountEntries;
                parts.linked = linkedPaymentData.is_array() ? linkedPaymentData : OrderedJson::array();
                stageCheques(paid.cheques, written->sends);
            }
            written->sends.insert(written->sends.begin(), stageSale(parts));
            document_activity::record(QStringLiteral("create"), saleId, QStringLiteral("sale"), header.toJson());
            if (parts.txn && header.advanceAmount > 0)
                document_activity::record(QStringLiteral("create"), *parts.txn->id, QStringLiteral("advance_payment"),
                                          OrderedJson{{"sale_id", saleId.toStdString()},
                                                      {"amount", header.advanceAmount},
                                                      {"balance", header.balanceAmount}});
            if (m_withinSave)
                m_withinSave(header);
        });
        written->saleId = saleId;
        m_lastSavedId = saleId;
        loggerDavuveZaz().info(QStringLiteral("[Sale] Create sale order: ") + saleId);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Sale] Error creating sale order/bill: "), e);
        co_return;
    }
    co_await finishWrite(written);
    if (!*alive)
        co_return;
    emitState(SaleSuccess{});
}

QCoro::Task<void> SaleCubit::updateSale(SaleModel sale, std::vector<SaleItemModel> lines, std::vector<TransactionPaymentModel> payments,
                                        OrderedJson linkedPaymentData, std::vector<AdditionalChargeModel> additionalCharges,
                                        std::optional<BatchSelections> batchSelections)
{
    auto alive = m_alive;
    emitState(SaleLoading{});
    if (!hasItemLine(lines)) {
        emitState(SaleFailure{loc("saleEdSelectItem")});
        co_return;
    }
    auto written = std::make_shared<Written>();
    try {
        const auto userId = SessionManager::getUserId();
        if (!userId) {
            emitState(SaleFailure{QStringLiteral("No user ID in session")});
            co_return;
        }
        if (!sale.id || sale.id->isEmpty()) {
            emitState(SaleFailure{QStringLiteral("Sale ID is required for update")});
            co_return;
        }
        const QString saleId = *sale.id;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto stored = m_sales->getById(saleId);
        if (!stored)
            throw failure(QStringLiteral("Sale %1 not found").arg(saleId));
        const bool quotation = sale.type == 4;
        payments = withoutChequeAccounts(std::move(payments));
        SaleModel header = sale;
        header.updatedAt = now;
        header.createdAt = stored->createdAt;
        header.version = stored->version + 1;
        header.deletedAt.reset();
        DocumentLedger::headerInPaise(header);
        const auto prepared = prepareSaleItemModel(lines, now, saleId);
        DocumentStock stock(m_items);
        const auto movements = stock.prepareSaleMovements(prepared, now, header);
        std::optional<TransactionTypeModel> txnType;
        if (!quotation) {
            txnType = repo<TransactionTypeRepository>()->getTransactionType(header.type, QStringLiteral("sale"));
            if (!txnType) {
                emitState(SaleFailure{kTypeNotFound});
                co_return;
            }
        }
        const auto links = DocumentLedger::parseLinks(linkedPaymentData);
        if (!quotation)
            DocumentLedger::checkLinksFit(header.totalAmountWithTax, payments, links);
        const double balance = calculateAmounts(linkedPaymentData, payments, header).at(QStringLiteral("balanceAmt"));
        const auto existingTxn = quotation ? std::nullopt : repo<TransactionRepository>()->getBySaleId(saleId);

        auto& database = *getIt().get<AppDatabase>();
        database.transaction([&] {
            checkNumberFree(*m_sales, header, saleId);
            m_sales->upsert(header);
            std::vector<SaleItemModel> writtenLines;
            std::set<QString> keptIds;
            for (const auto& line : prepared) {
                repo<SaleItemRepository>()->upsert(line);
                writtenLines.push_back(line);
                keptIds.insert(*line.id);
            }
            for (auto old : repo<SaleItemRepository>()->getBySaleId(saleId)) {
                if (!old.id || keptIds.count(*old.id))
                    continue;
                repo<SaleItemRepository>()->softDelete(*old.id);
                old.deletedAt = now;
                writtenLines.push_back(old);
            }
            std::vector<AdditionalChargeModel> charges;
            for (auto c : additionalCharges) {
                c.saleId = saleId;
                charges.push_back(c);
            }
            repo<SaleAdditionalChargeRepository>()->saveAllForSale(saleId, charges);

            SaleParts parts;
            parts.sale = header;
            parts.lines = writtenLines;
            parts.charges = repo<SaleAdditionalChargeRepository>()->getBySaleId(saleId);
            if (!quotation) {
                if (batchSelections) {
                    stock.undoSalePicks(saleId, stored->type);
                    parts.picks = batchSelections->empty() ? std::vector<SaleItemBatchModel>{}
                                                           : stock.persistSalePicks(*batchSelections, prepared, now, header);
                }
                parts.movements = stock.applyMovements({true, saleId, header.type, header.companyId, header.warehouseId}, movements, now);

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
                    txn.transactionType = header.type == 3 ? 2 : 1;
                    txn.transactionDate = now;
                    txn.createdAt = now;
                }
                txn.prefixId = header.prefixId;
                txn.receiptNo = header.orderNo;
                txn.partyId = header.customerId;
                txn.amount = header.totalAmountWithTax;
                txn.balanceAmount = balance;
                txn.paymentStatus = DocumentLedger::paymentStatusFor(txn.amount, balance);
                txn.saleId = saleId;
                txn.transactionTypeId = txnType->id.value_or(QString());
                txn.updatedAt = now;
                txn.isSynced = false;
                repo<TransactionRepository>()->upsert(txn);

                DocumentLedger ledger;
                const auto paid = ledger.writePaymentLines(existingTxn, now, payments, txn, txnType->type, *userId, header.companyId,
                                                           std::nullopt);
                const auto linked = ledger.writeLinks(*txn.id, links, now);
                if (header.type == 2 || header.type == 3) {
                    const double newAmount = DocumentLedger::partyAmount(txn.amount, paid.lines);
                    const qint64 oldDirection = existingTxn ? existingTxn->transactionType : txn.transactionType;
                    if (stored->customerId != header.customerId) {
                        ledger.moveParty(stored->customerId, oldDirection, -oldAmount);
                        ledger.moveParty(header.customerId, txn.transactionType, newAmount);
                    } else if (oldDirection == txn.transactionType) {
                        ledger.moveParty(header.customerId, txn.transactionType, newAmount - oldAmount);
                    } else {
                        ledger.moveParty(header.customerId, oldDirection, -oldAmount);
                        ledger.moveParty(header.customerId, txn.transactionType, newAmount);
                    }
                    parts.party = repo<PartyRepository>()->getById(header.customerId);
                    std::vector<QString> itemIds;
                    for (const auto& l : prepared)
                        itemIds.push_back(l.productId);
                    parts.warehouseUpdates = stock.warehouseItemUpdates(itemIds, header.warehouseId);
                }
                parts.txn = txn;
                parts.payments = paid.lines;
                parts.payments.insert(parts.payments.end(), linked.lines.begin(), linked.lines.end());
                parts.entries = paid.accountEntries;
                parts.linked = linkedPaymentData.is_array() ? linkedPaymentData : OrderedJson::array();
                stageCheques(paid.cheques, written->sends);
            }
            m_sales->bumpCreatedAt(saleId);
            if (auto bumped = m_sales->getById(saleId))
                parts.sale = *bumped;
            written->sends.insert(written->sends.begin(), stageSale(parts));
            if (!quotation)
                document_activity::record(QStringLiteral("update"), saleId, QStringLiteral("sale"), header.toJson(), stored->toJson());
        });
        written->saleId = saleId;
        m_lastSavedId = saleId;
        loggerDavuveZaz().info(QStringLiteral("[Sale] Updated sale order: ") + saleId);
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Sale] Error updating sale order: "), e);
        co_return;
    }
    co_await finishWrite(written);
    if (!*alive)
        co_return;
    emitState(SaleSuccess{});
}

QCoro::Task<void> SaleCubit::updateQuotationStatus(QString id, qint64 status)
{
    auto written = std::make_shared<Written>();
    try {
        const auto stored = m_sales->getById(id);
        if (!stored) {
            loggerDavuveZaz().warning(QStringLiteral("[Sale] updateQuotationStatus: sale ") + id + QStringLiteral(" not found"));
            co_return;
        }
        SaleModel changed = *stored;
        changed.status = status;
        changed.updatedAt = QDateTime::currentDateTimeUtc();
        changed.version = stored->version + 1;
        const QString action = status == 4 ? QStringLiteral("sent")
                             : status == 5 ? QStringLiteral("accepted")
                             : status == 6 ? QStringLiteral("rejected")
                             : status == 8 ? QStringLiteral("converted")
                                           : QStringLiteral("update");
        getIt().get<AppDatabase>()->transaction([&] {
            m_sales->upsert(changed);
            SaleParts parts;
            parts.sale = changed;
            parts.lines = repo<SaleItemRepository>()->getBySaleId(id);
            written->sends.push_back(stageSale(parts));
            document_activity::record(action, id, QStringLiteral("quotation"), changed.toJson(), stored->toJson());
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Sale] updateQuotationStatus error: ") + QString::fromUtf8(e.what()));
        throw;
    }
    co_await finishWrite(written);
}

QCoro::Task<std::optional<SaleModel>> SaleCubit::deleteSaleOrder(QString id)
{
    auto alive = m_alive;
    if (const auto* list = std::get_if<SaleListLoaded>(&state())) {
        SaleListLoaded next = *list;
        next.rows.erase(std::remove_if(next.rows.begin(), next.rows.end(), [&](const SaleOrderListItem& r) { return r.sale.id == id; }),
                        next.rows.end());
        next.totalCount = std::max<qint64>(0, next.totalCount - 1);
        emitState(next);
    }
    auto written = std::make_shared<Written>();
    std::optional<SaleModel> stored;
    try {
        stored = m_sales->getById(id);
        if (!stored) {
            loggerDavuveZaz().warning(QStringLiteral("[Sale][deleteSaleOrder] Sale already deleted, reloading list"));
            co_await reloadList();
            co_return std::nullopt;
        }
        const QDateTime now = QDateTime::currentDateTimeUtc();
        getIt().get<AppDatabase>()->transaction([&] {
            DocumentStock stock(m_items);
            DocumentLedger ledger;
            SaleParts parts;
            SaleModel deleted = *stored;
            deleted.deletedAt = now;
            deleted.updatedAt = now;
            deleted.version = stored->version + 1;
            parts.sale = deleted;
            parts.lines = repo<SaleItemRepository>()->getBySaleId(id);
            for (auto& l : parts.lines)
                l.deletedAt = now;
            std::vector<QString> itemIds;
            for (const auto& l : parts.lines)
                itemIds.push_back(l.productId);
            parts.movements = stock.removeMovements({true, id, stored->type, stored->companyId, stored->warehouseId}, now);
            // The body carries the removed picks and their batches as they stand after.
            parts.picks = stock.undoSalePicks(id, stored->type);
            const auto txn = repo<TransactionRepository>()->getBySaleId(id);
            if (txn) {
                // What the bill moved its party by, asked before its cheques go (a bounced one paid nothing).
                const double partyAmount = DocumentLedger::partyAmount(txn->amount, repo<TransactionPaymentRepository>()->listByTransaction(*txn->id));
                const auto links = ledger.removeLinks(*txn->id, now);
                const auto removed = ledger.removePaymentLines(*txn->id, now);
                if (stored->type == 2 || stored->type == 3) {
                    ledger.moveParty(stored->customerId, txn->transactionType, -partyAmount);
                    parts.party = repo<PartyRepository>()->getById(stored->customerId);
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
            repo<TransactionPaymentRepository>()->softDeleteBySaleId(id, now);
            repo<TransactionRepository>()->softDeleteBySale(id, now);
            repo<SaleItemRepository>()->softDeleteBySaleId(id, now);
            parts.charges = repo<SaleAdditionalChargeRepository>()->getBySaleId(id);
            repo<SaleAdditionalChargeRepository>()->saveAllForSale(id, {});
            m_sales->softDelete(id, now);
            if (stored->type == 2 || stored->type == 3)
                parts.warehouseUpdates = stock.warehouseItemUpdates(itemIds, stored->warehouseId);

            // The converted source gets back what the conversion took from it.
            if (stored->saleOrderId && !stored->saleOrderId->isEmpty())
                if (auto source = m_sales->getById(*stored->saleOrderId)) {
                    source->status = source->type == 4 ? 5 : 1;
                    source->updatedAt = now;
                    source->version += 1;
                    m_sales->upsert(*source);
                    if (source->type != 4)
                        if (const auto sourceTxn = repo<TransactionRepository>()->getBySaleId(*source->id)) {
                            const auto type = repo<TransactionTypeRepository>()->getTransactionType(source->type, QStringLiteral("sale"));
                            ledger.syncAccountEntries(*sourceTxn->id, type ? type->type : sourceTxn->transactionType,
                                                      SessionManager::getUserId().value_or(QString()), now, std::nullopt);
                        }
                    written->sends.push_back(stageSale(storedParts(*source)));
                }

            OrderedJson body = parts.txn ? saleBody(parts) : [&] {
                OrderedJson b;
                b["id"] = id.toStdString();
                b["order_no"] = stored->orderNo ? OrderedJson(stored->orderNo->toStdString()) : OrderedJson(nullptr);
                b["customer_id"] = stored->customerId.toStdString();
                b["warehouse_id"] = stored->warehouseId.toStdString();
                b["type"] = stored->type;
                OrderedJson items = OrderedJson::array();
                for (const auto& l : parts.lines) {
                    OrderedJson j = l.toJson();
                    j.erase("created_at");
                    j.erase("updated_at");
                    items.push_back(j);
                }
                b["items"] = items;
                b["stock_transactions"] = OrderedJson::array();
                b["payments"] = OrderedJson::array();
                b["account_transactions"] = OrderedJson::array();
                b["warehouse_item_updates"] = OrderedJson::array();
                OrderedJson charges = OrderedJson::array();
                for (const auto& c : parts.charges) {
                    OrderedJson j = c.toJson();
                    if (j.value("sale_id", OrderedJson()).is_null())
                        j["sale_id"] = id.toStdString();
                    charges.push_back(j);
                }
                b["additional_charges"] = charges;
                return b;
            }();
            body["deleted_at"] = now.toUTC().toString(Qt::ISODateWithMs).toStdString();
            const QString row = document_sync::stage(body, QStringLiteral("sale_order_delete"));
            written->sends.insert(written->sends.begin(),
                                  DocumentSend{row, QStringLiteral("/sales/sync-delete"), QStringLiteral("sale_order_delete"), id,
                                               [id](std::optional<qint64>) {
                                                   loggerDavuveZaz().info(QStringLiteral("[Sale] markSynced sale order delete id: ") + id);
                                               }});
            document_activity::record(QStringLiteral("delete"), id, QStringLiteral("sale"), deleted.toJson(), stored->toJson());
        });
        loggerDavuveZaz().info(QStringLiteral("[Sale][deleteSaleOrder] Sale order deleted successfully"));
    } catch (const std::exception& e) {
        fail(QStringLiteral("[Sale] Failed to delete sale order: "), e);
        co_return std::nullopt;
    }
    co_await finishWrite(written);
    if (!*alive)
        co_return stored;
    co_await reloadList();
    co_return stored;
}
