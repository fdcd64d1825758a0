// The shared part of a document editor's save: the checks in order, the items typed as new
// names (made in the document's own transaction), the payment lines, the hand-over to the side,
// the success message, the reset for the next document ("Save & New"), and the barcode entry.

#include "cubit/document_editor/document_editor_cubit.h"
#include "models/stored_codes.h"
#include "cubit/document_editor/document_editor_rows.h"

#include "cubit/item/item_cubit.h"
#include "cubit/purchase_editor/purchase_editor_grid.h"
#include "cubit/purchase_editor/purchase_editor_state.h"
#include "cubit/sale_editor/sale_editor_grid.h"
#include "cubit/sale_editor/sale_editor_state.h"
#include "repositories/financial_year_repository.h"
#include "db/table_base.h"
#include "generated/app_localizations.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "utils/amounts/amount_text.h"
#include "platform/logger/logger.h"

#include <cmath>

#include <QPointer>
#include <QTimer>

#include <map>
#include <set>

using namespace document_rows;

template <typename State, typename Grid>
QCoro::Task<typename DocumentEditorCubit<State, Grid>::SaveResult> DocumentEditorCubit<State, Grid>::save(bool newAfter)
{
    if (state().saving || isClosed())
        co_return SaveResult::ignored;
    // The flag alone changes: the rest of the state is not copied for it.
    updateInPlace([](State& s) { s.saving = true; });
    auto alive = m_alive;
    QCoro::Task<SaveResult> running = runSave(newAfter);
    const SaveResult result = co_await std::move(running);
    if (*alive && !isClosed())
        updateInPlace([](State& s) { s.saving = false; });
    co_return result;
}

template <typename State, typename Grid>
std::optional<QString> DocumentEditorCubit<State, Grid>::repeatedRowMessage(const QList<DocumentLine>& rows) const
{
    const std::vector<QString> batches = rowBatchKeys(int(rows.size()));
    std::set<QString> seen;
    for (int i = 0; i < rows.size(); ++i) {
        const QString itemId = itemIdOf(rows[i]).trimmed();
        if (itemId.isEmpty())
            continue;
        const QString batch = size_t(i) < batches.size() ? batches[size_t(i)] : QString();
        const QString key = itemId + QLatin1Char('|') + (batch.isEmpty() ? QStringLiteral("_") : batch) + QLatin1Char('|') + rowGroup(rows[i]);
        if (!seen.insert(key).second)
            return locFormat(batch.isEmpty() ? "saleEdRepeatedItem" : "saleEdRepeatedBatch", {rows[i].itemName});
    }
    return std::nullopt;
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::clearRefusals()
{
    updateInPlace([](State& s) {
        s.itemsError.reset();
        s.partyError.reset();
    });
}

template <typename State, typename Grid>
bool DocumentEditorCubit<State, Grid>::partyChosen()
{
    // The refusal of a missing party waits for the side's test of the stored document.
    const bool noParty = !state().selectedParty;
    if (noParty)
        update([&](State& s) { s.partyError = loc(m_kind.partyType == PartyType::customer ? "saleEdSelectCustomer" : "purchaseEditorSelectSupplier"); });
    if (refusedAsStored())
        return false;
    if (noParty) {
        emit this->scrollToTopRequested();
        return false;
    }
    return true;
}

template <typename State, typename Grid>
bool DocumentEditorCubit<State, Grid>::paymentsFit()
{
    // The side's look at the payment rows, every written amount read as money, then links that
    // take no more than the bill has open after them.
    if (!paymentsAcceptable())
        return false;
    // An amount that cannot be read as money is refused with its reason, never taken as 0.
    for (const PaymentRow& row : state().paymentRows)
        if (const auto why = row.refusalText()) {
            showError(*why);
            return false;
        }
    if (const auto tooMuch = linksExceedOpenText()) {
        showError(*tooMuch);
        return false;
    }
    return true;
}

template <typename State, typename Grid>
std::optional<typename DocumentEditorCubit<State, Grid>::SaveSession> DocumentEditorCubit<State, Grid>::saveSession()
{
    // The document's company is the chosen firm, a stored document's own company or the session's.
    const auto sessionCompany = SessionManager::getCompanyId();
    const auto userId = SessionManager::getUserId();
    std::optional<FinancialYearModel> year;
    try {
        year = m_financialYears->getCurrentFinancialYear();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_kind.logTag + QStringLiteral(" Financial year read failed: ") + QString::fromUtf8(e.what()));
    }
    QString company = sessionCompany.value_or(QString());
    if (state().selectedFirm && state().selectedFirm->id && !state().selectedFirm->id->isEmpty())
        company = *state().selectedFirm->id;
    else if (state().keptCompanyId && !state().keptCompanyId->isEmpty())
        company = *state().keptCompanyId;
    if (!sessionCompany || company.isEmpty() || !userId || !year || !year->id) {
        showError(loc("saleEdSessionMissing"));
        return std::nullopt;
    }
    return SaveSession{company, *userId, *year->id};
}

