#include "screens/sale_editor/create_sale_order_screen_desktop.h"

#include "generated/app_localizations.h"
#include "screens/sale_editor/sale_editor_services.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/document_editor/document_editor_hooks.h"
#include "widgets/document_editor/line_grid_adapter.h"
#include "widgets/line_items/order_item_table.h"

DocumentDetailsCard::Labels SaleEditorSide::detailsLabels(qint64 type)
{
    DocumentDetailsCard::Labels l;
    l.title = loc("saleEdPartyDetails");
    l.partyHint = loc("saleEdSearchCustomer");
    l.addNewParty = loc("saleEdAddCustomer");
    l.numberHint = loc("saleEdEnterNumber");
    l.dueDate = loc("dueDate");
    l.orderDate = loc("orderDate");
    switch (type) {
    case 2:
        l.number = loc("saleEdBillNo");
        l.showReference = true;
        l.referenceNo = loc("saleEdOrderNumber");
        l.referenceDate = loc("orderDate");
        break;
    case 3:
        l.number = loc("saleEdReturnNo");
        l.showReference = true;
        l.referenceNo = loc("saleEdBillNumber");
        l.referenceDate = loc("saleEdBillDate");
        break;
    case 4:
        l.number = loc("quotationNo");
        l.orderDate = loc("saleEdQuotationDate");
        l.dueDate = loc("validDate");
        break;
    default:
        l.number = loc("orderNo");
        break;
    }
    return l;
}

// Bills and returns have series of their own; quotations share the orders' series.
std::optional<int> SaleEditorSide::prefixType(qint64 type)
{
    return type == 2 ? 5 : type == 3 ? 6 : 4;
}

// Batch picking on bills and returns, on a dairy company's orders, never on quotations.
EditorGridOptions SaleEditorSide::gridOptions(const SaleEditorState& s)
{
    const qint64 type = s.opening.type;
    EditorGridOptions o;
    o.batchPicking = type == 2 || type == 3 || (type == 1 && s.isDairyIndustry);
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
    WorkspaceContentFactory::install(WorkspaceTabType::sale, [](const WorkspaceTab& tab) -> WorkspaceTabContent* {
        SaleEditorOpening o;
        o.type = 2;
        o.saleId = tab.documentId;
        o.isDuplicate = tab.isDuplicate;
        o.hosted = true;
        return new CreateSaleOrderScreenDesktop(o);
    });
}

CreateSaleOrderScreenDesktop::CreateSaleOrderScreenDesktop(SaleEditorOpening opening, QWidget* parent)
    : DocumentEditorScreenDesktop(std::move(opening), QStringLiteral("createSaleOrderScreenDesktop"), parent)
{
}
