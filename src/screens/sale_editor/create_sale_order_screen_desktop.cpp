#include "screens/sale_editor/create_sale_order_screen_desktop.h"

#include "generated/app_localizations.h"
#include "models/document_kind.h"
#include "models/stored_codes.h"
#include "screens/sale_editor/sale_editor_services.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/document_editor/document_editor_hooks.h"
#include "widgets/document_editor/line_grid_adapter.h"
#include "widgets/line_items/order_item_table.h"

// A quotation is numbered and dated as an order, with its own texts and a valid-till date.
DocumentDetailsCard::Labels SaleEditorSide::detailsLabels(DocumentType type)
{
    DocumentDetailsCard::Labels l = documentDetailsLabels(type, {.title = "saleEdPartyDetails",
                                                                 .partyHint = "saleEdSearchCustomer",
                                                                 .addNewParty = "saleEdAddCustomer",
                                                                 .billNumberHint = "saleEdEnterNumber",
                                                                 .billReferenceNo = "saleEdOrderNumber",
                                                                 .billReferenceDate = "orderDate"});
    if (type == DocumentType::quotation) {
        l.number = loc("quotationNo");
        l.orderDate = loc("saleEdQuotationDate");
        l.dueDate = loc("validDate");
    }
    return l;
}

// Bills and returns have series of their own; quotations share the orders' series.
std::optional<int> SaleEditorSide::prefixType(DocumentType type)
{
    return int(code(DocumentKind::ofSale(type).value_or(DocumentKind::saleOrder).seriesType()));
}

// Batch picking on bills and returns, on a dairy company's orders, never on quotations.
EditorGridOptions SaleEditorSide::gridOptions(const SaleEditorState& s)
{
    const DocumentType type = s.opening.type;
    EditorGridOptions o;
    o.batchPicking = type == DocumentType::bill || type == DocumentType::returnNote || (type == DocumentType::order && s.isDairyIndustry);
    o.groupByDate = s.groupByDate;
    return o;
}

std::unique_ptr<SaleEditorGrid> SaleEditorSide::attachGrid(SaleEditorCubit& cubit, LineGridAdapter& grid)
{
    cubit.setGrid(&grid);
    return nullptr;
}

void SaleEditorSide::handInitialRows(SaleEditorCubit& cubit, LineGridAdapter& grid)
{
    grid.setInitialRows(cubit.state().initialRows, cubit.state().saleItemIds);
}

QCoro::Task<void> SaleEditorSide::printSaved(QWidget* context, SaleEditorCubit& cubit)
{
    const auto id = cubit.savedSaleId();
    if (!id || !DocumentEditorHooks::printSale()) {
        CommonSnackbar::showError(loc("saleEdPrintUnavailable"));
        co_return;
    }
    QCoro::Task<void> printing = DocumentEditorHooks::printSale()(context, *id, cubit.state().opening.type);
    co_await std::move(printing);
}

void CreateSaleOrderScreenDesktop::installWorkspaceContent()
{
    sale_editor_services::install();
    installEditorTabs<CreateSaleOrderScreenDesktop>(WorkspaceTabType::sale, &SaleEditorOpening::saleId);
}

CreateSaleOrderScreenDesktop::CreateSaleOrderScreenDesktop(SaleEditorOpening opening, QWidget* parent)
    : DocumentEditorScreenDesktop(std::move(opening), QStringLiteral("createSaleOrderScreenDesktop"), parent)
{
}