template <typename State, typename Grid>
bool DocumentEditorCubit<State, Grid>::deletedItemsRemoved(const QList<DocumentLine>& lines)
{
    QStringList deleted;
    for (const DocumentLine& l : lines)
        if (l.itemDeleted && !l.itemName.trimmed().isEmpty())
            deleted << QLatin1Char('"') + l.itemName + QLatin1Char('"');
    if (deleted.isEmpty())
        return true;
    showError(locFormat("saleEdDeletedItems", {deleted.join(QStringLiteral(", "))}));
    return false;
}

template <typename State, typename Grid>
std::optional<std::vector<typename DocumentEditorCubit<State, Grid>::NewItem>>
DocumentEditorCubit<State, Grid>::planNewItems(QList<DocumentLine>& lines)
{
    std::vector<NewItem> items;
    // One item per name, whichever rows carry it.
    std::map<QString, QString> idsByName;
    const std::vector<NewItemRequest> typed = m_grid ? m_grid->getNewItemsToCreate() : std::vector<NewItemRequest>{};
    for (const NewItemRequest& request : typed) {
        const QString name = request.itemName.trimmed();
        if (name.isEmpty()) {
            loggerDavuveZaz().error(m_kind.logTag + QStringLiteral(" Failed to process new item: ") + request.itemName
                                    + QStringLiteral(", Error: unreadable entry"));
            showError(locFormat("saleEdProcessItemFailed", {request.itemName}));
            return std::nullopt;
        }
        auto [known, isNew] = idsByName.emplace(name.toLower(), QString());
        if (isNew) {
            known->second = db::newUuidV4();
            const bool grouped = request.taxGroupId && !request.taxGroupId->isEmpty();
            items.push_back({known->second, name, grouped ? request.taxGroupId : std::nullopt, request.purchasePrice, request.rowIndex});
        }
        if (request.rowIndex >= 0 && request.rowIndex < lines.size()) {
            DocumentLine& line = lines[request.rowIndex];
            line.itemId = known->second;
            if (line.itemName.trimmed().isEmpty())
                line.itemName = name;
        }
    }
    return items;
}

template <typename State, typename Grid>
bool DocumentEditorCubit<State, Grid>::hasItemLine(const QList<DocumentLine>& lines)
{
    if (std::any_of(lines.begin(), lines.end(), [](const DocumentLine& l) { return !itemIdOf(l).trimmed().isEmpty(); }))
        return true;
    update([](State& s) { s.itemsError = loc("saleEdSelectItem"); });
    return false;
}

template <typename State, typename Grid>
bool DocumentEditorCubit<State, Grid>::quantitiesGiven(const QList<DocumentLine>& lines)
{
    // An emptied or 0 quantity counts 0 and would store a line of nothing.
    for (const DocumentLine& l : lines) {
        if (itemIdOf(l).trimmed().isEmpty())
            continue;
        if (!(l.quantity > 0) || !std::isfinite(l.quantity)) {
            const QString name = l.itemName.trimmed();
            showError(locFormat("docEdQtyMissing", {name.isEmpty() ? itemIdOf(l) : name}));
            return false;
        }
    }
    return true;
}

template <typename State, typename Grid>
bool DocumentEditorCubit<State, Grid>::noRepeatedRows(const QList<DocumentLine>& lines)
{
    // The same item on two rows is refused unless the rows hold other batches.
    const auto repeated = repeatedRowMessage(lines);
    if (!repeated)
        return true;
    showError(*repeated);
    return false;
}

