// The sale side of the editor's save: the save right, the cash payment rows, the batch picks,
// the sale document handed to the document store (with the quotation it converts), the number
// check.

#include "cubit/document_editor/document_editor_rows.h"
#include "models/stored_codes.h"
#include "cubit/sale/sale_cubit.h"
#include "cubit/sale_editor/sale_editor_cubit.h"
#include "repositories/sale_repository.h"
#include "db/table_base.h"
#include "generated/app_localizations.h"
#include "services/staff_permission_service.h"
#include "platform/logger/logger.h"

using namespace document_rows;

DocumentStatus SaleEditorCubit::determineQuotationStatus(bool isEditMode) const
{
    if (state().opening.type != DocumentType::quotation)
        return DocumentStatus::active;
    if (!isEditMode)
        return DocumentStatus::draft;
    // A rejected or expired quotation that is edited starts again as a draft.
    const auto stored = state().storedQuotationStatus;
    if (!stored || *stored == DocumentStatus::rejected || *stored == DocumentStatus::expired)
        return DocumentStatus::draft;
    return *stored;
}

QCoro::Task<bool> SaleEditorCubit::mayWrite(bool isUpdate)
{
    auto rights = staffRights();
    const auto service = co_await std::move(rights);
    const bool allowed = service && service->hasModulePermissionByKey(documentKind().right(isUpdate ? DocumentRight::edit : DocumentRight::create));
    if (!allowed)
        showError(loc(isUpdate ? "saleEdNoEditRight" : "saleEdNoCreateRight"));
    co_return allowed;
}

bool SaleEditorCubit::paymentsAcceptable()
{
    if (document_totals::cashPaymentsHaveAmount(state().paymentRows, state().accounts))
        return true;
    showError(loc("saleEdCashAmount"));
    return false;
}

std::vector<std::vector<BatchModel>> SaleEditorCubit::selectedBatches() const
{
    try {
        if (m_grid)
            return m_grid->getSelectedBatches();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error getting selected batches: ") + QString::fromUtf8(e.what()));
    }
    return {};
}

std::vector<QString> SaleEditorCubit::rowBatchKeys(int) const
{
    std::vector<QString> keys;
    for (const auto& picks : selectedBatches()) {
        QStringList ids;
        for (const auto& b : picks)
            ids << b.id;
        ids.sort();
        keys.push_back(ids.join(QLatin1Char(',')));
    }
    return keys;
}

QString SaleEditorCubit::rowGroup(const DocumentLine& row) const
{
    return state().groupByDate ? row.groupDate.value_or(QString()) : QString();
}

