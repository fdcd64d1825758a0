// Filling the sale editor from a stored sale (edit, duplicate, conversion, return from a bill)
// and from the sale orders it combines into one bill.

#include "cubit/sale/sale_cubit.h"
#include "cubit/sale_editor/sale_editor_cubit.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "db/repositories/item_repository.h"
#include "db/repositories/party_repository.h"
#include "db/repositories/sale_additional_charge_repository.h"
#include "db/repositories/sale_item_batch_repository.h"
#include "db/app_database.h"
#include "db/table_base.h"
#include "generated/app_localizations.h"
#include "service_locator.h"
#include "utils/logger/logger.h"

#include <QTimer>

#include <set>

namespace {

template <typename T>
std::shared_ptr<T> repo()
{
    return getIt().get<T>();
}

using document_totals::decimalText;

QVariant textOrNull(const std::optional<QString>& v)
{
    return v ? QVariant(*v) : QVariant();
}

BatchModel batchOfPick(const SaleItemBatchModel& p)
{
    BatchModel b;
    b.id = p.batchId;
    b.itemId = p.itemId;
    b.batchNumber = p.batchNumber;
    b.expiryDate = p.batchExpiryDate;
    b.quantity = p.quantity;
    b.mrp = p.batchMrp;
    b.costPrice = p.batchCostPrice;
    b.sellingPrice = p.batchSellingPrice;
    b.isSynced = false;
    return b;
}

// One merged line of the orders being combined.
struct ConsolidatedLine {
    QString itemId;
    QString unitId;
    double price = 0;
    double discountPercentage = 0;
    std::optional<QString> taxGroupId;
    double taxPercentage = 0;
    std::optional<QString> description;
    double quantity = 0;
    double subTotal = 0;
    double discount = 0;
    double taxable = 0;
    double tax = 0;
    double total = 0;
    std::vector<SaleItemBatchModel> picks;

    static ConsolidatedLine fromItem(const SaleItemModel& l, const std::vector<SaleItemBatchModel>& picks)
    {
        ConsolidatedLine c;
        c.itemId = l.productId;
        c.unitId = l.unitId;
        c.price = l.pricePerUnit;
        c.discountPercentage = l.discountPercentage;
        c.taxGroupId = l.taxGroupId;
        c.taxPercentage = l.taxPercentage;
        c.description = l.description;
        c.quantity = l.quantity;
        c.subTotal = l.subTotal;
        c.discount = l.totalDiscount;
        c.taxable = l.taxableAmount;
        c.tax = l.totalTax;
        c.total = l.totalAmount;
        c.picks = picks;
        return c;
    }

