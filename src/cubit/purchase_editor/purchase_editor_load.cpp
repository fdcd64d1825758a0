// Filling the purchase editor from a stored purchase: edit, duplicate, an order turned into a
// bill, a bill turned into a return.

#include "cubit/document_editor/document_editor_rows.h"
#include "models/stored_codes.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/purchase_editor/purchase_editor_cubit.h"
#include "cubit/purchase_editor/purchase_editor_grid.h"
#include "repositories/item_repository.h"
#include "repositories/purchase_additional_charge_repository.h"
#include "repositories/purchase_item_batch_repository.h"
#include "db/table_base.h"
#include "generated/app_localizations.h"
#include "services/documents/document_stock.h"
#include "platform/logger/logger.h"

namespace {

// The batch a stored line arrived in, as the grid holds it (its quantity in the line's unit: the
// store keeps base units); a copy gets a batch id of its own.
BatchModel batchOfRow(const PurchaseItemBatchModel& r, bool newId, DocumentStock& stock, const QString& unitId)
{
    BatchModel b;
    b.id = newId ? db::newUuidV4() : r.batchId;
    b.itemId = r.itemId;
    b.batchNumber = r.batchNumber;
    b.manufacturingDate = r.batchManufacturingDate;
    b.expiryDate = r.batchExpiryDate;
    b.quantity = stock.lineQuantity(r.itemId, unitId, r.quantity);
    b.mrp = r.batchMrp;
    b.costPrice = r.batchCostPrice;
    b.sellingPrice = r.batchSellingPrice;
    b.notes = r.batchNotes;
    b.isSynced = false;
    return b;
}

} // namespace