template <typename State, typename Grid>
QCoro::Task<bool> DocumentEditorCubit<State, Grid>::batchesHoldEnough()
{
    if (!m_grid || !checksBatchQuantities())
        co_return true;
    try {
        QCoro::Task<QStringList> checking = m_grid->validateBatchQuantities();
        const QStringList problems = co_await std::move(checking);
        if (!problems.isEmpty()) {
            showError(problems.front());
            co_return false;
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(m_kind.logTag + QStringLiteral(" Batch quantity validation failed: ") + QString::fromUtf8(e.what()));
    }
    co_return true;
}

template <typename State, typename Grid>
QCoro::Task<bool> DocumentEditorCubit<State, Grid>::unbatchedLinesAgreed()
{
    if (!m_grid)
        co_return true;
    const QStringList names = m_grid->rowsTakingNoBatch();
    if (names.isEmpty())
        co_return true;
    QCoro::Task<bool> asking = m_grid->saveWithoutBatches(names);
    const bool without = co_await std::move(asking);
    if (!without) {
        loggerDavuveZaz().info(m_kind.logTag + QStringLiteral(" Save stopped: lines without batches: ") + names.join(QStringLiteral(", ")));
        QStringList quoted;
        for (const QString& n : names)
            quoted << QLatin1Char('"') + n + QLatin1Char('"');
        update([&](State& s) { s.itemsError = locFormat("noBatchRefused", {quoted.join(QStringLiteral(", "))}); });
    }
    co_return without;
}

template <typename State, typename Grid>
bool DocumentEditorCubit<State, Grid>::warehouseChosen()
{
    // The stock needs a warehouse.
    if (state().selectedWarehouse)
        return true;
    showError(loc("saleEdSelectWarehouse"));
    return false;
}

template <typename State, typename Grid>
typename DocumentEditorCubit<State, Grid>::SaveInput DocumentEditorCubit<State, Grid>::saveInput(const SaveSession& session, bool isUpdate,
                                                                                                  QList<DocumentLine> lines,
                                                                                                  std::vector<NewItem> newItems) const
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (auto& l : lines)
        if (!itemIdOf(l).isEmpty() && l.id.value_or(QString()).isEmpty())
            l.id = db::newUuidV4();
    SaveInput input;
    input.company = session.company;
    input.userId = session.userId;
    input.financialYearId = session.financialYearId;
    input.isUpdate = isUpdate;
    input.now = now;
    const auto& prefix = state().selectedPrefixId;
    input.prefixId = prefix && *prefix != QLatin1String("NONE") && !prefix->isEmpty() ? prefix : std::nullopt;
    // Every written amount reads (paymentsFit refused the save otherwise): a blank row pays nothing.
    for (const PaymentRow& p : state().paymentRows) {
        if (!p.amount())
            continue;
        TransactionPaymentModel line;
        line.id = nonEmpty(p.id);
        line.transactionId = QString();
        line.paymentType = code(p.isCheque() ? PaymentLineType::cheque : PaymentLineType::cash);
        line.accountId = p.isCheque() ? std::nullopt : std::optional<QString>(p.accountId);
        line.chequeId = p.isCheque() ? nonEmpty(p.chequeId) : std::nullopt;
        line.amount = p.amount()->rupees();
        line.refNo = p.ref;
        line.paymentDate = now;
        line.createdAt = now;
        line.updatedAt = now;
        line.paymentStatus = code(PaymentLineStatus::pending);
        line.isSynced = false;
        input.payments.push_back(line);
    }
    input.lines = std::move(lines);
    input.newItems = std::move(newItems);
    return input;
}

template <typename State, typename Grid>
FirstWrites DocumentEditorCubit<State, Grid>::newItemWrites(const std::vector<NewItem>& items) const
{
    if (items.empty())
        return {};
    const QString warehouse = state().selectedWarehouse ? state().selectedWarehouse->id : QString();
    const QString tag = m_kind.logTag;
    return [items, warehouse, tag, writer = m_items] {
        std::vector<StagedRecord> staged;
        for (const NewItem& item : items) {
            loggerDavuveZaz().info(tag + QStringLiteral(" Creating new item: %1 at row %2").arg(item.name).arg(item.rowIndex));
            try {
                staged.push_back(writer->writeBasicItem(item.id, item.name, item.taxGroupId, warehouse, item.price, item.price));
            } catch (const std::exception& e) {
                throw NewItemFailed(item.name, e);
            }
            loggerDavuveZaz().info(tag + QStringLiteral(" Successfully created new item: %1 with ID: %2").arg(item.name, item.id));
        }
        return staged;
    };
}

