// The shared part of a document editor's save: the checks in order, the items typed as new
// names, the payment lines, the hand-over to the side, the success message, the reset for the
// next document ("Save & New"), and the barcode entry.

#include "cubit/document_editor/document_editor_cubit.h"
#include "cubit/document_editor/document_editor_rows.h"

#include "cubit/item/item_cubit.h"
#include "cubit/purchase_editor/purchase_editor_grid.h"
#include "cubit/purchase_editor/purchase_editor_state.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "cubit/sale_editor/sale_editor_state.h"
#include "db/repositories/financial_year_repository.h"
#include "db/table_base.h"
#include "generated/app_localizations.h"
#include "service_locator.h"
#include "sync/session_manager.h"
#include "utils/logger/logger.h"

#include <cmath>

#include <QPointer>
#include <QTimer>

#include <set>

using namespace document_rows;
using document_totals::number;

template <typename State, typename Grid>
QCoro::Task<typename DocumentEditorCubit<State, Grid>::SaveResult> DocumentEditorCubit<State, Grid>::save(bool newAfter)
{
    if (state().saving || isClosed())
        co_return SaveResult::ignored;
    update([](State& s) { s.saving = true; });
    auto alive = m_alive;
    QCoro::Task<SaveResult> running = runSave(newAfter);
    const SaveResult result = co_await std::move(running);
    if (*alive && !isClosed())
        update([](State& s) { s.saving = false; });
    co_return result;
}

template <typename State, typename Grid>
std::optional<QString> DocumentEditorCubit<State, Grid>::repeatedRowMessage(const QList<QVariantMap>& rows) const
{
    const std::vector<QString> batches = rowBatchKeys(int(rows.size()));
    std::set<QString> seen;
    for (int i = 0; i < rows.size(); ++i) {
        const QString itemId = text(rows[i], "itemId").trimmed();
        if (itemId.isEmpty())
            continue;
        const QString batch = size_t(i) < batches.size() ? batches[size_t(i)] : QString();
        const QString key = itemId + QLatin1Char('|') + (batch.isEmpty() ? QStringLiteral("_") : batch) + QLatin1Char('|') + rowGroup(rows[i]);
        if (!seen.insert(key).second) {
            const QString name = present(rows[i], "itemName") ? text(rows[i], "itemName") : QStringLiteral("Unknown");
            return locFormat(batch.isEmpty() ? "saleEdRepeatedItem" : "saleEdRepeatedBatch", {name});
        }
    }
    return std::nullopt;
}