// Works in a fixed order: header fields, lines, payments, charges, then the end of loading, the
// baseline and last a new number. A failure in the lines, payments or charges is caught at that
// step and the rest still loads; other exceptions end in openingFailed.
QCoro::Task<void> PurchaseEditorCubit::loadPurchaseOrderForEdit()
{
    auto alive = m_alive;
    const QString purchaseId = state().opening.purchaseId.value_or(QString());
    try {
        const auto purchase = m_purchase->getPurchaseById(purchaseId);
        // A purchase that is not found leaves the fields as they were and only ends the loading; a
        // failed read has already been reported by getPurchaseById.
        if (!purchase || isClosed()) {
            update([](PurchaseEditorState& s) { s.loadingStored = false; });
            co_return;
        }
        const auto party = findParty(purchase->vendorId);
        // The modes are copied out before the first update, so all the steps below decide by the
        // same values.
        const PurchaseEditorState before = state();
        const bool convert = before.isConvertMode;
        const bool duplicate = before.isDuplicateMode;
        const bool fromBill = before.isReturnFromBill;
        const DocumentType type = before.opening.type;
        update([&](PurchaseEditorState& s) {
            s.loadedPurchase = purchase;
            // Converting makes the source order the reference of the new bill. An order numbered 7
            // gives referenceNo 7, the order's date as referenceDate and its id as sourceOrderId,
            // while orderNo is left empty for the number of the new document.
            if (convert) {
                s.description = purchase->description.value_or(QString());
                s.referenceNotes = purchase->referenceNotes.value_or(QString());
                s.terms = purchase->termsAndConditions.value_or(QString());
                s.selectedPrefixId.reset();
                s.selectedPrefix = QStringLiteral("NONE");
                s.orderDate = QDateTime::currentDateTime();
                s.dueDate = purchase->dueDate;
                s.referenceNo = purchase->orderNo.value_or(QString());
                s.referenceDate = purchase->orderDate;
                s.sourceOrderId = purchase->id;
                s.orderNo.clear();
            } else if (duplicate) {
                // Only orders are numbered here, so a duplicated order starts empty and its number
                // is left to generateOrderNumber below. A duplicated bill or return takes over the
                // number of its source.
                s.orderNo = type == DocumentType::order ? QString() : purchase->orderNo.value_or(QString());
                s.orderDate = QDateTime::currentDateTime();
            } else if (fromBill) {
                // orderDate is not set in this branch: the return keeps the date already in the
                // state, and the bill's date becomes the reference date.
                s.orderNo.clear();
                s.sourceBillId = purchase->id;
                s.referenceNo = purchase->orderNo.value_or(QString());
                s.referenceDate = purchase->orderDate;
            } else {
                s.orderNo = purchase->orderNo.value_or(QString());
                s.orderDate = purchase->orderDate.toLocalTime();
            }
            if (!convert) {
                s.description = purchase->description.value_or(QString());
                s.referenceNotes = purchase->referenceNotes.value_or(QString());
                s.terms = purchase->termsAndConditions.value_or(QString());
                // A purchase stored without a prefix selects the "NONE" entry instead of leaving
                // the selection empty.
                s.selectedPrefixId = purchase->prefixId ? purchase->prefixId : std::optional<QString>(QStringLiteral("NONE"));
                s.dueDate = purchase->dueDate;
            }
            s.selectedParty = party;
            placeFromStored(s, purchase->warehouseId, purchase->companyId, purchase->priceTaxType, purchase->totalAmount);
            // Only for a bill opened for editing. A converted bill got its reference and source
            // order above, and this block would overwrite them with the reference stored on the
            // order itself.
            if (type == DocumentType::bill && !convert && !duplicate) {
                s.referenceNo = purchase->referenceNo.value_or(QString());
                s.referenceDate = purchase->referenceDate;
                s.sourceOrderId = purchase->purchaseOrderId;
            }
            // The same rule for returns: one made from a bill already refers to that bill, so
            // stored references are taken only when the return itself is being edited.
            if (type == DocumentType::returnNote && !fromBill && !duplicate) {
                s.referenceNo = purchase->referenceNo.value_or(QString());
                s.referenceDate = purchase->referenceDate;
                s.sourceBillId = purchase->purchaseBillId;
            }
        });
        // A missing supplier or warehouse is reported, but loading goes on so that the rest of the
        // document can still be seen.
        if (!party)
            showError(loc("purchaseEditorSupplierMissing"));
        if (!state().selectedWarehouse) {
            loggerDavuveZaz().error(QStringLiteral("Failed to load selected warehouse: ") + purchase->warehouseId);
            showError(loc("saleEdWarehouseMissing"));
        }

        loadPurchaseOrderItems(purchaseId);
        // Editing and converting take over the payments of the stored purchase; a duplicate, and a
        // return made from a bill, start without them.
        if (!duplicate && !fromBill) {
            try {
                takePaymentRows(m_purchase->getPurchasePayments(purchaseId), convert, !convert);
            } catch (const std::exception& e) {
                loggerDavuveZaz().error(QStringLiteral("Failed to load purchase order payments: ") + QString::fromUtf8(e.what()));
                showError(loc("purchaseEditorLoadPaymentsFailed"));
            }
            try {
                takeLinkedPayments(m_purchase->getLinkedPurchasePaymentTran(purchaseId));
            } catch (const std::exception& e) {
                loggerDavuveZaz().error(QStringLiteral("Failed to load linked payment transactions: ") + QString::fromUtf8(e.what()));
                showError(loc("saleEdLinkedLoadError"));
            }
        }
        // When an order is being converted, type is the new document's type while purchaseId is
        // still the order's, so the charges read here are the order's.
        if (type == DocumentType::bill && !duplicate)
            loadAdditionalCharges(purchaseId);
        update([](PurchaseEditorState& s) { s.loadingStored = false; });
        // Taken once the stored data is in the state and before a number is generated, so a
        // generated number is not part of the baseline.
        takeBaseline();
        // isDuplicateMode can be cleared only now: loadPurchaseOrderItems reads it to decide about
        // copying the lines and giving the batches new ids.
        if ((duplicate && state().isDuplicateMode) || convert) {
            update([](PurchaseEditorState& s) { s.isDuplicateMode = false; });
            QCoro::Task<void> number = generateOrderNumber();
            co_await std::move(number);
        }
    } catch (const std::exception& e) {
        // The exception may come out of the await above after the editor is gone, so the flag is
        // checked before any member is used.
        if (!*alive)
            co_return;
        loggerDavuveZaz().error(QStringLiteral("Failed to load purchase order: ") + QString::fromUtf8(e.what()));
        openingFailed(loc("purchaseEditorLoadFailed"));
    }
}

