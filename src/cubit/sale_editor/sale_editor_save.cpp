// The save of the sale editor: its checks in order, the items typed as new names, the document
// handed to the sale holder, the converted quotation, the reset for the next document, and the
// barcode entry.

#include "cubit/item/item_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "cubit/sale_editor/sale_editor_cubit.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "db/repositories/financial_year_repository.h"
#include "db/repositories/sale_repository.h"
#include "db/table_base.h"
#include "generated/app_localizations.h"
#include "service_locator.h"
#include "services/session_manager.h"
#include "services/staff_permission_service.h"
#include "utils/logger/logger.h"

#include <QPointer>
#include <QTimer>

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

// The right a save needs: create_… for a new document, edit_… for an update.
QString rightKey(qint64 type, bool edit)
{
    const QString verb = edit ? QStringLiteral("edit_") : QStringLiteral("create_");
    switch (type) {
    case 1: return verb + QStringLiteral("sale_order");
    case 3: return verb + QStringLiteral("sale_return");
    case 4: return verb + QStringLiteral("quotations");
    default: return verb + QStringLiteral("sale_bill");
    }
}


} // namespace

qint64 SaleEditorCubit::determineQuotationStatus(bool isEditMode) const
{
    if (state().opening.type != 4)
        return 1;
    if (!isEditMode)
        return 3;
    const auto stored = state().storedQuotationStatus;
    if (!stored || *stored == 6 || *stored == 7)
        return 3;
    return *stored;
}

QString SaleEditorCubit::kindWord() const
{
    switch (state().opening.type) {
    case 2: return loc("saleEdKindBill");
    case 3: return QStringLiteral("Return");
    case 4: return QStringLiteral("Quotation");
    default: return loc("saleEdKindOrder");
    }
}

QCoro::Task<bool> SaleEditorCubit::hasSaveRight(bool isEditMode)
{
    if (!getIt().isRegistered<StaffPermissionService>())
        co_return false;
    auto service = getIt().get<StaffPermissionService>();
    if (!service->isInitialized() && !service->isOwner())
    {
        QCoro::Task<void> loading = service->initialize();
        co_await std::move(loading);
    }
    co_return service->hasModulePermissionByKey(rightKey(state().opening.type, isEditMode));
}

QCoro::Task<SaleEditorCubit::SaveResult> SaleEditorCubit::save(bool newAfter)
{
    if (state().saving || isClosed())
        co_return SaveResult::ignored;
    update([](SaleEditorState& s) { s.saving = true; });
    auto alive = m_alive;
    QCoro::Task<SaveResult> running = runSave(newAfter);
    const SaveResult result = co_await std::move(running);
    if (*alive && !isClosed())
        update([](SaleEditorState& s) { s.saving = false; });
    co_return result;
}