    void add(const SaleItemModel& l, const std::vector<SaleItemBatchModel>& more)
    {
        quantity += l.quantity;
        subTotal += l.subTotal;
        discount += l.totalDiscount;
        taxable += l.taxableAmount;
        tax += l.totalTax;
        total += l.totalAmount;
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

std::map<QString, std::vector<SaleItemBatchModel>> picksByLine(const QString& saleId)
{
    std::map<QString, std::vector<SaleItemBatchModel>> out;
    for (const auto& p : repo<SaleItemBatchRepository>()->getBatchesForSale(saleId))
        out[p.saleItemId].push_back(p);
    return out;
}

} // namespace

std::optional<PartyModel> SaleEditorCubit::findParty(const QString& id)
{
    for (const auto& p : state().parties)
        if (p.id == id)
            return p;
    if (auto p = repo<PartyRepository>()->getById(id)) {
        update([&](SaleEditorState& s) {
            if (std::none_of(s.parties.begin(), s.parties.end(), [&](const PartyModel& q) { return q.id == p->id; }))
                s.parties.push_back(*p);
        });
        return p;
    }
    // The stored customer is gone: the user chooses another one instead of the editor guessing.
    return std::nullopt;
}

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
        const qint64 type = before.opening.type;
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
                if (sale->type == 4)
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
            s.selectedWarehouse.reset();
            for (const auto& w : s.warehouses)
                if (w.id == sale->warehouseId)
                    s.selectedWarehouse = w;
            s.selectedFirm.reset();
            s.keptCompanyId.reset();
            for (const auto& f : s.firms)
                if (f.id == sale->companyId)
                    s.selectedFirm = f;
            if (!s.selectedFirm)
                s.keptCompanyId = sale->companyId; // firms not loaded yet, or the firm is gone: keep the stored company
            s.priceTaxType = sale->priceTaxType == 1 ? 1 : 2;
            if (type == 2 && !convert && !duplicate) {
                s.referenceNo = sale->referenceNo.value_or(QString());
                s.referenceDate = sale->referenceDate;
                s.sourceOrderId = sale->saleOrderId;
            }
            if (type == 3 && !fromBill && !duplicate) {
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
            loadSaleOrderPayments(saleId);
            loadLinkedPayments(saleId);
        }
        update([](SaleEditorState& s) { s.loadingStored = false; });
        takeBaseline();
        if ((state().opening.isDuplicate && state().isDuplicateMode) || convert || fromBill) {
            update([](SaleEditorState& s) { s.isDuplicateMode = false; });
            QCoro::Task<void> number = generateOrderNumber();
            co_await std::move(number);
        }
    } catch (const std::exception& e) {
        if (!*alive)
            co_return;
        update([](SaleEditorState& s) { s.loadingStored = false; });
        showError(locFormat("saleEdLoadError", {QString::fromUtf8(e.what())}));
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
        QList<QVariantMap> rows;
        std::vector<std::optional<QString>> lineIds;
        for (const auto& l : *lines) {
            const auto item = repo<ItemRepository>()->getSingleItem(l.productId);
            QVariantMap r;
            r[QStringLiteral("id")] = copy ? QVariant() : textOrNull(l.id);
            r[QStringLiteral("itemId")] = l.productId;
            r[QStringLiteral("itemName")] = item ? item->name : loc("saleEdDeletedItem");
            r[QStringLiteral("isDeleted")] = (!item || item->deletedAt) ? QStringLiteral("true") : QStringLiteral("false");
            r[QStringLiteral("qty")] = decimalText(l.quantity);
            r[QStringLiteral("unitId")] = l.unitId;
            r[QStringLiteral("price")] = decimalText(l.pricePerUnit);
            r[QStringLiteral("discPct")] = decimalText(l.discountPercentage);
            r[QStringLiteral("discAmt")] = decimalText(l.totalDiscount);
            r[QStringLiteral("taxGroupId")] = textOrNull(l.taxGroupId);
            r[QStringLiteral("taxPct")] = decimalText(l.taxPercentage);
            r[QStringLiteral("taxAmt")] = decimalText(l.totalTax);
            r[QStringLiteral("lineSubtotal")] = decimalText(l.subTotal);
            r[QStringLiteral("taxableAmt")] = decimalText(l.taxableAmount);
            r[QStringLiteral("lineTotal")] = decimalText(l.totalAmount);
            r[QStringLiteral("description")] = l.description.value_or(QString());
            r[QStringLiteral("groupDate")] = textOrNull(l.groupDate);
            rows << r;
            lineIds.push_back(l.id);
        }
        m_summaryCache.reset();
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
    if (state().opening.type == 4)
        return;
    try {
        const auto groups = picksByLine(saleId);
        if (groups.empty())
            return;
        std::map<int, std::vector<BatchModel>> byRow;
        const SaleEditorState& s = state();
        for (int i = 0; i < s.orderItems.size(); ++i) {
            std::optional<QString> id;
            const QVariant rowId = s.orderItems[i].value(QStringLiteral("id"));
            if (!rowId.isNull() && rowId.isValid())
                id = rowId.toString();
            else if (size_t(i) < s.storedLineIds.size())
                id = s.storedLineIds[size_t(i)];
            if (!id)
                continue;
            auto it = groups.find(*id);
            if (it == groups.end() || it->second.empty())
                continue;
            std::vector<BatchModel> list;
            for (const auto& p : it->second)
                list.push_back(batchOfPick(p));
            byRow[i] = std::move(list);
        }
        handPersistedBatches(std::move(byRow));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Sale] Failed to pre-load sale_item_batches: ") + QString::fromUtf8(e.what()));
    }
}

void SaleEditorCubit::handPersistedBatches(std::map<int, std::vector<BatchModel>> byRow)
{
    if (byRow.empty())
        return;
    // The grid takes the picks after the frame that shows it with the loaded rows.
    QPointer<SaleEditorCubit> self(this);
    QTimer::singleShot(0, this, [self, byRow = std::move(byRow)] {
        if (!self || self->isClosed() || !self->m_grid)
            return;
        for (const auto& [row, list] : byRow)
            self->m_grid->setPersistedBatchesForRow(row, list);
    });
}

void SaleEditorCubit::loadAdditionalCharges(const QString& saleId)
{
    try {
        loggerDavuveZaz().info(QStringLiteral("[AdditionalCharges] Loading charges for sale ") + saleId);
        const auto stored = repo<SaleAdditionalChargeRepository>()->getBySaleId(saleId);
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
        m_summaryCache.reset();
        update([&](SaleEditorState& s) {
            s.additionalCharges = std::move(charges);
            s.hasSpecialCashDiscountCharge = hasDiscount;
        });
        syncSpecialCashDiscountCharge();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to load extra charges: ") + QString::fromUtf8(e.what()));
    }
}