void PurchaseEditorCubit::loadPurchaseOrderItems(const QString& purchaseId)
{
    try {
        const auto lines = m_purchase->getPurchaseItems(purchaseId);
        if (!lines || lines->empty()) {
            // No lines, or lines that could not be read, empty the rows; the version still goes up
            // because initialRows has changed.
            update([](PurchaseEditorState& s) {
                s.initialRows.clear();
                s.persistedBatches.clear();
                s.initialRowsVersion++;
            });
            return;
        }
        // Every batch row of a line counts: a line that arrived in two batches keeps both.
        std::map<QString, std::vector<PurchaseItemBatchModel>> byLine;
        for (const auto& r : m_documents.purchaseRows->getBatchesForPurchase(purchaseId))
            byLine[r.purchaseItemId].push_back(r);
        const PurchaseEditorState& before = state();
        // All three modes copy the lines, but only a duplicate gives its batches new ids. A return
        // made from a bill keeps the ids, so its picks still name the batches that came in with
        // the bill.
        const bool copy = before.isDuplicateMode || before.isConvertMode || before.isReturnFromBill;
        const bool newBatchIds = before.isDuplicateMode;
        const bool isReturn = before.opening.type == DocumentType::returnNote;
        QList<DocumentLine> rows;
        std::vector<QString> itemIds;
        std::vector<std::optional<BatchModel>> firstBatches;
        std::map<int, std::vector<BatchModel>> picks;
        // Entries left from an earlier load could otherwise join a save through a matching batch
        // id.
        m_moreBatches.clear();
        const DocumentStores& stores = m_documents;
        ItemCache items(stores.items, QStringLiteral("[Purchase]"));
        DocumentStock stock(items, stores);
        for (const auto& l : *lines) {
            const auto item = m_documents.items->getSingleItem(l.productId);
            const DocumentLine r = document_rows::lineOfStored(l, copy, item ? std::optional<QString>(item->name) : std::nullopt,
                                                               item && item->deletedAt);
            std::vector<BatchModel> batches;
            if (l.id)
                if (auto it = byLine.find(*l.id); it != byLine.end())
                    for (const auto& b : it->second)
                        batches.push_back(batchOfRow(b, newBatchIds, stock, l.unitId));
            // firstBatches gets one entry per line, nullopt included, so its index stays the row's
            // index. On a return all batches become picks of the row. Elsewhere a line with
            // batches A, B and C puts A on the row and keeps [B, C] in m_moreBatches under the id
            // of A, which is the new id if the batches were given new ones.
            if (isReturn) {
                firstBatches.push_back(std::nullopt);
                // The line is appended further down, so rows.size() is still the index it is about
                // to get.
                if (!batches.empty())
                    picks[int(rows.size())] = batches;
            } else if (batches.empty()) {
                firstBatches.push_back(std::nullopt);
            } else {
                firstBatches.push_back(batches.front());
                if (batches.size() > 1)
                    m_moreBatches[batches.front().id] = std::vector<BatchModel>(batches.begin() + 1, batches.end());
            }
            rows << r;
            // Each product is listed once, in the order of its first line, even if several lines
            // use it.
            if (std::find(itemIds.begin(), itemIds.end(), l.productId) == itemIds.end())
                itemIds.push_back(l.productId);
        }
        dropSummary();
        update([&](PurchaseEditorState& s) {
            s.initialRows = rows;
            s.initialRowsVersion++;
            s.orderItems = rows;
            s.purchaseItemIds = itemIds;
            s.persistedBatches = firstBatches;
        });
        // A return's picks reach the grid after the frame that shows it with the loaded rows.
        handPersistedBatches(std::move(picks));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to load purchase order items: ") + QString::fromUtf8(e.what()));
        showError(loc("purchaseEditorLoadItemsFailed"));
    }
}

// A failure here is only logged, and the charges in the state stay as they were.
void PurchaseEditorCubit::loadAdditionalCharges(const QString& purchaseId)
{
    try {
        loggerDavuveZaz().info(QStringLiteral("[AdditionalCharges] Loading charges for purchase ") + purchaseId);
        const auto stored = m_documents.purchaseCharges->getByPurchaseId(purchaseId);
        loggerDavuveZaz().info(QStringLiteral("[AdditionalCharges] Loaded %1 charges from database").arg(stored.size()));
        // A document stored as new (an order turned into a bill) gets charges of its own: charge
        // ids are unique across documents and the source keeps its charges.
        const bool copy = state().isConvertMode;
        std::vector<AdditionalChargeModel> charges;
        for (auto c : stored) {
            if (copy) {
                c.id = db::newUuidV4();
                // The copy must not keep pointing to the order it was read from.
                c.purchaseId.reset();
            }
            charges.push_back(c);
        }
        dropSummary();
        update([&](PurchaseEditorState& s) { s.additionalCharges = std::move(charges); });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to load extra charges: ") + QString::fromUtf8(e.what()));
    }
}
