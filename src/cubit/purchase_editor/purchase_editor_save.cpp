// The purchase side of the editor's save: the completed-order refusal, the batches drafted on a
// bill or picked on a return, and the document handed to the document store (which stores the
// batches and the typed items inside the document's own transaction).

#include "cubit/document_editor/document_editor_rows.h"
#include "models/stored_codes.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/purchase_editor/purchase_editor_cubit.h"
#include "cubit/purchase_editor/purchase_editor_grid.h"
#include "repositories/purchase_repository.h"
#include "db/table_base.h"
#include "generated/app_localizations.h"
#include "session/session_manager.h"
#include "services/staff_permission_service.h"
#include "platform/logger/logger.h"

using namespace document_rows;

namespace {

// How a row's batch tells rows of the same item apart.
QString batchKey(const std::optional<BatchModel>& b)
{
    // The key is "_" without a batch, the id if there is one, and otherwise the trimmed number: a
    // batch without an id typed as " B1 " gives "num:B1", the same as "B1".
    if (!b)
        return QStringLiteral("_");
    if (!b->id.isEmpty())
        return b->id;
    return QStringLiteral("num:") + b->batchNumber.trimmed();
}

} // namespace

QCoro::Task<bool> PurchaseEditorCubit::mayWrite(bool isUpdate)
{
    auto alive = m_alive;
    auto rights = staffRights();
    const auto service = co_await std::move(rights);
    // Checked before documentKind() and showError(), which both need the editor to be still there.
    if (!*alive)
        co_return false;
    // If no rights service could be obtained, the write counts as not allowed.
    const bool allowed = service && service->hasModulePermissionByKey(documentKind().right(isUpdate ? DocumentRight::edit : DocumentRight::create));
    if (!allowed)
        showError(loc(isUpdate ? "phPurNoEditRight" : "phPurNoCreateRight"));
    co_return allowed;
}

bool PurchaseEditorCubit::batchesAcceptable(const QList<DocumentLine>& rows)
{
    // A return picks batches instead of drafting them, and without a grid there are no drafts to
    // check.
    if (state().opening.type == DocumentType::returnNote || !m_grid)
        return true;
    std::vector<std::optional<BatchModel>> drafted;
    try {
        drafted = m_grid->getCreatedBatchPerRow();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Purchase] Reading drafted batches failed: ") + QString::fromUtf8(e.what()));
        return true;
    }
    for (size_t i = 0; i < drafted.size() && i < size_t(rows.size()); ++i) {
        const auto& b = drafted[i];
        // The fields are required only once a row has both an item and a batch number; blanks
        // alone count as no number.
        if (!b || b->batchNumber.trimmed().isEmpty() || itemIdOf(rows[int(i)]).trimmed().isEmpty())
            continue;
        // Only the first gap is reported, in the order manufacturing date, expiry date, quantity,
        // selling price. A batch lacking both expiry date and price gives the expiry message; a
        // quantity of zero or less counts as missing.
        const char* missing = nullptr;
        if (!b->manufacturingDate)
            missing = "Manufacturing date is required when batch number is provided";
        else if (!b->expiryDate)
            missing = "Expiry date is required when batch number is provided";
        else if (!(b->quantity > 0))
            missing = "Quantity is required when batch number is provided";
        else if (!b->sellingPrice)
            missing = "Selling price is required when batch number is provided";
        if (missing) {
            showError(QString::fromLatin1(missing));
            return false;
        }
    }
    return true;
}

// Gives exactly one key for each of the rowCount rows. A row without a batch, or beyond the end of
// the grid's list, gets an empty key, and after a failed read every key is empty.
std::vector<QString> PurchaseEditorCubit::rowBatchKeys(int rowCount) const
{
    const bool isReturn = state().opening.type == DocumentType::returnNote;
    std::vector<std::vector<BatchModel>> picks;
    std::vector<std::optional<BatchModel>> drafted;
    if (m_grid) {
        try {
            if (isReturn)
                picks = m_grid->getSelectedBatches();
            else
                drafted = m_grid->getCreatedBatchPerRow();
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[Purchase] Reading batches failed: ") + QString::fromUtf8(e.what()));
        }
    }
    std::vector<QString> keys;
    for (size_t i = 0; i < size_t(rowCount); ++i) {
        std::optional<BatchModel> batch;
        // A return row is keyed by its first pick, so picks [A, B] give the key of A. On other
        // documents a draft counts only if it has a number.
        if (isReturn && i < picks.size() && !picks[i].empty())
            batch = picks[i].front();
        else if (!isReturn && i < drafted.size() && drafted[i] && !drafted[i]->batchNumber.trimmed().isEmpty())
            batch = drafted[i];
        keys.push_back(batch ? batchKey(batch) : QString());
    }
    return keys;
}