void SaleEditorCubit::loadSaleOrderPayments(const QString& saleId)
{
    try {
        const auto lines = m_sale->getSalePayments(saleId);
        const bool convert = state().isConvertMode;
        QList<QVariantMap> rows;
        if (lines)
            for (const auto& p : *lines) {
                QVariantMap r;
                r[QStringLiteral("id")] = convert ? QString() : p.id.value_or(QString());
                r[QStringLiteral("mode")] = p.paymentType == 2 ? QString() : p.accountId.value_or(QString());
                r[QStringLiteral("amount")] = decimalText(p.amount);
                r[QStringLiteral("ref")] = p.refNo.value_or(QString());
                if (p.chequeId)
                    r[QStringLiteral("chequeId")] = *p.chequeId;
                rows << r;
            }
        update([&](SaleEditorState& s) { s.paymentRows = rows; });
        syncSpecialCashDiscountCharge();
    } catch (const std::exception& e) {
        showError(locFormat("saleEdLoadPaymentsError", {QString::fromUtf8(e.what())}));
    }
}

void SaleEditorCubit::loadLinkedPayments(const QString& saleId)
{
    try {
        const auto links = m_sale->getLinkedSalePaymentTran(saleId);
        if (links && links->is_array() && !links->empty())
            update([&](SaleEditorState& s) { s.linkedPaymentData = *links; });
    } catch (const std::exception&) {
        showError(loc("saleEdLinkedLoadError"));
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
            const auto picks = picksByLine(id);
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

        QList<QVariantMap> rows;
        std::vector<QString> itemIds;
        std::map<int, std::vector<BatchModel>> byRow;
        std::map<QString, std::optional<ItemModel>> names;
        for (const auto& [day, bucket] : byDate) {
            const QString groupDate = day.toString(Qt::ISODate);
            for (const auto& [key, c] : bucket) {
                if (!names.count(c.itemId))
                    names[c.itemId] = repo<ItemRepository>()->getSingleItem(c.itemId);
                const auto& item = names[c.itemId];
                if (std::find(itemIds.begin(), itemIds.end(), c.itemId) == itemIds.end())
                    itemIds.push_back(c.itemId);
                QVariantMap r;
                r[QStringLiteral("id")] = QVariant();
                r[QStringLiteral("itemId")] = c.itemId;
                r[QStringLiteral("itemName")] = item ? item->name : loc("saleEdDeletedItem");
                // A missing or deleted item is marked so that the save asks for its removal.
                r[QStringLiteral("isDeleted")] = (!item || item->deletedAt) ? QStringLiteral("true") : QStringLiteral("false");
                r[QStringLiteral("qty")] = decimalText(c.quantity);
                r[QStringLiteral("unitId")] = c.unitId;
                r[QStringLiteral("price")] = decimalText(c.price);
                r[QStringLiteral("discPct")] = decimalText(c.discountPercentage);
                r[QStringLiteral("discAmt")] = decimalText(c.discount);
                r[QStringLiteral("taxGroupId")] = textOrNull(c.taxGroupId);
                r[QStringLiteral("taxPct")] = decimalText(c.taxPercentage);
                r[QStringLiteral("taxAmt")] = decimalText(c.tax);
                r[QStringLiteral("lineSubtotal")] = decimalText(c.subTotal);
                r[QStringLiteral("taxableAmt")] = decimalText(c.taxable);
                r[QStringLiteral("lineTotal")] = decimalText(c.total);
                r[QStringLiteral("description")] = c.description.value_or(QString());
                r[QStringLiteral("groupDate")] = groupDate;
                if (!c.picks.empty()) {
                    std::vector<BatchModel> list;
                    for (const auto& p : c.picks)
                        list.push_back(batchOfPick(p));
                    byRow[int(rows.size())] = std::move(list);
                }
                rows << r;
            }
        }
        if (isClosed())
            co_return;
        m_summaryCache.reset();
        update([&](SaleEditorState& s) {
            s.selectedParty = party;
            s.selectedWarehouse.reset();
            for (const auto& w : s.warehouses)
                if (w.id == first->warehouseId)
                    s.selectedWarehouse = w;
            s.selectedFirm.reset();
            s.keptCompanyId.reset();
            for (const auto& f : s.firms)
                if (f.id == first->companyId)
                    s.selectedFirm = f;
            if (!s.selectedFirm)
                s.keptCompanyId = first->companyId;
            s.priceTaxType = first->priceTaxType == 1 ? 1 : 2;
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
        if (!*alive)
            co_return;
        update([](SaleEditorState& s) { s.loadingStored = false; });
        showError(locFormat("saleEdConsolidateError", {QString::fromUtf8(e.what())}));
    }
}
