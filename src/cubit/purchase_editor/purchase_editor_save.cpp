// The save of the purchase editor: its checks in order, the items typed as new names, the
// batches drafted on a bill or picked on a return, the document handed to the purchase holder
// (which stores the batches inside its own transaction), and the reset for the next document.

#include "cubit/item/item_cubit.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/purchase_editor/purchase_editor_cubit.h"
#include "cubit/purchase_editor/purchase_editor_grid.h"
#include "db/repositories/financial_year_repository.h"
#include "db/repositories/purchase_repository.h"
#include "db/table_base.h"
#include "generated/app_localizations.h"
#include "service_locator.h"
#include "services/session_manager.h"
#include "utils/logger/logger.h"

#include <set>

namespace {

template <typename T>
std::shared_ptr<T> repo()
{
    return getIt().get<T>();
}

using document_totals::number;

QString text(const QVariantMap& row, const char* key)
{
    const QVariant v = row.value(QLatin1String(key));
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

bool present(const QVariantMap& row, const char* key)
{
    const QVariant v = row.value(QLatin1String(key));
    return v.isValid() && !v.isNull();
}

std::optional<QString> nonEmpty(const QString& t)
{
    return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

// How a row's batch tells rows of the same item apart.
QString batchKey(const std::optional<BatchModel>& b)
{
    if (!b)
        return QStringLiteral("_");
    if (!b->id.isEmpty())
        return b->id;
    return QStringLiteral("num:") + b->batchNumber.trimmed();
}

} // namespace

QString PurchaseEditorCubit::kindWord() const
{
    switch (state().opening.type) {
    case 2: return loc("saleEdKindBill");
    case 3: return loc("purchaseEditorKindReturn");
    default: return loc("saleEdKindOrder");
    }
}

QCoro::Task<PurchaseEditorCubit::SaveResult> PurchaseEditorCubit::save(bool newAfter)
{
    if (state().saving || isClosed())
        co_return SaveResult::ignored;
    update([](PurchaseEditorState& s) { s.saving = true; });
    auto alive = m_alive;
    QCoro::Task<SaveResult> running = runSave(newAfter);
    const SaveResult result = co_await std::move(running);
    if (*alive && !isClosed())
        update([](PurchaseEditorState& s) { s.saving = false; });
    co_return result;
}

bool PurchaseEditorCubit::validateDraftedBatches(const QList<QVariantMap>& rows)
{
    if (state().opening.type == 3 || !m_grid)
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
        if (!b || b->batchNumber.trimmed().isEmpty() || text(rows[int(i)], "itemId").trimmed().isEmpty())
            continue;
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

std::optional<QString> PurchaseEditorCubit::repeatedRowMessage(const QList<QVariantMap>& rows) const
{
    const bool isReturn = state().opening.type == 3;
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
    std::set<QString> seen;
    for (int i = 0; i < rows.size(); ++i) {
        const QString itemId = text(rows[i], "itemId").trimmed();
        if (itemId.isEmpty())
            continue;
        std::optional<BatchModel> batch;
        if (isReturn && size_t(i) < picks.size() && !picks[size_t(i)].empty())
            batch = picks[size_t(i)].front();
        else if (!isReturn && size_t(i) < drafted.size() && drafted[size_t(i)] && !drafted[size_t(i)]->batchNumber.trimmed().isEmpty())
            batch = drafted[size_t(i)];
        if (!seen.insert(itemId + QLatin1Char('|') + batchKey(batch)).second) {
            const QString name = present(rows[i], "itemName") ? text(rows[i], "itemName") : QStringLiteral("Unknown");
            return locFormat(batch ? "saleEdRepeatedBatch" : "saleEdRepeatedItem", {name});
        }
    }
    return std::nullopt;
}

BatchSelections PurchaseEditorCubit::buildBatchSelections(const QList<QVariantMap>& rows) const
{
    BatchSelections map;
    if (!m_grid)
        return map;
    try {
        if (state().opening.type == 3) {
            const auto picks = m_grid->getSelectedBatches();
            for (size_t i = 0; i < picks.size() && i < size_t(rows.size()); ++i) {
                const QString id = text(rows[int(i)], "id");
                if (picks[i].empty() || id.isEmpty())
                    continue;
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
        auto made = [&](BatchModel b) {
            b.companyId = company;
            if (warehouse)
                b.warehouseId = warehouse;
            b.createdAt = QDateTime::currentDateTime();
            b.updatedAt = QDateTime::currentDateTime();
            return b;
        };
        for (size_t i = 0; i < drafted.size() && i < size_t(rows.size()); ++i) {
            const QString id = text(rows[int(i)], "id");
            if (!drafted[i] || drafted[i]->batchNumber.trimmed().isEmpty() || id.isEmpty())
                continue;
            std::vector<BatchModel> list{made(*drafted[i])};
            // The other batches a loaded line arrived in stay with it.
            if (auto more = m_moreBatches.find(drafted[i]->id); more != m_moreBatches.end())
                for (const auto& b : more->second) {
                    BatchModel next = made(b);
                    if (next.itemId.isEmpty())
                        next.itemId = drafted[i]->itemId;
                    list.push_back(next);
                }
            map[id] = std::move(list);
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Purchase] Reading batches failed: ") + QString::fromUtf8(e.what()));
        map.clear();
    }
    return map;
}

QCoro::Task<PurchaseEditorCubit::SaveResult> PurchaseEditorCubit::runSave(bool newAfter)
{
    auto alive = m_alive;
    auto gone = [&] { return !*alive || isClosed(); };
    const qint64 type = state().opening.type;

    // 1. errors of the last attempt
    update([](PurchaseEditorState& s) {
        s.itemsError.reset();
        s.partyError.reset();
    });
    // 2. supplier (its refusal waits for the completed-order test)
    const bool noSupplier = !state().selectedParty;
    if (noSupplier)
        update([](PurchaseEditorState& s) { s.partyError = loc("purchaseEditorSelectSupplier"); });
    // 3. an order already turned into a bill is neither changed nor converted again
    if (!state().opening.isDuplicate && !state().detachedFromStored && state().loadedPurchase && state().loadedPurchase->type == 1
        && state().loadedPurchase->status == 2) {
        showError(loc("purchaseEditorOrderCompleted"));
        co_return SaveResult::refused;
    }
    if (noSupplier) {
        emit scrollToTopRequested();
        co_return SaveResult::refused;
    }
    // 5. session
    const auto sessionCompany = SessionManager::getCompanyId();
    const auto userId = SessionManager::getUserId();
    std::optional<FinancialYearModel> year;
    try {
        year = repo<FinancialYearRepository>()->getCurrentFinancialYear();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Purchase] Financial year read failed: ") + QString::fromUtf8(e.what()));
    }
    QString company = sessionCompany.value_or(QString());
    if (state().selectedFirm && state().selectedFirm->id && !state().selectedFirm->id->isEmpty())
        company = *state().selectedFirm->id;
    else if (state().keptCompanyId && !state().keptCompanyId->isEmpty())
        company = *state().keptCompanyId;
    if (company.isEmpty() || !userId || !year || !year->id) {
        showError(loc("saleEdSessionMissing"));
        co_return SaveResult::refused;
    }
    // 6. the save's own copy of the rows
    QList<QVariantMap> rows = state().orderItems;
    // 7. rows of deleted items
    QStringList deleted;
    for (const QVariantMap& r : rows)
        if (text(r, "isDeleted") == QLatin1String("true") && !text(r, "itemName").trimmed().isEmpty())
            deleted << QLatin1Char('"') + text(r, "itemName") + QLatin1Char('"');
    if (!deleted.isEmpty()) {
        showError(locFormat("saleEdDeletedItems", {deleted.join(QStringLiteral(", "))}));
        co_return SaveResult::refused;
    }
    // 8. drafted batches
    if (!validateDraftedBatches(rows))
        co_return SaveResult::refused;
    // 9. create the typed items (once per editor: a refused save does not create them again)
    const QList<QVariantMap> newItems = m_grid ? m_grid->getNewItemsToCreate() : QList<QVariantMap>{};
    for (const QVariantMap& entry : newItems) {
        const QString name = entry.value(QStringLiteral("itemName")).toString();
        bool okRow = false;
        const int rowIndex = entry.value(QStringLiteral("rowIndex")).toInt(&okRow);
        if (!okRow || name.trimmed().isEmpty()) {
            loggerDavuveZaz().error(QStringLiteral("[Purchase] Failed to process new item: ") + name + QStringLiteral(", Error: unreadable entry"));
            showError(locFormat("saleEdProcessItemFailed", {name}));
            co_return SaveResult::refused;
        }
        const double price = number(entry.value(QStringLiteral("purchasePrice")));
        std::optional<QString> taxGroup;
        if (present(entry, "taxGroupId") && !entry.value(QStringLiteral("taxGroupId")).toString().isEmpty())
            taxGroup = entry.value(QStringLiteral("taxGroupId")).toString();
        const QString key = name.trimmed().toLower();
        QString newId;
        if (auto it = m_createdItems.find(key); it != m_createdItems.end()) {
            newId = it->second;
        } else {
            try {
                auto items = getIt().get<ItemCubit>();
                const QString warehouse = state().selectedWarehouse ? state().selectedWarehouse->id : QString();
                QCoro::Task<QString> creating = items->createBasicItem(name.trimmed(), taxGroup, warehouse, price, price);
                newId = co_await std::move(creating);
            } catch (const std::exception& e) {
                if (gone())
                    co_return SaveResult::ignored;
                loggerDavuveZaz().error(QStringLiteral("[Purchase] Failed to create item: ") + name + QStringLiteral(", Error: ") + QString::fromUtf8(e.what()));
                showError(locFormat("saleEdCreateItemFailed", {name, QString::fromUtf8(e.what())}));
                co_return SaveResult::refused;
            }
            if (gone())
                co_return SaveResult::ignored;
            m_createdItems[key] = newId;
        }
        if (rowIndex >= 0 && rowIndex < rows.size()) {
            rows[rowIndex][QStringLiteral("itemId")] = newId;
            if (text(rows[rowIndex], "itemName").trimmed().isEmpty())
                rows[rowIndex][QStringLiteral("itemName")] = name.trimmed();
        }
    }
    // 10. at least one line with an item
    if (std::none_of(rows.begin(), rows.end(), [](const QVariantMap& r) { return !text(r, "itemId").trimmed().isEmpty(); })) {
        update([](PurchaseEditorState& s) { s.itemsError = loc("saleEdSelectItem"); });
        co_return SaveResult::refused;
    }
    // 11. repeated rows: the same item on two rows is refused unless the rows hold other batches
    if (const auto repeated = repeatedRowMessage(rows)) {
        showError(*repeated);
        co_return SaveResult::refused;
    }
    // 12. a return takes out no more than its batches hold
    if (type == 3 && m_grid) {
        try {
            QCoro::Task<QStringList> checking = m_grid->validateBatchQuantities();
            const QStringList problems = co_await std::move(checking);
            if (gone())
                co_return SaveResult::ignored;
            if (!problems.isEmpty()) {
                showError(problems.front());
                co_return SaveResult::refused;
            }
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[Purchase] Batch quantity validation failed: ") + QString::fromUtf8(e.what()));
        }
    }
    // 13. the stock needs a warehouse
    if (!state().selectedWarehouse) {
        showError(loc("saleEdSelectWarehouse"));
        co_return SaveResult::refused;
    }

    // 14. header, lines and payment lines
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const PurchaseEditorState s = state();
    const bool isUpdate = s.isUpdateMode();
    PurchaseModel header;
    header.id = isUpdate ? s.opening.purchaseId : std::nullopt;
    header.companyId = company;
    header.type = type;
    header.purchaseOrderId = type == 2 ? s.sourceOrderId : std::nullopt;
    header.purchaseBillId = type == 3 ? s.sourceBillId : std::nullopt;
    header.orderNo = s.orderNo.trimmed();
    header.orderDate = s.orderDate.toUTC();
    if (type != 1) {
        header.referenceNo = s.referenceNo.trimmed();
        header.referenceDate = s.referenceDate;
    }
    header.vendorId = s.selectedParty->id.value_or(QString());
    header.warehouseId = s.selectedWarehouse->id;
    header.dueDate = s.dueDate;
    header.totalAmount = totalAmount();
    header.totalTax = totalTax();
    header.totalDiscount = totalDiscount();
    header.totalAmountWithTax = header.totalAmount;
    header.advanceAmount = totalReceivedAmount();
    header.balanceAmount = header.totalAmount - header.advanceAmount;
    header.description = s.description.trimmed();
    header.referenceNotes = s.referenceNotes.trimmed();
    header.termsAndConditions = s.terms.trimmed();
    header.financialYearId = *year->id;
    header.prefixId = s.selectedPrefixId && *s.selectedPrefixId != QLatin1String("NONE") && !s.selectedPrefixId->isEmpty()
                          ? s.selectedPrefixId
                          : std::nullopt;
    header.status = 1;
    header.priceTaxType = s.priceTaxType;
    header.createdBy = *userId;
    header.createdAt = now;
    header.updatedAt = now;
    // An update carries what it loaded: the holder counts the version on from the stored one.
    header.version = isUpdate && s.loadedPurchase ? s.loadedPurchase->version : 1;
    header.hasConflict = isUpdate && s.loadedPurchase ? s.loadedPurchase->hasConflict : false;
    header.isSynced = false;

    std::vector<PurchaseItemModel> lines;
    for (auto& r : rows) {
        if (text(r, "itemId").isEmpty())
            continue;
        if (text(r, "id").isEmpty())
            r[QStringLiteral("id")] = db::newUuidV4();
        PurchaseItemModel l;
        l.id = text(r, "id");
        l.purchaseId = QString();
        l.productId = text(r, "itemId");
        l.quantity = number(r.value(QStringLiteral("qty")));
        l.unitId = text(r, "unitId");
        l.pricePerUnit = number(r.value(QStringLiteral("price")));
        l.priceTaxType = s.priceTaxType;
        l.discountPercentage = number(r.value(QStringLiteral("discPct")));
        l.subTotal = number(r.value(QStringLiteral("lineSubtotal")));
        l.totalDiscount = number(r.value(QStringLiteral("discAmt")));
        l.taxableAmount = number(r.value(QStringLiteral("taxableAmt")));
        l.taxGroupId = text(r, "taxGroupId");
        l.totalTax = number(r.value(QStringLiteral("taxAmt")));
        l.totalAmount = number(r.value(QStringLiteral("lineTotal")));
        l.taxPercentage = number(r.value(QStringLiteral("taxPct")));
        l.description = nonEmpty(text(r, "description"));
        l.createdAt = now;
        l.updatedAt = now;
        l.isSynced = false;
        lines.push_back(l);
    }
    std::vector<TransactionPaymentModel> payments;
    for (const QVariantMap& p : s.paymentRows) {
        if (text(p, "amount").isEmpty())
            continue;
        TransactionPaymentModel line;
        const QString mode = text(p, "mode");
        line.id = nonEmpty(text(p, "id"));
        line.transactionId = QString();
        line.paymentType = mode.isEmpty() ? 2 : 1;
        line.accountId = mode.isEmpty() ? std::nullopt : std::optional<QString>(mode);
        line.chequeId = mode.isEmpty() ? nonEmpty(text(p, "chequeId")) : std::nullopt;
        line.amount = number(p.value(QStringLiteral("amount")));
        line.refNo = text(p, "ref");
        line.paymentDate = now;
        line.createdAt = now;
        line.updatedAt = now;
        line.paymentStatus = 1;
        line.isSynced = false;
        payments.push_back(line);
    }

    // 15. the number of an order must be free in its series
    if (type == 1) {
        try {
            const bool taken = repo<PurchaseRepository>()->isOrderNumberExists(company, isUpdate ? s.opening.purchaseId : std::nullopt,
                                                                                header.financialYearId, s.orderNo.trimmed(), header.prefixId);
            if (taken) {
                showError(locFormat("purchaseEditorOrderNumberExists", {numberText()}));
                co_return SaveResult::refused;
            }
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("Failed to save purchase order: ") + QString::fromUtf8(e.what()));
            showError(loc("purchaseEditorSaveFailed"));
            co_return SaveResult::failed;
        }
    }

    // 16. the batches by line, then hand over: the holder stores the document, its batch rows and
    // the batches drafted on a bill in one transaction, so a batch that cannot be stored fails
    // the whole save
    const BatchSelections selections = buildBatchSelections(rows);
    if (isUpdate) {
        QCoro::Task<void> writing = m_purchase->updatePurchaseOrder(header, lines, payments, s.linkedPaymentData, s.additionalCharges, selections);
        co_await std::move(writing);
    } else {
        QCoro::Task<void> writing = m_purchase->createPurchaseOrder(s.additionalCharges, selections, lines, s.linkedPaymentData, payments, header);
        co_await std::move(writing);
    }
    if (!*alive)
        co_return SaveResult::ignored;
    if (const auto* failure = std::get_if<PurchaseFailure>(&m_purchase->state())) {
        loggerDavuveZaz().error(QStringLiteral("Failed to save purchase order: ") + failure->error);
        showError(loc("purchaseEditorSaveFailed") + QStringLiteral(": ") + failure->error);
        co_return SaveResult::failed;
    }
    m_savedPurchaseId = m_purchase->lastSavedId();
    if (!isUpdate && header.orderNo && m_reservedOrderNo && *m_reservedOrderNo == *header.orderNo)
        releaseHeldNumber(); // stored now: the series itself knows the number

    // 17. done
    showSuccess(locFormat(isUpdate ? "purchaseEditorSavedUpdated" : "purchaseEditorSavedCreated", {kindWord(), numberText()}));
    if (newAfter) {
        resetForm();
        co_return SaveResult::savedAndReset;
    }
    co_return SaveResult::savedAndLeave;
}

void PurchaseEditorCubit::resetForm()
{
    m_summaryCache.reset();
    m_createdItems.clear();
    m_moreBatches.clear();
    update([](PurchaseEditorState& s) {
        // The next save is a new document, whatever this editor was opened on.
        s.detachedFromStored = true;
        s.isEditMode = false;
        s.isConvertMode = false;
        s.isReturnFromBill = false;
        s.isDuplicateMode = false;
        s.sourceOrderId.reset();
        s.sourceBillId.reset();
        s.loadedPurchase.reset();
        s.orderItems.clear();
        s.initialRows.clear();
        s.initialRowsVersion++;
        s.persistedBatches.clear();
        s.purchaseItemIds.clear();
        s.paymentRows.clear();
        // Links belong to the saved document; charges stay for the next one under ids of their own.
        s.linkedPaymentData = OrderedJson::array();
        for (auto& c : s.additionalCharges) {
            c.id = db::newUuidV4();
            c.purchaseId.reset();
        }
        s.orderNo.clear();
        s.description.clear();
        s.referenceNotes.clear();
        s.terms.clear();
        s.referenceNo.clear();
        s.referenceDate.reset();
        s.selectedParty.reset();
        s.partyError.reset();
        s.itemsError.reset();
    });
    if (m_grid)
        m_grid->clearRows();
    takeBaseline();
    generateOrderNumber();
}
