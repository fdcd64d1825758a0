// Filling the sale editor from a stored sale (edit, duplicate, conversion, return from a bill)
// and from the sale orders it combines into one bill.

#include "cubit/document_editor/document_editor_rows.h"
#include "models/stored_codes.h"
#include "cubit/sale/sale_cubit.h"
#include "cubit/sale_editor/sale_editor_cubit.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "repositories/item_repository.h"
#include "repositories/sale_additional_charge_repository.h"
#include "repositories/sale_item_batch_repository.h"
#include "db/app_database.h"
#include "db/table_base.h"
#include "generated/app_localizations.h"
#include "services/documents/document_stock.h"
#include "platform/logger/logger.h"

namespace {

using document_totals::decimalText;

// A stored pick as the grid holds it: its quantity in the line's unit (the store keeps base units).
BatchModel batchOfPick(const SaleItemBatchModel& p, DocumentStock& stock, const QString& unitId)
{
    BatchModel b;
    b.id = p.batchId;
    b.itemId = p.itemId;
    b.batchNumber = p.batchNumber;
    b.expiryDate = p.batchExpiryDate;
    b.quantity = stock.lineQuantity(p.itemId, unitId, p.quantity);
    b.mrp = p.batchMrp;
    b.costPrice = p.batchCostPrice;
    b.sellingPrice = p.batchSellingPrice;
    b.isSynced = false;
    return b;
}

// One merged line of the orders being combined.
struct ConsolidatedLine {
    SaleItemModel line; // quantities and amounts summed over the merged lines
    std::vector<SaleItemBatchModel> picks;

    static ConsolidatedLine fromItem(const SaleItemModel& l, const std::vector<SaleItemBatchModel>& picks)
    {
        ConsolidatedLine c{l, picks};
        c.line.id.reset();
        c.line.groupDate.reset();
        return c;
    }

    void add(const SaleItemModel& l, const std::vector<SaleItemBatchModel>& more)
    {
        line.quantity += l.quantity;
        line.subTotal += l.subTotal;
        line.totalDiscount += l.totalDiscount;
        line.taxableAmount += l.taxableAmount;
        line.totalTax += l.totalTax;
        line.totalAmount += l.totalAmount;
        for (const auto& p : more) {
            auto it = std::find_if(picks.begin(), picks.end(), [&](const SaleItemBatchModel& h) { return h.batchId == p.batchId; });
            if (it != picks.end())
                it->quantity += p.quantity;
            else
                picks.push_back(p);
        }
    }
};

QString mergeKey(const SaleItemModel& l, const std::vector<SaleItemBatchModel>& picks)
{
    QStringList batchIds;
    for (const auto& p : picks)
        batchIds << p.batchId;
    batchIds.sort();
    return QStringList{l.productId, l.unitId, decimalText(l.pricePerUnit), decimalText(l.discountPercentage),
                       l.taxGroupId.value_or(QString()), batchIds.join(QLatin1Char(','))}
        .join(QLatin1Char('|'));
}

std::map<QString, std::vector<SaleItemBatchModel>> picksByLine(SaleItemBatchRepository& picks, const QString& saleId)
{
    std::map<QString, std::vector<SaleItemBatchModel>> out;
    for (const auto& p : picks.getBatchesForSale(saleId))
        out[p.saleItemId].push_back(p);
    return out;
}

} // namespace