QCoro::Task<SaleEditorCubit::SaveResult> SaleEditorCubit::runSave(bool newAfter)
{
    auto alive = m_alive;
    auto gone = [&] { return !*alive || isClosed(); };

    // 1. errors of the last attempt
    update([](SaleEditorState& s) {
        s.itemsError.reset();
        s.partyError.reset();
    });
    const bool isEditMode = state().isUpdateMode();
    QCoro::Task<bool> right = hasSaveRight(isEditMode);
    if (!co_await std::move(right)) {
        if (gone())
            co_return SaveResult::ignored;
        showError(loc(isEditMode ? "saleEdNoEditRight" : "saleEdNoCreateRight"));
        co_return SaveResult::refused;
    }
    if (gone())
        co_return SaveResult::ignored;

    // 2. customer
    if (!state().selectedParty) {
        update([](SaleEditorState& s) { s.partyError = loc("saleEdSelectCustomer"); });
        emit scrollToTopRequested();
        co_return SaveResult::refused;
    }
    // 3. cash payments
    if (!document_totals::cashPaymentsHaveAmount(state().paymentRows, state().accounts)) {
        showError(loc("saleEdCashAmount"));
        co_return SaveResult::refused;
    }
    // 4. the save's own copy of the rows
    QList<QVariantMap> rows = state().orderItems;
    // 5. rows of deleted items
    QStringList deleted;
    for (const QVariantMap& r : rows)
        if (text(r, "isDeleted") == QLatin1String("true") && !text(r, "itemName").trimmed().isEmpty())
            deleted << QLatin1Char('"') + text(r, "itemName") + QLatin1Char('"');
    if (!deleted.isEmpty()) {
        showError(locFormat("saleEdDeletedItems", {deleted.join(QStringLiteral(", "))}));
        co_return SaveResult::refused;
    }
    // 6. items typed as new names
    const QList<QVariantMap> newItems = m_grid ? m_grid->getNewItemsToCreate() : QList<QVariantMap>{};
    // 7. session
    const auto sessionCompany = SessionManager::getCompanyId();
    const auto userId = SessionManager::getUserId();
    std::optional<FinancialYearModel> year;
    try {
        year = repo<FinancialYearRepository>()->getCurrentFinancialYear();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Sale] Financial year read failed: ") + QString::fromUtf8(e.what()));
    }
    if (!sessionCompany || !userId || !year || !year->id) {
        showError(loc("saleEdSessionMissing"));
        co_return SaveResult::refused;
    }
    // 8. the document's company: the chosen firm, a stored document's own company, the session's
    QString company = *sessionCompany;
    if (state().selectedFirm && state().selectedFirm->id && !state().selectedFirm->id->isEmpty())
        company = *state().selectedFirm->id;
    else if (state().keptCompanyId && !state().keptCompanyId->isEmpty())
        company = *state().keptCompanyId;
    // 9. create the typed items (once per editor: a refused save does not create them again)
    for (const QVariantMap& entry : newItems) {
        const QString name = entry.value(QStringLiteral("itemName")).toString();
        bool okRow = false;
        const int rowIndex = entry.value(QStringLiteral("rowIndex")).toInt(&okRow);
        if (!okRow || name.trimmed().isEmpty()) {
            loggerDavuveZaz().error(QStringLiteral("[Sale] Failed to process new item: ") + name + QStringLiteral(", Error: unreadable entry"));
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
            loggerDavuveZaz().info(QStringLiteral("[Sale] Creating new item: %1 at row %2").arg(name).arg(rowIndex));
            try {
                auto items = getIt().get<ItemCubit>();
                const QString warehouse = state().selectedWarehouse ? state().selectedWarehouse->id : QString();
                QCoro::Task<QString> creating = items->createBasicItem(name.trimmed(), taxGroup, warehouse, price, price);
                newId = co_await std::move(creating);
            } catch (const std::exception& e) {
                if (gone())
                    co_return SaveResult::ignored;
                loggerDavuveZaz().error(QStringLiteral("[Sale] Failed to create item: ") + name + QStringLiteral(", Error: ") + QString::fromUtf8(e.what()));
                showError(locFormat("saleEdCreateItemFailed", {name, QString::fromUtf8(e.what())}));
                co_return SaveResult::refused;
            }
            if (gone())
                co_return SaveResult::ignored;
            m_createdItems[key] = newId;
            loggerDavuveZaz().info(QStringLiteral("[Sale] Successfully created new item: %1 with ID: %2").arg(name, newId));
        }
        if (rowIndex >= 0 && rowIndex < rows.size()) {
            rows[rowIndex][QStringLiteral("itemId")] = newId;
            if (text(rows[rowIndex], "itemName").trimmed().isEmpty())
                rows[rowIndex][QStringLiteral("itemName")] = name.trimmed();
        }
    }
    // 10. at least one line with an item
    const bool anyItem = std::any_of(rows.begin(), rows.end(), [](const QVariantMap& r) { return !text(r, "itemId").trimmed().isEmpty(); });
    if (!anyItem) {
        update([](SaleEditorState& s) { s.itemsError = loc("saleEdSelectItem"); });
        co_return SaveResult::refused;
    }
    // 11. batch picks
    std::vector<std::vector<BatchModel>> picks;
    try {
        if (m_grid)
            picks = m_grid->getSelectedBatches();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error getting selected batches: ") + QString::fromUtf8(e.what()));
        picks.clear();
    }
    // 12. repeated rows
    std::set<QString> seen;
    for (int i = 0; i < rows.size(); ++i) {
        const QString itemId = text(rows[i], "itemId").trimmed();
        if (itemId.isEmpty())
            continue;
        QStringList batchIds;
        if (size_t(i) < picks.size())
            for (const auto& b : picks[size_t(i)])
                batchIds << b.id;
        batchIds.sort();
        const QString key = itemId + QLatin1Char('|') + (batchIds.isEmpty() ? QStringLiteral("_") : batchIds.join(QLatin1Char(',')))
                            + QLatin1Char('|') + (state().groupByDate ? text(rows[i], "groupDate") : QString());
        if (!seen.insert(key).second) {
            const QString name = present(rows[i], "itemName") ? text(rows[i], "itemName") : QStringLiteral("Unknown");
            showError(locFormat(batchIds.isEmpty() ? "saleEdRepeatedItem" : "saleEdRepeatedBatch", {name}));
            co_return SaveResult::refused;
        }
    }
    // 13. batch quantities
    if (m_grid) {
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
            loggerDavuveZaz().error(QStringLiteral("[Sale] Batch quantity validation failed: ") + QString::fromUtf8(e.what()));
        }
    }
    // 14. now
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // 15. warehouse
    if (!state().selectedWarehouse) {
        showError(loc("saleEdSelectWarehouse"));
        co_return SaveResult::refused;
    }

    // 16. header, lines and payment lines
    const SaleEditorState s = state();
    const qint64 type = s.opening.type;
    SaleModel header;
    header.id = isEditMode ? s.opening.saleId : std::nullopt;
    header.companyId = company;
    header.type = type;
    header.saleOrderId = type == 2 ? s.sourceOrderId : std::nullopt;
    header.saleBillId = type == 3 ? s.sourceBillId : std::nullopt;
    header.orderNo = s.orderNo.trimmed();
    header.orderDate = s.orderDate.toUTC();
    if (type != 1 && type != 4) {
        header.referenceNo = s.referenceNo.trimmed();
        header.referenceDate = s.referenceDate;
    }
    header.customerId = s.selectedParty->id.value_or(QString());
    header.warehouseId = s.selectedWarehouse->id;
    header.dueDate = s.dueDate;
    header.totalAmount = totalAmount();
    header.totalTax = totalTax() + extraChargesTax();
    header.totalDiscount = totalDiscount();
    header.totalAmountWithTax = header.totalAmount;
    header.advanceAmount = totalReceivedAmount();
    header.balanceAmount = header.totalAmount - header.advanceAmount;
    header.description = s.description.trimmed();
    if (type == 4) {
        header.referenceNotes = s.referenceNotes.trimmed();
        header.advancePaymentNote = s.advancePaymentNote.trimmed();
    }
    header.termsAndConditions = s.terms.trimmed();
    header.financialYearId = *year->id;
    header.prefixId = s.selectedPrefixId && *s.selectedPrefixId != QLatin1String("NONE") && !s.selectedPrefixId->isEmpty()
                          ? s.selectedPrefixId
                          : std::nullopt;
    header.status = determineQuotationStatus(isEditMode);
    header.priceTaxType = s.priceTaxType;
    header.createdBy = *userId;
    header.createdAt = now;
    header.updatedAt = now;
    header.version = isEditMode && s.loadedSale ? s.loadedSale->version : 1;
    header.hasConflict = isEditMode && s.loadedSale ? s.loadedSale->hasConflict : false;
    header.isSynced = false;
    header.isPosEntry = false;

    std::vector<SaleItemModel> lines;
    for (auto& r : rows) {
        if (!present(r, "itemId") || text(r, "itemId").isEmpty())
            continue;
        if (text(r, "id").isEmpty())
            r[QStringLiteral("id")] = db::newUuidV4();
        SaleItemModel l;
        l.id = text(r, "id");
        l.saleId = QString();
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
        l.groupDate = nonEmpty(text(r, "groupDate"));
        l.createdAt = now;
        l.updatedAt = now;
        lines.push_back(l);
    }
    std::vector<TransactionPaymentModel> payments;
    for (const QVariantMap& p : s.paymentRows) {
        if (text(p, "amount").isEmpty())
            continue;
        TransactionPaymentModel line;
        const QString mode = text(p, "mode");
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
    // 17. batch selections by line id (never for quotations)
    std::optional<BatchSelections> selections;
    if (type != 4 && m_grid) {
        BatchSelections map;
        for (size_t i = 0; i < picks.size() && i < size_t(rows.size()); ++i)
            if (!picks[i].empty() && !text(rows[int(i)], "id").isEmpty() && !text(rows[int(i)], "itemId").isEmpty())
                map[text(rows[int(i)], "id")] = picks[i];
        selections = map;
        loggerDavuveZaz().info(QStringLiteral("[Sale][batches] built map with %1 entries").arg(map.size()));
    }

    // 19. the number must be free in its series (every kind: a bill number is as unique as an
    // order number)
    try {
        const bool taken = repo<SaleRepository>()->isOrderNumberExists(company, isEditMode ? s.opening.saleId : std::nullopt,
                                                                        header.financialYearId, s.orderNo.trimmed(), header.prefixId, type);
        if (taken && !s.orderNo.trimmed().isEmpty()) {
            const char* key = type == 2 ? "saleEdBillNumberExists" : type == 3 ? "saleEdReturnNumberExists"
                            : type == 4 ? "saleEdQuotationNumberExists" : "saleEdOrderNumberExists";
            showError(locFormat(key, {numberText()}));
            co_return SaveResult::refused;
        }
    } catch (const std::exception& e) {
        const QString t = QString::fromUtf8(e.what());
        loggerDavuveZaz().error(QStringLiteral("Failed to save sale order: ") + t);
        showError(locFormat("saleEdSaveFailed", {t}));
        co_return SaveResult::failed;
    }

    // 20. hand over
    if (isEditMode) {
        loggerDavuveZaz().info(QStringLiteral("[Sale] _save calling updateSale: _linkedPaymentData.length=%1, totalReceivedAmount=%2, saleBalanceAmount=%3")
                                   .arg(s.linkedPaymentData.size())
                                   .arg(header.advanceAmount)
                                   .arg(header.balanceAmount));
        QCoro::Task<void> writing = m_sale->updateSale(header, lines, payments, s.linkedPaymentData, s.additionalCharges, selections);
        co_await std::move(writing);
    } else {
        std::optional<std::vector<QString>> sources;
        if (s.opening.isConsolidationMode() && !s.detachedFromStored)
            sources = s.opening.consolidatedSourceOrderIds;
        QCoro::Task<void> writing = m_sale->createSaleOrder(lines, s.linkedPaymentData, payments, header, s.additionalCharges, selections, sources);
        co_await std::move(writing);
    }
    if (!*alive)
        co_return SaveResult::ignored;
    // 21. the holder's outcome
    if (const auto* failure = std::get_if<SaleFailure>(&m_sale->state())) {
        loggerDavuveZaz().error(QStringLiteral("Failed to save sale order: ") + failure->error);
        showError(locFormat("saleEdSaveFailed", {failure->error}));
        co_return SaveResult::failed;
    }
    m_savedSaleId = m_sale->lastSavedId();
    if (!isEditMode && header.orderNo && m_reservedOrderNo && *m_reservedOrderNo == *header.orderNo)
        releaseHeldNumber(); // stored now: the series itself knows the number

    // 22. a quotation converted into an order is marked here (a bill marks its source itself)
    if (!isEditMode && s.isConvertMode && s.sourceOrderId && type != 2) {
        try {
            const auto source = repo<SaleRepository>()->getById(*s.sourceOrderId);
            if (source && source->type == 4 && source->status != 8) {
                QCoro::Task<void> marking = m_sale->updateQuotationStatus(*s.sourceOrderId, 8);
                co_await std::move(marking);
                loggerDavuveZaz().info(QStringLiteral("[Sale] Quotation ") + *s.sourceOrderId + QStringLiteral(" marked as converted"));
            }
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[Sale] Failed to mark quotation as converted: ") + QString::fromUtf8(e.what()));
        }
        if (!*alive)
            co_return SaveResult::ignored;
    }

    // 23. done
    loggerDavuveZaz().info(QStringLiteral("[Sale] Sale order saved moduleType[1: Sale Order, 2: Sale Bill, 3: Sale Return, 4: Quotation]: %1(isEditMode: %2)")
                               .arg(type)
                               .arg(isEditMode ? QStringLiteral("true") : QStringLiteral("false")));
    showSuccess(locFormat(isEditMode ? "saleEdSavedUpdated" : "saleEdSavedCreated", {kindWord(), numberText()}));
    // 24. next document, or leave
    if (newAfter) {
        resetForm();
        co_return SaveResult::savedAndReset;
    }
    co_return SaveResult::savedAndLeave;
}

