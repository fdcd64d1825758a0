/*
 * Fills in the purchase side of the shared document editor: opening mode, batch rights, document
 * kind and the texts shown to the user. The constructor stores the opening request in the state,
 * and applyOpeningMode turns it into the mode flags that loading reads later. Titles, the kind
 * word and the saved message are all derived from documentKind(), so they follow the type held in
 * the opening.
 */
#include "cubit/purchase_editor/purchase_editor_cubit.h"

#include "cubit/purchase/purchase_cubit.h"
#include "repositories/transaction_repository.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "services/staff_permission_service.h"

PurchaseEditorCubit::PurchaseEditorCubit(PurchaseEditorOpening opening, Parts parts, QObject* parent)
    : DocumentEditorCubit(PurchaseEditorState{}, {QStringLiteral("purchase"), PartyType::supplier, QStringLiteral("[Purchase]")},
                          std::move(parts.editor), parent)
    , m_purchase(std::move(parts.purchase))
{
    update([&](PurchaseEditorState& s) {
        s.opening = std::move(opening);
        // A type a purchase does not have (a quotation, an unknown code) opens a purchase order.
        if (!DocumentKind::ofPurchase(s.opening.type))
            s.opening.type = DocumentType::order;
    });
}

PurchaseEditorCubit::~PurchaseEditorCubit() = default;

void PurchaseEditorCubit::closeSide()
{
    m_purchase->close();
}

// --- opening --------------------------------------------------------------------------------

// The batch rights decide whether the grid offers drafting and changing batches.
QCoro::Task<void> PurchaseEditorCubit::loadSideSettings()
{
    // Copied before suspending: the editor may be gone after the await, and this flag can still be
    // read then without touching a member.
    auto alive = m_alive;
    auto rights = staffRights();
    const auto service = co_await std::move(rights);
    if (!service || !*alive)
        co_return;
    const bool create = service->hasModulePermissionByKey(QStringLiteral("create_batch"));
    const bool edit = service->hasModulePermissionByKey(QStringLiteral("edit_batch"));
    update([&](PurchaseEditorState& s) {
        s.canCreateBatch = create;
        s.canEditBatch = edit;
    });
}

bool PurchaseEditorCubit::applyOpeningMode(PurchaseEditorState& s)
{
    const PurchaseEditorOpening& o = s.opening;
    // Without a stored purchase the mode flags stay untouched and false is returned.
    if (!o.purchaseId)
        return false;
    s.isEditMode = true;
    // Conversion wins over the other modes: with both convertFromPurchaseOrder and isDuplicate
    // set, only isConvertMode is switched on here.
    if (o.convertFromPurchaseOrder) {
        s.isConvertMode = true;
    } else {
        s.isReturnFromBill = o.convertFromPurchaseBill;
        s.isDuplicateMode = o.isDuplicate;
    }
    return true;
}

DocumentKind PurchaseEditorCubit::documentKind() const
{
    // The fallback is the same kind the constructor chooses for a type that purchases do not have.
    return DocumentKind::ofPurchase(state().opening.type).value_or(DocumentKind::purchaseOrder);
}

// --- texts ----------------------------------------------------------------------------------

QString PurchaseEditorCubit::screenTitle() const
{
    return documentKind().title();
}

QString PurchaseEditorCubit::orderTitle() const
{
    return documentKind().numberTitle();
}

QString PurchaseEditorCubit::tabText(TabText which) const
{
    switch (which) {
    case TabText::edit: return loc("purchaseEditorTabEdit");
    case TabText::duplicate: return loc("purchaseEditorTabDuplicate");
    case TabText::duplicateOf: return loc("purchaseEditorTabDuplicateOf");
    // Leaves the switch to share the final return, which also answers a value outside the enum.
    case TabText::party: break;
    }
    return loc("purchaseEditorTabParty");
}

QString PurchaseEditorCubit::barcodeText(BarcodeText which, const QString& arg) const
{
    switch (which) {
    case BarcodeText::noItem: return loc("docEdBarcodeNoItem") + QStringLiteral(": ") + arg;
    case BarcodeText::quantityUpdated: return loc("docEdQtyUpdatedFor") + QStringLiteral(" \"") + arg + QLatin1Char('"');
    case BarcodeText::itemAdded: return locFormat("docEdItemAdded", {arg});
    case BarcodeText::failed: break;
    }
    return loc("docEdBarcodeFailed");
}

QString PurchaseEditorCubit::prefixFailedText(const QString&) const
{
    // The error itself is left out of the message.
    return loc("purchaseEditorPrefixFailed");
}

QString PurchaseEditorCubit::kindWord() const
{
    return documentKind().word();
}

QString PurchaseEditorCubit::savedText(bool isUpdate) const
{
    return locFormat(isUpdate ? "purchaseEditorSavedUpdated" : "purchaseEditorSavedCreated", {kindWord(), numberText()});
}

std::optional<QString> PurchaseEditorCubit::transactionIdOf(const QString& documentId) const
{
    const auto txn = m_documents.transactions->getByPurchaseId(documentId);
    // nullopt stands both for no transaction and for a transaction without an id.
    return txn ? txn->id : std::nullopt;
}
