#include "screens/purchase_editor/create_purchase_order_screen_desktop.h"

#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "widgets/document_editor/document_editor_pages.h"
#include "screens/purchase_editor/mobile/purchase_editor_phone_pages.h"
#include "screens/purchase_editor/mobile/purchase_editor_share.h"
#include "screens/purchase_editor/purchase_grid_bridge.h"
#include "composition/service_locator.h"
#include "services/pdf/pdf_data_converter.h"
#include "services/pdf/pdf_repository.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"

DocumentDetailsCard::Labels PurchaseEditorSide::detailsLabels(DocumentType type)
{
    return documentDetailsLabels(type, {.title = "purchaseEditorPartyDetails",
                                        .partyHint = "purchaseEditorSearchSupplier",
                                        .addNewParty = "purchaseEditorAddSupplier",
                                        .billNumberHint = "purchaseEditorEnterBillNo",
                                        .billReferenceNo = "purchaseEditorPoNumber",
                                        .billReferenceDate = "purchaseEditorPoDate"});
}

// Orders are numbered from a series of their own; bills and returns carry the supplier's number.
std::optional<int> PurchaseEditorSide::prefixType(DocumentType type)
{
    return type == DocumentType::order ? std::optional<int>(int(code(ModuleType::purchaseOrder))) : std::nullopt;
}

// A return picks the batches it sends back; a bill drafts the batches its goods arrive in, within
// the user's batch rights.
EditorGridOptions PurchaseEditorSide::gridOptions(const PurchaseEditorState& s)
{
    const DocumentType type = s.opening.type;
    EditorGridOptions o;
    o.batchPicking = type == DocumentType::returnNote;
    o.batchCreation = type == DocumentType::bill && s.canCreateBatch;
    o.batchEditing = type == DocumentType::bill && s.canEditBatch;
    return o;
}

std::unique_ptr<SaleEditorGrid> PurchaseEditorSide::attachGrid(PurchaseEditorCubit& cubit, LineGridAdapter& grid)
{
    auto bridge = std::make_unique<PurchaseGridBridge>(grid);
    cubit.setGrid(bridge.get());
    return bridge;
}

void PurchaseEditorSide::handInitialRows(PurchaseEditorCubit& cubit, LineGridAdapter&)
{
    const PurchaseEditorState& s = cubit.state();
    if (PurchaseEditorGrid* grid = cubit.grid())
        grid->setInitialRows(s.initialRows, s.purchaseItemIds, s.persistedBatches);
}

// The saved document, found by the id the save stored it under, made into its invoice PDF and
// handed to the print dialog; a failure is shown and never undoes the save.
QCoro::Task<void> PurchaseEditorSide::printSaved(QWidget*, PurchaseEditorCubit& cubit)
{
    try {
        const auto id = cubit.savedPurchaseId();
        if (!id)
            throw std::runtime_error("the saved document was not found");
        QCoro::Task<std::optional<PurchaseEditorShare::SavedPdf>> making = PurchaseEditorShare::makeSavedPdf(*id);
        const std::optional<PurchaseEditorShare::SavedPdf> pdf = co_await std::move(making);
        if (!pdf)
            co_return;
        QCoro::Task<void> printing = getIt().get<PdfRepository>()->printPdf(pdf->path);
        co_await std::move(printing);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error generating PDF: ") + QString::fromUtf8(e.what()));
        CommonSnackbar::showError(loc("purchaseEditorPdfError"));
    }
}

void CreatePurchaseOrderScreenDesktop::installWorkspaceContent()
{
    installEditorTabs<CreatePurchaseOrderScreenDesktop>(WorkspaceTabType::purchase, &PurchaseEditorOpening::purchaseId);
    // The phone layout takes the phone editor in the same places.
    PurchaseEditorPhonePages::install([](const DocumentEditorRequest& request) -> QWidget* {
        return new CreatePurchaseOrderScreenDesktop(purchaseEditorOpening(request));
    });
}

CreatePurchaseOrderScreenDesktop::CreatePurchaseOrderScreenDesktop(PurchaseEditorOpening opening, QWidget* parent)
    : DocumentEditorScreenDesktop(std::move(opening), QStringLiteral("createPurchaseOrderScreenDesktop"), parent)
{
}