bool PurchaseEditorCubit::refusedAsStored()
{
    // An order already turned into a bill is neither changed nor converted again.
    const PurchaseEditorState& s = state();
    // The type tested is that of the loaded purchase, not of the opening: during a conversion the
    // opening already names the new document while the loaded one is still the order. A duplicate
    // is let through because it leaves the stored order alone.
    if (s.opening.isDuplicate || s.detachedFromStored || !s.loadedPurchase || s.loadedPurchase->type != DocumentType::order || s.loadedPurchase->status != DocumentStatus::completed)
        return false;
    showError(loc("purchaseEditorOrderCompleted"));
    return true;
}

// Maps the id of a line to its batches. Rows without a line id are left out, since their batches
// would have no key.
BatchSelections PurchaseEditorCubit::buildBatchSelections(const QList<DocumentLine>& rows) const
{
    BatchSelections map;
    if (!m_grid)
        return map;
    try {
        if (state().opening.type == DocumentType::returnNote) {
            const auto picks = m_grid->getSelectedBatches();
            for (size_t i = 0; i < picks.size() && i < size_t(rows.size()); ++i) {
                const QString id = rows[int(i)].id.value_or(QString());
                if (picks[i].empty() || id.isEmpty())
                    continue;
                // Picks without a quantity are dropped: quantities 5, 0 and 2 keep the first and
                // the last. A line whose picks are all zero gets no entry at all.
                std::vector<BatchModel> taken;
                for (const auto& b : picks[i])
                    if (b.quantity > 0)
                        taken.push_back(b);
                if (!taken.empty())
                    map[id] = taken;
            }
            return map;
        }
        const auto drafted = m_grid->getCreatedBatchPerRow();
        const QString company = SessionManager::getCompanyId().value_or(QString());
        const auto warehouse = state().selectedWarehouse ? std::optional<QString>(state().selectedWarehouse->id) : std::nullopt;
        // Stamps a copy of the batch with the session's company and the warehouse now selected, so
        // a batch loaded with the document follows a change of warehouse. With no warehouse
        // selected, the batch keeps the value it had.
        auto made = [&](BatchModel b) {
            b.companyId = company;
            if (warehouse)
                b.warehouseId = warehouse;
            b.createdAt = QDateTime::currentDateTime();
            b.updatedAt = QDateTime::currentDateTime();
            return b;
        };
        for (size_t i = 0; i < drafted.size() && i < size_t(rows.size()); ++i) {
            const QString id = rows[int(i)].id.value_or(QString());
            if (!drafted[i] || drafted[i]->batchNumber.trimmed().isEmpty() || id.isEmpty())
                continue;
            // The row's own batch comes first, then those kept under its id. If the row now holds
            // a batch with another id, the lookup finds nothing and the kept ones are not added.
            std::vector<BatchModel> list{made(*drafted[i])};
            // The other batches a loaded line arrived in stay with it.
            if (auto more = m_moreBatches.find(drafted[i]->id); more != m_moreBatches.end())
                for (const auto& b : more->second) {
                    BatchModel next = made(b);
                    // A kept batch without an item id takes the one of the row's batch.
                    if (next.itemId.isEmpty())
                        next.itemId = drafted[i]->itemId;
                    list.push_back(next);
                }
            map[id] = std::move(list);
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Purchase] Reading batches failed: ") + QString::fromUtf8(e.what()));
        // A half-built map is thrown away, so the selections are either complete or empty.
        map.clear();
    }
    return map;
}