void SaleEditorCubit::resetForm()
{
    m_summaryCache.reset();
    m_createdItems.clear();
    update([](SaleEditorState& s) {
        // The next save is a new document, whatever this editor was opened on.
        s.detachedFromStored = true;
        s.isEditMode = false;
        s.isConvertMode = false;
        s.isReturnFromBill = false;
        s.isDuplicateMode = false;
        s.sourceOrderId.reset();
        s.sourceBillId.reset();
        s.storedQuotationStatus.reset();
        s.loadedSale.reset();
        s.orderItems.clear();
        s.initialRows.clear();
        s.initialRowsVersion++;
        s.storedLineIds.clear();
        s.saleItemIds.clear();
        s.paymentRows.clear();
        // Links belong to the saved document; charges stay for the next one under ids of their own.
        s.linkedPaymentData = OrderedJson::array();
        std::vector<AdditionalChargeModel> charges;
        for (auto c : s.additionalCharges) {
            if (c.name == document_totals::kSpecialCashDiscount)
                continue;
            c.id = db::newUuidV4();
            c.saleId.reset();
            charges.push_back(c);
        }
        s.additionalCharges = std::move(charges);
        s.hasSpecialCashDiscountCharge = false;
        s.orderNo.clear();
        s.description.clear();
        s.referenceNotes.clear();
        s.advancePaymentNote.clear();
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

// --- barcode ----------------------------------------------------------------------------------

QCoro::Task<void> SaleEditorCubit::handleBarcodeSubmitted(QString barcode)
{
    auto alive = m_alive;
    loggerDavuveZaz().info(QStringLiteral("Barcode submitted: ") + barcode);
    const QString code = barcode.trimmed();
    if (code.isEmpty()) {
        loggerDavuveZaz().warning(QStringLiteral("Empty barcode submitted"));
        co_return;
    }
    if (!state().selectedWarehouse) {
        loggerDavuveZaz().warning(QStringLiteral("No warehouse selected"));
        showError(loc("saleEdSelectWarehouse"));
        co_return;
    }
    try {
        const QString warehouseId = state().selectedWarehouse->id;
        auto items = getIt().get<ItemCubit>();
        QCoro::Task<std::vector<ItemWithAvailableQuantity>> fetching = items->fetchItemsForOrderItemTable(20, warehouseId, {}, 0, code);
        const auto candidates = co_await std::move(fetching);
        if (!*alive || isClosed())
            co_return;
        // Only an exact barcode counts: a code that is part of another item's name or code is no match.
        const auto hit = std::find_if(candidates.begin(), candidates.end(), [&](const ItemWithAvailableQuantity& c) {
            return c.item.item.serialNo && c.item.item.serialNo->trimmed().compare(code, Qt::CaseInsensitive) == 0;
        });
        if (hit == candidates.end()) {
            showError(locFormat("saleEdBarcodeNoItem", {barcode}));
            co_return;
        }
        if (!m_grid) {
            loggerDavuveZaz().error(QStringLiteral("OrderItemTable state is null"));
            co_return;
        }
        const QString itemId = hit->item.item.id;
        const QString name = hit->item.item.name;
        const QList<QVariantMap> rows = state().orderItems;
        for (int i = 0; i < rows.size(); ++i) {
            if (text(rows[i], "itemId") != itemId)
                continue;
            const QString qty = document_totals::decimalText(number(rows[i].value(QStringLiteral("qty"))) + 1);
            update([&](SaleEditorState& s) { s.orderItems[i][QStringLiteral("qty")] = qty; });
            m_grid->updateItemQuantity(i, qty);
            showSuccess(locFormat("saleEdQtyUpdated", {name}));
            emit barcodeFocusRequested();
            co_return;
        }
        int target = -1;
        for (int i = 0; i < rows.size() && target < 0; ++i)
            if (text(rows[i], "itemId").isEmpty())
                target = i;
        if (target < 0) {
            target = int(rows.size());
            if (!rows.isEmpty())
                m_grid->addNewRow();
        }
        m_grid->updateItemSelection(target, *hit);
        QPointer<SaleEditorCubit> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self && self->m_grid)
                self->m_grid->addNewRow();
        });
        showSuccess(locFormat("saleEdItemAdded", {name}));
        emit barcodeFocusRequested();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error processing barcode: ") + QString::fromUtf8(e.what()));
        if (*alive)
            showError(locFormat("saleEdBarcodeError", {QString::fromUtf8(e.what())}));
    }
}