template <typename State, typename Grid>
typename DocumentEditorCubit<State, Grid>::SaveResult DocumentEditorCubit<State, Grid>::newItemRefused(const NewItemFailed& failure)
{
    const QString error = QString::fromUtf8(failure.what());
    loggerDavuveZaz().error(m_kind.logTag + QStringLiteral(" Failed to create item: ") + failure.name() + QStringLiteral(", Error: ") + error);
    showError(locFormat("saleEdCreateItemFailed", {failure.name(), error}));
    return SaveResult::refused;
}

template <typename State, typename Grid>
typename DocumentEditorCubit<State, Grid>::SaveResult DocumentEditorCubit<State, Grid>::writeRefused(const DocumentWriteRefused& refusal)
{
    loggerDavuveZaz().info(m_kind.logTag + QStringLiteral(" Save refused: ") + refusal.refusal().english());
    showError(refusal.refusal().text());
    return SaveResult::refused;
}

template <typename State, typename Grid>
typename DocumentEditorCubit<State, Grid>::SaveResult DocumentEditorCubit<State, Grid>::finishSave(bool isUpdate, bool newAfter,
                                                                                                    const QString& storedNumber)
{
    if (!isUpdate && m_reservedOrderNo && *m_reservedOrderNo == storedNumber)
        releaseHeldNumber(); // stored now: the series itself knows the number
    showSuccess(savedText(isUpdate));
    if (newAfter) {
        resetForm();
        return SaveResult::savedAndReset;
    }
    return SaveResult::savedAndLeave;
}

template <typename State, typename Grid>
QCoro::Task<typename DocumentEditorCubit<State, Grid>::SaveResult> DocumentEditorCubit<State, Grid>::runSave(bool newAfter)
{
    auto alive = m_alive;
    auto gone = [&] { return !*alive || isClosed(); };

    clearRefusals();
    const bool isUpdate = state().isUpdateMode();
    // The right to write comes first (a refusal shows its own message).
    QCoro::Task<bool> right = mayWrite(isUpdate);
    const bool allowed = co_await std::move(right);
    if (gone())
        co_return SaveResult::ignored;
    if (!allowed || !partyChosen() || !paymentsFit())
        co_return SaveResult::refused;
    const auto session = saveSession();
    if (!session)
        co_return SaveResult::refused;

    // The save works on its own copy of the lines.
    QList<DocumentLine> lines = state().orderItems;
    if (!deletedItemsRemoved(lines) || !batchesAcceptable(lines))
        co_return SaveResult::refused;
    auto newItems = planNewItems(lines);
    if (!newItems || !hasItemLine(lines) || !quantitiesGiven(lines) || !noRepeatedRows(lines))
        co_return SaveResult::refused;
    QCoro::Task<bool> checking = batchesHoldEnough();
    const bool enough = co_await std::move(checking);
    if (gone())
        co_return SaveResult::ignored;
    if (!enough || !warehouseChosen())
        co_return SaveResult::refused;
    QCoro::Task<bool> agreeing = unbatchedLinesAgreed();
    const bool agreed = co_await std::move(agreeing);
    if (gone())
        co_return SaveResult::ignored;
    if (!agreed)
        co_return SaveResult::refused;

    const QString storedNumber = state().orderNo.trimmed();
    QCoro::Task<SaveResult> storing = store(saveInput(*session, isUpdate, std::move(lines), std::move(*newItems)));
    const SaveResult stored = co_await std::move(storing);
    if (!*alive)
        co_return SaveResult::ignored;
    if (stored != SaveResult::savedAndLeave)
        co_return stored;
    co_return finishSave(isUpdate, newAfter, storedNumber);
}

template <typename State, typename Grid>
void DocumentEditorCubit<State, Grid>::resetForm()
{
    m_summaryCache.reset();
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
        auto items = m_items;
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
        const QList<DocumentLine> rows = state().orderItems;
        for (int i = 0; i < rows.size(); ++i) {
            if (itemIdOf(rows[i]) != itemId)
                continue;
            const double quantity = rows[i].quantity + 1;
            update([&](State& s) { s.orderItems[i].quantity = quantity; });
            m_grid->updateItemQuantity(i, amounts::fmtQty(quantity));
            showSuccess(barcodeText(BarcodeText::quantityUpdated, name));
            emit this->barcodeFocusRequested();
            co_return;
        }
        int target = -1;
        for (int i = 0; i < rows.size() && target < 0; ++i)
            if (itemIdOf(rows[i]).isEmpty())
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
