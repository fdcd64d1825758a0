#pragma once

#include "cubit/sale_editor/sale_editor_cubit.h"
#include "models/stored_codes.h"
#include "screens/document_editor/document_editor_screen_desktop.h"

// The sale side of the desktop document editor: customers, the sale number series, the sale
// prices and batch picking of the grid, a quotation's advance note, a bill's special cash
// discount hint, and the printed sale invoice.
struct SaleEditorSide {
    using Cubit = SaleEditorCubit;

    static constexpr bool sale = true;
    static constexpr qint64 partyType = code(PartyType::customer);
    static constexpr bool firmBeforeWarehouse = false;
    static constexpr bool advancePaymentNote = true;
    static constexpr bool cashDiscountHint = true;
    static constexpr qint64 linkDirection = 1;
    static constexpr const char* addPartyUnavailable = "saleEdAddPartyUnavailable";
    static constexpr const char* saveReturnFirstLink = "saleEdSaveReturnFirstLink";
    static constexpr const char* addItemsToReturn = "saleEdAddItemsToReturn";
    static constexpr const char* saveReturnFirstHistory = "saleEdSaveReturnFirstHistory";

    static DocumentDetailsCard::Labels detailsLabels(DocumentType type);
    static std::optional<int> prefixType(DocumentType type);
    static bool referenceNotesShown(DocumentType type) { return type == DocumentType::quotation; }
    static EditorGridOptions gridOptions(const SaleEditorState& s);
    static std::optional<QString> documentId(const SaleEditorOpening& o) { return o.saleId; }
    static std::unique_ptr<SaleEditorGrid> attachGrid(SaleEditorCubit& cubit, LineGridAdapter& grid);
    static void handInitialRows(SaleEditorCubit& cubit, LineGridAdapter& grid);
    static QCoro::Task<void> printSaved(QWidget* context, SaleEditorCubit& cubit);
};

// The desktop sale document editor (order, bill, return, quotation) in a workspace tab or as a
// page.
class CreateSaleOrderScreenDesktop : public DocumentEditorScreenDesktop<SaleEditorSide> {
    Q_OBJECT
public:
    explicit CreateSaleOrderScreenDesktop(SaleEditorOpening opening, QWidget* parent = nullptr);

    // Installs the builder of sale tabs into the workspace, the editor pages of the lists and the
    // editor hooks.
    static void installWorkspaceContent();
};