QCoro::Task<PurchaseEditorCubit::SaveResult> PurchaseEditorCubit::store(SaveInput in)
{
    auto alive = m_alive;
    const PurchaseEditorState s = state();
    const DocumentType type = s.opening.type;
    const bool isUpdate = in.isUpdate;

    PurchaseModel header;
    fillHeader(header, s, type, in.company, in.userId, in.financialYearId, in.prefixId, in.now);
    header.id = isUpdate ? s.opening.purchaseId : std::nullopt;
    // A bill links to its order and a return to its bill; an order carries neither link and no
    // reference number or date.
    header.purchaseOrderId = type == DocumentType::bill ? s.sourceOrderId : std::nullopt;
    header.purchaseBillId = type == DocumentType::returnNote ? s.sourceBillId : std::nullopt;
    if (type != DocumentType::order) {
        header.referenceNo = s.referenceNo.trimmed();
        header.referenceDate = s.referenceDate;
    }
    // Needs a selected supplier, which the caller must have made sure of before store() runs.
    header.vendorId = s.selectedParty->id.value_or(QString());
    header.totalAmount = totalAmount();
    header.totalTax = documentTax();
    header.totalDiscount = totalDiscount();
    header.totalAmountWithTax = header.totalAmount;
    header.advanceAmount = totalReceivedAmount();
    // Both amounts are rounded before the subtraction, so the balance agrees with the rounded
    // total and advance and not with their raw difference.
    header.balanceAmount = (amounts::Money::roundedFrom(header.totalAmount) - amounts::Money::roundedFrom(header.advanceAmount)).rupees();
    header.referenceNotes = s.referenceNotes.trimmed();
    header.status = DocumentStatus::active;
    // An update carries what it loaded: the holder counts the version on from the stored one.
    header.version = isUpdate && s.loadedPurchase ? s.loadedPurchase->version : 1;
    header.hasConflict = isUpdate && s.loadedPurchase ? s.loadedPurchase->hasConflict : false;

    std::vector<PurchaseItemModel> lines;
    for (const DocumentLine& r : in.lines) {
        // Rows without an item are not stored as lines.
        if (itemIdOf(r).isEmpty())
            continue;
        PurchaseItemModel l = storedLine<PurchaseItemModel>(r, s.priceTaxType, in.now);
        l.purchaseId = QString();
        l.isSynced = false;
        lines.push_back(l);
    }

    // The number of an order must be free in its series.
    if (type == DocumentType::order) {
        try {
            // An update passes its own id along, because the number it keeps is already stored
            // under that id.
            const bool taken = m_documents.purchases->isOrderNumberExists(in.company, isUpdate ? s.opening.purchaseId : std::nullopt,
                                                                                header.financialYearId, s.orderNo.trimmed(), header.prefixId);
            if (taken) {
                showError(locFormat("purchaseEditorOrderNumberExists", {numberText()}));
                // A taken number counts as refused, a check that could not run as failed; in both
                // cases nothing has been handed to the store yet.
                co_return SaveResult::refused;
            }
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("Failed to save purchase order: ") + QString::fromUtf8(e.what()));
            showError(loc("purchaseEditorSaveFailed"));
            co_return SaveResult::failed;
        }
    }

    // The batches by line, then hand over: the store writes the document, its batch rows, the
    // batches drafted on a bill and the items typed on its lines in one transaction, so a batch or
    // an item that cannot be stored fails the whole save.
    PurchaseWrite document{header, lines, in.payments, s.linkedPaymentData, document_totals::chargesWithTax(s.additionalCharges, s.interState),
                           buildBatchSelections(in.lines)};
    // A local of this coroutine, so it lives until the awaited save has ended.
    const FirstWrites items = newItemWrites(in.newItems);
    std::optional<QCoro::Task<QString>> storing;
    if (isUpdate)
        storing = m_purchase->saveEditedPurchase(std::move(document), items);
    else
        storing = m_purchase->saveNewPurchase(std::move(document), items);
    QString savedId;
    try {
        // The two specific errors are caught ahead of std::exception and turned into a result by
        // their own helpers; the general handler shows the error text to the user.
        savedId = co_await std::move(*storing);
    } catch (const NewItemFailed& e) {
        co_return newItemRefused(e);
    } catch (const DocumentWriteRefused& e) {
        co_return writeRefused(e);
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        loggerDavuveZaz().error(QStringLiteral("Failed to save purchase order: ") + error);
        showError(loc("purchaseEditorSaveFailed") + QStringLiteral(": ") + error);
        co_return SaveResult::failed;
    }
    // The purchase is stored by now, but with the editor gone m_savedId must not be written.
    if (!*alive)
        co_return SaveResult::ignored;
    m_savedId = savedId;
    co_return SaveResult::savedAndLeave;
}

void PurchaseEditorCubit::resetSide(PurchaseEditorState& s)
{
    // This map lives outside the state, so it has to be cleared separately. Resetting
    // loadedPurchase also ends the completed-order refusal, which needs a loaded purchase.
    m_moreBatches.clear();
    s.loadedPurchase.reset();
    s.persistedBatches.clear();
    s.purchaseItemIds.clear();
}
