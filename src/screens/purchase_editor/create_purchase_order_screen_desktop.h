#pragma once

#include "cubit/purchase_editor/purchase_editor_cubit.h"
#include "models/stored_codes.h"
#include "screens/document_editor/document_editor_screen_desktop.h"

// The purchase side of the desktop document editor: suppliers, the purchase-order number series
// (bills and returns carry the supplier's number), the purchase prices of the grid with batches
// drafted on bills within the user's batch rights and picked on returns, and the printed
// purchase invoice.
struct PurchaseEditorSide {
    using Cubit = PurchaseEditorCubit;

    static constexpr bool sale = false;
    static constexpr qint64 partyType = code(PartyType::supplier);
    static constexpr bool firmBeforeWarehouse = true;
    static constexpr bool advancePaymentNote = false;
    static constexpr bool cashDiscountHint = false;
    // A purchase return settles against what the business owes the supplier: the outgoing side.
    static constexpr qint64 linkDirection = 2;
    static constexpr const char* addPartyUnavailable = "purchaseEditorAddSupplierUnavailable";
    static constexpr const char* saveReturnFirstLink = "purchaseEditorSaveReturnFirstLink";
    static constexpr const char* addItemsToReturn = "purchaseEditorAddItemsToReturn";
    static constexpr const char* saveReturnFirstHistory = "purchaseEditorSaveReturnFirstHistory";

    static DocumentDetailsCard::Labels detailsLabels(DocumentType type);
    static std::optional<int> prefixType(DocumentType type);
    static bool referenceNotesShown(DocumentType) { return true; }
    static EditorGridOptions gridOptions(const PurchaseEditorState& s);
    static std::optional<QString> documentId(const PurchaseEditorOpening& o) { return o.purchaseId; }
    static std::unique_ptr<SaleEditorGrid> attachGrid(PurchaseEditorCubit& cubit, LineGridAdapter& grid);
    static void handInitialRows(PurchaseEditorCubit& cubit, LineGridAdapter& grid);
    static QCoro::Task<void> printSaved(QWidget* context, PurchaseEditorCubit& cubit);
};

// The desktop purchase document editor (order, bill, return) in a workspace tab or as a page.
class CreatePurchaseOrderScreenDesktop : public DocumentEditorScreenDesktop<PurchaseEditorSide> {
    Q_OBJECT
public:
    explicit CreatePurchaseOrderScreenDesktop(PurchaseEditorOpening opening, QWidget* parent = nullptr);

    // Installs the builder of purchase tabs into the workspace and of purchase pages over the
    // document lists.
    static void installWorkspaceContent();
};