QCoro::Task<SaleEditorCubit::SaveResult> SaleEditorCubit::store(SaveInput in)
{
    auto alive = m_alive;
    // The held state, not a copy of it: read only until the write starts (what the write's
    // watchers change may replace it).
    const SaleEditorState& s = state();
    const DocumentType type = s.opening.type;
    const bool isEditMode = in.isUpdate;

    SaleModel header;
    fillHeader(header, s, type, in.company, in.userId, in.financialYearId, in.prefixId, in.now);
    header.id = isEditMode ? s.opening.saleId : std::nullopt;
    header.saleOrderId = type == DocumentType::bill ? s.sourceOrderId : std::nullopt;
    header.saleBillId = type == DocumentType::returnNote ? s.sourceBillId : std::nullopt;
    if (type != DocumentType::order && type != DocumentType::quotation) {
        header.referenceNo = s.referenceNo.trimmed();
        header.referenceDate = s.referenceDate;
    }
    header.customerId = s.selectedParty->id.value_or(QString());
    header.totalAmount = totalAmount();
    header.totalTax = documentTax();
    header.totalDiscount = totalDiscount();
    header.totalAmountWithTax = header.totalAmount;
    header.advanceAmount = totalReceivedAmount();
    header.balanceAmount = (amounts::Money::roundedFrom(header.totalAmount) - amounts::Money::roundedFrom(header.advanceAmount)).rupees();
    if (type == DocumentType::quotation) {
        header.referenceNotes = s.referenceNotes.trimmed();
        header.advancePaymentNote = s.advancePaymentNote.trimmed();
    }
    header.status = determineQuotationStatus(isEditMode);
    header.version = isEditMode && s.loadedSale ? s.loadedSale->version : 1;
    header.hasConflict = isEditMode && s.loadedSale ? s.loadedSale->hasConflict : false;
    header.isPosEntry = false;

    std::vector<SaleItemModel> lines;
    for (const DocumentLine& r : in.lines) {
        if (itemIdOf(r).isEmpty())
            continue;
        SaleItemModel l = storedLine<SaleItemModel>(r, s.priceTaxType, in.now);
        l.saleId = QString();
        lines.push_back(l);
    }
    // Batch selections by line id (never for quotations).
    std::optional<BatchSelections> selections;
    if (type != DocumentType::quotation && m_grid) {
        const auto picks = selectedBatches();
        BatchSelections map;
        for (size_t i = 0; i < picks.size() && i < size_t(in.lines.size()); ++i) {
            const DocumentLine& r = in.lines[int(i)];
            if (!picks[i].empty() && !r.id.value_or(QString()).isEmpty() && !itemIdOf(r).isEmpty())
                map[*r.id] = picks[i];
        }
        selections = map;
        loggerDavuveZaz().info(QStringLiteral("[Sale][batches] built map with %1 entries").arg(map.size()));
    }

    // The number must be free in its series (every kind: a bill number is as unique as an order
    // number).
    try {
        const bool taken = m_documents.sales->isOrderNumberExists(in.company, isEditMode ? s.opening.saleId : std::nullopt,
                                                                        header.financialYearId, s.orderNo.trimmed(), header.prefixId, type);
        if (taken && !s.orderNo.trimmed().isEmpty()) {
            const char* key = type == DocumentType::bill ? "saleEdBillNumberExists" : type == DocumentType::returnNote ? "saleEdReturnNumberExists"
                            : type == DocumentType::quotation ? "saleEdQuotationNumberExists" : "saleEdOrderNumberExists";
            showError(locFormat(key, {numberText()}));
            co_return SaveResult::refused;
        }
    } catch (const std::exception& e) {
        const QString t = QString::fromUtf8(e.what());
        loggerDavuveZaz().error(QStringLiteral("Failed to save sale order: ") + t);
        showError(locFormat("saleEdSaveFailed", {t}));
        co_return SaveResult::failed;
    }

    // The document and the items typed on its lines are stored in one transaction, or neither is.
    SaleWrite document{header, lines, in.payments, s.linkedPaymentData, document_totals::chargesWithTax(s.additionalCharges, s.interState),
                       selections, std::nullopt};
    // A quotation converted into an order is marked converted in the order's own transaction (a
    // bill names its source as its sale order and marks it so too): both are stored, or neither.
    if (!isEditMode && s.isConvertMode && s.sourceOrderId && type != DocumentType::bill)
        document.convertedQuotationId = s.sourceOrderId;
    const FirstWrites items = newItemWrites(in.newItems);
    std::optional<QCoro::Task<QString>> storing;
    if (isEditMode) {
        loggerDavuveZaz().info(QStringLiteral("[Sale] _save calling updateSale: _linkedPaymentData.length=%1, totalReceivedAmount=%2, saleBalanceAmount=%3")
                                   .arg(s.linkedPaymentData.size())
                                   .arg(header.advanceAmount)
                                   .arg(header.balanceAmount));
        storing = m_sale->saveEditedSale(std::move(document), items);
    } else {
        if (s.opening.isConsolidationMode() && !s.detachedFromStored)
            document.consolidatedSourceOrderIds = s.opening.consolidatedSourceOrderIds;
        storing = m_sale->saveNewSale(std::move(document), items);
    }
    QString savedId;
    try {
        savedId = co_await std::move(*storing);
    } catch (const NewItemFailed& e) {
        co_return newItemRefused(e);
    } catch (const DocumentWriteRefused& e) {
        co_return writeRefused(e);
    } catch (const std::exception& e) {
        const QString t = QString::fromUtf8(e.what());
        loggerDavuveZaz().error(QStringLiteral("Failed to save sale order: ") + t);
        showError(locFormat("saleEdSaveFailed", {t}));
        co_return SaveResult::failed;
    }
    if (!*alive)
        co_return SaveResult::ignored;
    m_savedId = savedId;

    loggerDavuveZaz().info(QStringLiteral("[Sale] Sale order saved moduleType[1: Sale Order, 2: Sale Bill, 3: Sale Return, 4: Quotation]: %1(isEditMode: %2)")
                               .arg(code(type))
                               .arg(isEditMode ? QStringLiteral("true") : QStringLiteral("false")));
    co_return SaveResult::savedAndLeave;
}

void SaleEditorCubit::resetSide(SaleEditorState& s)
{
    s.storedQuotationStatus.reset();
    s.loadedSale.reset();
    s.storedLineIds.clear();
    s.saleItemIds.clear();
    s.advancePaymentNote.clear();
    // The special cash discount is worked out again for the next bill.
    std::erase_if(s.additionalCharges, [](const AdditionalChargeModel& c) { return c.name == document_totals::kSpecialCashDiscount; });
    s.hasSpecialCashDiscountCharge = false;
}