QCoro::Task<void> SaleEditorCubit::loadSaleOrderForEdit()
{
    auto alive = m_alive;
    const QString saleId = state().opening.saleId.value_or(QString());
    try {
        const auto sale = m_sale->getSaleById(saleId);
        if (!sale || isClosed()) {
            update([](SaleEditorState& s) { s.loadingStored = false; });
            co_return;
        }
        const auto party = findParty(sale->customerId);
        const SaleEditorState before = state();
        const bool convert = before.isConvertMode;
        const bool duplicate = before.isDuplicateMode;
        const bool fromBill = before.isReturnFromBill;
        const DocumentType type = before.opening.type;
        update([&](SaleEditorState& s) {
            s.loadedSale = sale;
            if (convert) {
                s.description = sale->description.value_or(QString());
                s.selectedPrefixId.reset();
                s.selectedPrefix = QStringLiteral("NONE");
                s.orderDate = QDateTime::currentDateTime();
                s.dueDate = sale->dueDate;
                s.referenceNo = sale->orderNo.value_or(QString());
                s.referenceDate = sale->orderDate;
                s.sourceOrderId = sale->id;
                s.orderNo.clear();
            } else if (duplicate) {
                s.orderDate = QDateTime::currentDateTime();
                s.dueDate = sale->dueDate;
            } else if (fromBill) {
                s.orderNo.clear();
                s.sourceBillId = sale->id;
                s.referenceNo = sale->orderNo.value_or(QString());
                s.referenceDate = sale->orderDate;
            } else {
                s.orderNo = sale->orderNo.value_or(QString());
                s.orderDate = sale->orderDate.toLocalTime();
                if (sale->type == DocumentType::quotation)
                    s.storedQuotationStatus = sale->status;
            }
            if (!convert) {
                s.description = sale->description.value_or(QString());
                s.referenceNotes = sale->referenceNotes.value_or(QString());
                s.advancePaymentNote = sale->advancePaymentNote.value_or(QString());
                s.terms = sale->termsAndConditions.value_or(QString());
                s.selectedPrefixId = sale->prefixId ? sale->prefixId : std::optional<QString>(QStringLiteral("NONE"));
                s.dueDate = sale->dueDate;
            }
            s.selectedParty = party;
            placeFromStored(s, sale->warehouseId, sale->companyId, sale->priceTaxType, sale->totalAmount);
            if (type == DocumentType::bill && !convert && !duplicate) {
                s.referenceNo = sale->referenceNo.value_or(QString());
                s.referenceDate = sale->referenceDate;
                s.sourceOrderId = sale->saleOrderId;
            }
            if (type == DocumentType::returnNote && !fromBill && !duplicate) {
                s.referenceNo = sale->referenceNo.value_or(QString());
                s.referenceDate = sale->referenceDate;
                s.sourceBillId = sale->saleBillId;
            }
        });
        if (!party)
            showError(loc("saleEdCustomerMissing"));
        if (!state().selectedWarehouse)
            showError(loc("saleEdWarehouseMissing"));

        loadSaleItemIds(saleId);
        loadSaleOrderItems(saleId);
        loadSaleItemBatches(saleId);
        loadAdditionalCharges(saleId);
        if (!duplicate && !fromBill) {
            try {
                takePaymentRows(m_sale->getSalePayments(saleId), convert, true);
            } catch (const std::exception& e) {
                showError(locFormat("saleEdLoadPaymentsError", {QString::fromUtf8(e.what())}));
            }
            try {
                takeLinkedPayments(m_sale->getLinkedSalePaymentTran(saleId));
            } catch (const std::exception&) {
                showError(loc("saleEdLinkedLoadError"));
            }
        }
        update([](SaleEditorState& s) { s.loadingStored = false; });
        takeBaseline();
        if ((state().opening.isDuplicate && state().isDuplicateMode) || convert || fromBill) {
            update([](SaleEditorState& s) { s.isDuplicateMode = false; });
            QCoro::Task<void> number = generateOrderNumber();
            co_await std::move(number);
        }
    } catch (const std::exception& e) {
        if (*alive)
            openingFailed(locFormat("saleEdLoadError", {QString::fromUtf8(e.what())}));
    }
}