template <typename State, typename Grid>
QCoro::Task<typename DocumentEditorCubit<State, Grid>::SaveResult> DocumentEditorCubit<State, Grid>::runSave(bool newAfter)
{
    auto alive = m_alive;
    auto gone = [&] { return !*alive || isClosed(); };
    const QString& tag = m_kind.logTag;

    // 1. errors of the last attempt
    update([](State& s) {
        s.itemsError.reset();
        s.partyError.reset();
    });
    const bool isUpdate = state().isUpdateMode();
    // 2. the right to write (a refusal shows its own message)
    QCoro::Task<bool> right = mayWrite(isUpdate);
    const bool allowed = co_await std::move(right);
    if (gone())
        co_return SaveResult::ignored;
    if (!allowed)
        co_return SaveResult::refused;
    // 3. the party (its refusal waits for the test of the stored document)
    const bool noParty = !state().selectedParty;
    if (noParty)
        update([&](State& s) { s.partyError = loc(m_kind.partyType == 1 ? "saleEdSelectCustomer" : "purchaseEditorSelectSupplier"); });
    if (refusedAsStored())
        co_return SaveResult::refused;
    if (noParty) {
        emit this->scrollToTopRequested();
        co_return SaveResult::refused;
    }
    // 4. payment rows, and links that take no more than the bill has open after them
    if (!paymentsAcceptable())
        co_return SaveResult::refused;
    if (const auto tooMuch = linksExceedOpenText()) {
        showError(*tooMuch);
        co_return SaveResult::refused;
    }
    // 5. session: the document's company is the chosen firm, a stored document's own company or
    // the session's
    const auto sessionCompany = SessionManager::getCompanyId();
    const auto userId = SessionManager::getUserId();
    std::optional<FinancialYearModel> year;
    try {
        year = getIt().get<FinancialYearRepository>()->getCurrentFinancialYear();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(tag + QStringLiteral(" Financial year read failed: ") + QString::fromUtf8(e.what()));
    }
    QString company = sessionCompany.value_or(QString());
    if (state().selectedFirm && state().selectedFirm->id && !state().selectedFirm->id->isEmpty())
        company = *state().selectedFirm->id;
    else if (state().keptCompanyId && !state().keptCompanyId->isEmpty())
        company = *state().keptCompanyId;
    if (!sessionCompany || company.isEmpty() || !userId || !year || !year->id) {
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
    // 8. the side's own look at the rows (drafted batches)
    if (!batchesAcceptable(rows))
        co_return SaveResult::refused;
    // 9. create the typed items (once per editor: a refused save does not create them again)
    const QList<QVariantMap> newItems = m_grid ? m_grid->getNewItemsToCreate() : QList<QVariantMap>{};
    for (const QVariantMap& entry : newItems) {
        const QString name = entry.value(QStringLiteral("itemName")).toString();
        bool okRow = false;
        const int rowIndex = entry.value(QStringLiteral("rowIndex")).toInt(&okRow);
        if (!okRow || name.trimmed().isEmpty()) {
            loggerDavuveZaz().error(tag + QStringLiteral(" Failed to process new item: ") + name + QStringLiteral(", Error: unreadable entry"));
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
            loggerDavuveZaz().info(tag + QStringLiteral(" Creating new item: %1 at row %2").arg(name).arg(rowIndex));
            try {
                auto items = getIt().get<ItemCubit>();
                const QString warehouse = state().selectedWarehouse ? state().selectedWarehouse->id : QString();
                QCoro::Task<QString> creating = items->createBasicItem(name.trimmed(), taxGroup, warehouse, price, price);
                newId = co_await std::move(creating);
            } catch (const std::exception& e) {
                if (gone())
                    co_return SaveResult::ignored;
                loggerDavuveZaz().error(tag + QStringLiteral(" Failed to create item: ") + name + QStringLiteral(", Error: ") + QString::fromUtf8(e.what()));
                showError(locFormat("saleEdCreateItemFailed", {name, QString::fromUtf8(e.what())}));
                co_return SaveResult::refused;
            }
            if (gone())
                co_return SaveResult::ignored;
            m_createdItems[key] = newId;
            loggerDavuveZaz().info(tag + QStringLiteral(" Successfully created new item: %1 with ID: %2").arg(name, newId));
        }
        if (rowIndex >= 0 && rowIndex < rows.size()) {
            rows[rowIndex][QStringLiteral("itemId")] = newId;
            if (text(rows[rowIndex], "itemName").trimmed().isEmpty())
                rows[rowIndex][QStringLiteral("itemName")] = name.trimmed();
        }
    }
    // 10. at least one line with an item
    if (std::none_of(rows.begin(), rows.end(), [](const QVariantMap& r) { return !text(r, "itemId").trimmed().isEmpty(); })) {
        update([](State& s) { s.itemsError = loc("saleEdSelectItem"); });
        co_return SaveResult::refused;
    }
    // 10b. every line with an item has a quantity: an emptied or 0 quantity counts 0 and would
    // store a line of nothing
    for (const QVariantMap& r : rows) {
        if (text(r, "itemId").trimmed().isEmpty())
            continue;
        const double qty = number(r.value(QStringLiteral("qty")));
        if (!(qty > 0) || !std::isfinite(qty)) {
            const QString name = text(r, "itemName").trimmed();
            showError(locFormat("docEdQtyMissing", {name.isEmpty() ? text(r, "itemId") : name}));
            co_return SaveResult::refused;
        }
    }
    // 11. repeated rows: the same item on two rows is refused unless the rows hold other batches
    if (const auto repeated = repeatedRowMessage(rows)) {
        showError(*repeated);
        co_return SaveResult::refused;
    }
    // 12. picked batches hold enough
    if (m_grid && checksBatchQuantities()) {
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
            loggerDavuveZaz().error(tag + QStringLiteral(" Batch quantity validation failed: ") + QString::fromUtf8(e.what()));
        }
    }
    // 13. the stock needs a warehouse
    if (!state().selectedWarehouse) {
        showError(loc("saleEdSelectWarehouse"));
        co_return SaveResult::refused;
    }

    // 14. new line ids (in the copy only) and the payment lines
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto& r : rows)
        if (!text(r, "itemId").isEmpty() && text(r, "id").isEmpty())
            r[QStringLiteral("id")] = db::newUuidV4();
    SaveInput input;
    input.company = company;
    input.userId = *userId;
    input.financialYearId = *year->id;
    input.isUpdate = isUpdate;
    input.now = now;
    const auto& prefix = state().selectedPrefixId;
    input.prefixId = prefix && *prefix != QLatin1String("NONE") && !prefix->isEmpty() ? prefix : std::nullopt;
    for (const QVariantMap& p : state().paymentRows) {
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
        input.payments.push_back(line);
    }
    input.rows = std::move(rows);

    // 15. the side builds and hands over the document
    const QString storedNumber = state().orderNo.trimmed();
    QCoro::Task<SaveResult> storing = store(std::move(input));
    const SaveResult stored = co_await std::move(storing);
    if (!*alive)
        co_return SaveResult::ignored;
    if (stored != SaveResult::savedAndLeave)
        co_return stored;
    if (!isUpdate && m_reservedOrderNo && *m_reservedOrderNo == storedNumber)
        releaseHeldNumber(); // stored now: the series itself knows the number

    // 16. done: the next document, or leave
    showSuccess(savedText(isUpdate));
    if (newAfter) {
        resetForm();
        co_return SaveResult::savedAndReset;
    }
    co_return SaveResult::savedAndLeave;
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::resetForm()
{
    m_summaryCache.reset();
    m_createdItems.clear();
    update([&](State& s) {
        // The next save is a new document, whatever this editor was opened on.
        s.detachedFromStored = true;
        s.isEditMode = false;
        s.isConvertMode = false;
        s.isReturnFromBill = false;
        s.isDuplicateMode = false;
        s.sourceOrderId.reset();
        s.sourceBillId.reset();
        // The next document starts with round-off on, as a new editor does.
        s.roundOffEnabled = true;
        s.orderItems.clear();
        s.initialRows.clear();
        s.initialRowsVersion++;
        s.paymentRows.clear();
        // Links belong to the saved document; charges stay for the next one under ids of their own.
        s.linkedPaymentData = OrderedJson::array();
        for (auto& c : s.additionalCharges) {
            c.id = db::newUuidV4();
            c.saleId.reset();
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
        resetSide(s);
    });
    if (m_grid)
        m_grid->clearRows();
    takeBaseline();
    generateOrderNumber();
}

// --- barcode ----------------------------------------------------------------------------------

template <typename State, typename Grid>
QCoro::Task<void> DocumentEditorCubit<State, Grid>::handleBarcodeSubmitted(QString barcode)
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
            showError(barcodeText(BarcodeText::noItem, barcode));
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
            const QString qty = amounts::fmtQty(number(rows[i].value(QStringLiteral("qty"))) + 1);
            update([&](State& s) { s.orderItems[i][QStringLiteral("qty")] = qty; });
            m_grid->updateItemQuantity(i, qty);
            showSuccess(barcodeText(BarcodeText::quantityUpdated, name));
            emit this->barcodeFocusRequested();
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
        // The grid prices the row as a pick of the item on this side (selling or purchase price).
        m_grid->updateItemSelection(target, *hit);
        QPointer<DocumentEditorCubitBase> self(this);
        QTimer::singleShot(0, this, [this, self] {
            if (self && m_grid)
                m_grid->addNewRow();
        });
        showSuccess(barcodeText(BarcodeText::itemAdded, name));
        emit this->barcodeFocusRequested();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error processing barcode: ") + QString::fromUtf8(e.what()));
        if (*alive)
            showError(barcodeText(BarcodeText::failed, QString::fromUtf8(e.what())));
    }
}

template class DocumentEditorCubit<SaleEditorState, SaleEditorGrid>;
template class DocumentEditorCubit<PurchaseEditorState, PurchaseEditorGrid>;
