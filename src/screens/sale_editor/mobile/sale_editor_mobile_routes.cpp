#include "screens/sale_editor/mobile/sale_editor_mobile_routes.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "models/stored_codes.h"
#include "platform/layout_mode.h"
#include "routes/route_table.h"
#include "widgets/document_editor/document_editor_pages.h"
#include "screens/sale_editor/mobile/create_sale_order_screen_mobile.h"
#include "screens/sale_editor/sale_editor_services.h"
#include "composition/service_locator.h"
#include "widgets/workspace/workspace_launcher.h"

namespace sale_editor_mobile {

namespace {

// The bill the workspace would show in its active tab (a new bill when there is none).
SaleEditorOpening activeTabOpening()
{
    SaleEditorOpening o;
    o.type = DocumentType::bill;
    if (!getIt().isRegistered<WorkspaceTabsCubit>())
        return o;
    const auto& s = getIt().get<WorkspaceTabsCubit>()->state();
    for (const auto& tab : s.saleTabs) {
        if (s.activeSaleTabId && tab.id == *s.activeSaleTabId) {
            o.saleId = tab.documentId;
            o.isDuplicate = tab.isDuplicate;
        }
    }
    return o;
}

} // namespace

void install()
{
    // The sale editor pages take the phone editor in the phone layout (the desktop one is the
    // sale editor services'), unless another phone builder was installed already.
    if (!DocumentEditorPages::isPhoneInstalled(false))
        DocumentEditorPages::installPhone(false, [](const DocumentEditorRequest& request) -> QWidget* {
            return CreateSaleOrderScreenMobile::page(sale_editor_services::openingFor(request));
        });
    sale_editor_services::install();
    static bool routeInstalled = false;
    if (routeInstalled)
        return;
    routeInstalled = true;
    // The route stands in an inner phone page already: the editor is its content.
    RouteTable::installPhonePage(WorkspaceLauncher::saleRoute,
                                [](const QVariant&) -> QWidget* { return new CreateSaleOrderScreenMobile(activeTabOpening()); });
}

} // namespace sale_editor_mobile