void SaleEditorCubit::loadSaleItemIds(const QString& saleId)
{
    try {
        if (const auto lines = m_sale->getSaleItems(saleId)) {
            std::vector<QString> ids;
            for (const auto& l : *lines)
                ids.push_back(l.productId);
            update([&](SaleEditorState& s) { s.saleItemIds = std::move(ids); });
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to load sale item IDs: ") + QString::fromUtf8(e.what()));
    }
}

void SaleEditorCubit::loadSaleOrderItems(const QString& saleId)
{
    try {
        auto lines = m_sale->getSaleItems(saleId);
        if (!lines || lines->empty()) {
            update([](SaleEditorState& s) {
                s.initialRows.clear();
                s.initialRowsVersion++;
            });
            return;
        }
        const bool grouped = std::any_of(lines->begin(), lines->end(), [](const SaleItemModel& l) { return l.groupDate && !l.groupDate->isEmpty(); });
        if (grouped)
            std::stable_sort(lines->begin(), lines->end(), [](const SaleItemModel& a, const SaleItemModel& b) {
                return a.groupDate.value_or(QString()) < b.groupDate.value_or(QString());
            });
        const bool copy = state().isDuplicateMode || state().isConvertMode || state().isReturnFromBill;
        QList<DocumentLine> rows;
        std::vector<std::optional<QString>> lineIds;
        for (const auto& l : *lines) {
            const auto item = m_documents.items->getSingleItem(l.productId);
            rows << document_rows::lineOfStored(l, copy, item ? std::optional<QString>(item->name) : std::nullopt, item && item->deletedAt);
            lineIds.push_back(l.id);
        }
        dropSummary();
        update([&](SaleEditorState& s) {
            s.initialRows = rows;
            s.initialRowsVersion++;
            s.orderItems = rows;
            s.storedLineIds = lineIds;
            if (grouped)
                s.groupByDate = true;
        });
    } catch (const std::exception& e) {
        showError(locFormat("saleEdLoadItemsError", {QString::fromUtf8(e.what())}));
    }
}

void SaleEditorCubit::loadSaleItemBatches(const QString& saleId)
{
    if (state().opening.type == DocumentType::quotation)
        return;
    try {
        const auto groups = picksByLine(*m_documents.salePicks, saleId);
        if (groups.empty())
            return;
        std::map<int, std::vector<BatchModel>> byRow;
        const DocumentStores& stores = m_documents;
        ItemCache items(stores.items, QStringLiteral("[Sale]"));
        DocumentStock stock(items, stores);
        const SaleEditorState& s = state();
        for (int i = 0; i < s.orderItems.size(); ++i) {
            std::optional<QString> id = s.orderItems[i].id;
            if (!id && size_t(i) < s.storedLineIds.size())
                id = s.storedLineIds[size_t(i)];
            if (!id)
                continue;
            auto it = groups.find(*id);
            if (it == groups.end() || it->second.empty())
                continue;
            std::vector<BatchModel> list;
            const QString unitId = s.orderItems[i].unitId.value_or(QString());
            for (const auto& p : it->second)
                list.push_back(batchOfPick(p, stock, unitId));
            byRow[i] = std::move(list);
        }
        handPersistedBatches(std::move(byRow));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Sale] Failed to pre-load sale_item_batches: ") + QString::fromUtf8(e.what()));
    }
}

void SaleEditorCubit::loadAdditionalCharges(const QString& saleId)
{
    try {
        loggerDavuveZaz().info(QStringLiteral("[AdditionalCharges] Loading charges for sale ") + saleId);
        const auto stored = m_documents.saleCharges->getBySaleId(saleId);
        loggerDavuveZaz().info(QStringLiteral("[AdditionalCharges] Loaded %1 charges from database").arg(stored.size()));
        // A document stored as new (copy, conversion, return) gets charges of its own: charge ids
        // are unique across documents and the source keeps its charges.
        const bool copy = state().isDuplicateMode || state().isConvertMode || state().isReturnFromBill;
        std::vector<AdditionalChargeModel> charges;
        bool hasDiscount = false;
        for (const auto& c : stored) {
            const bool discount = c.name == document_totals::kSpecialCashDiscount;
            if (copy && discount)
                continue;
            AdditionalChargeModel next = c;
            if (copy) {
                next.id = db::newUuidV4();
                next.saleId.reset();
            }
            if (discount)
                next.isSystemGenerated = true;
            charges.push_back(next);
            hasDiscount = hasDiscount || discount;
        }
        dropSummary();
        update([&](SaleEditorState& s) {
            s.additionalCharges = std::move(charges);
            s.hasSpecialCashDiscountCharge = hasDiscount;
        });
        syncSpecialCashDiscountCharge();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to load extra charges: ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> SaleEditorCubit::loadConsolidatedOrders()
{
    auto alive = m_alive;
    try {
        std::map<QDate, std::vector<std::pair<QString, ConsolidatedLine>>> byDate;
        QStringList numbers;
        std::optional<SaleModel> first;
        for (const QString& id : state().opening.consolidatedSourceOrderIds) {
            const auto sale = m_sale->getSaleById(id);
            if (!sale)
                continue;
            if (!first)
                first = sale;
            if (sale->orderNo && !sale->orderNo->isEmpty())
                numbers << *sale->orderNo;
            const QDate day = sale->orderDate.toLocalTime().date();
            auto lines = m_sale->getSaleItems(id).value_or(std::vector<SaleItemModel>{});
            const auto picks = picksByLine(*m_documents.salePicks, id);
            auto& bucket = byDate[day];
            for (const auto& l : lines) {
                std::vector<SaleItemBatchModel> linePicks;
                if (l.id)
                    if (auto it = picks.find(*l.id); it != picks.end())
                        linePicks = it->second;
                const QString key = mergeKey(l, linePicks);
                auto it = std::find_if(bucket.begin(), bucket.end(), [&](const auto& e) { return e.first == key; });
                if (it != bucket.end())
                    it->second.add(l, linePicks);
                else
                    bucket.emplace_back(key, ConsolidatedLine::fromItem(l, linePicks));
            }
        }
        if (!first || isClosed()) {
            update([](SaleEditorState& s) { s.loadingStored = false; });
            co_return;
        }
        const auto party = findParty(first->customerId);

        QList<DocumentLine> rows;
        std::vector<QString> itemIds;
        std::map<int, std::vector<BatchModel>> byRow;
        std::map<QString, std::optional<ItemModel>> names;
        const DocumentStores& stores = m_documents;
        ItemCache items(stores.items, QStringLiteral("[Sale]"));
        DocumentStock stock(items, stores);
        for (const auto& [day, bucket] : byDate) {
            const QString groupDate = day.toString(Qt::ISODate);
            for (const auto& [key, c] : bucket) {
                const QString& itemId = c.line.productId;
                if (!names.count(itemId))
                    names[itemId] = m_documents.items->getSingleItem(itemId);
                const auto& item = names[itemId];
                if (std::find(itemIds.begin(), itemIds.end(), itemId) == itemIds.end())
                    itemIds.push_back(itemId);
                // A missing or deleted item is marked so that the save asks for its removal.
                DocumentLine r = document_rows::lineOfStored(c.line, true, item ? std::optional<QString>(item->name) : std::nullopt,
                                                             item && item->deletedAt);
                r.groupDate = groupDate;
                if (!c.picks.empty()) {
                    std::vector<BatchModel> list;
                    for (const auto& p : c.picks)
                        list.push_back(batchOfPick(p, stock, c.line.unitId));
                    byRow[int(rows.size())] = std::move(list);
                }
                rows << r;
            }
        }
        if (isClosed())
            co_return;
        dropSummary();
        update([&](SaleEditorState& s) {
            s.selectedParty = party;
            placeFromStored(s, first->warehouseId, first->companyId, first->priceTaxType);
            s.orderDate = QDateTime::currentDateTime();
            s.description = locFormat("saleEdCombinedFrom", {numbers.join(QStringLiteral(", "))});
            s.initialRows = rows;
            s.initialRowsVersion++;
            s.orderItems = rows;
            s.saleItemIds = itemIds;
            s.storedLineIds.assign(size_t(rows.size()), std::nullopt);
            s.loadingStored = false;
        });
        if (!party)
            showError(loc("saleEdCustomerMissing"));
        if (!state().selectedWarehouse)
            showError(loc("saleEdWarehouseMissing"));
        handPersistedBatches(std::move(byRow));
        syncSpecialCashDiscountCharge();
        QCoro::Task<void> number = generateOrderNumber();
        co_await std::move(number);
    } catch (const std::exception& e) {
        if (*alive)
            openingFailed(locFormat("saleEdConsolidateError", {QString::fromUtf8(e.what())}));
    }
}
