/*
 * Routes purchase documents to the phone editor along two paths: the workspace's purchase route,
 * which opens the active tab's bill as a single page, and the editor pages pushed for a request
 * from a list. Both paths fill a PurchaseEditorOpening and hand it to a new
 * CreatePurchaseOrderScreenMobile. The workspace path also ties the tab's life to the page.
 */
#include "screens/purchase_editor/mobile/purchase_editor_phone_pages.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "models/stored_codes.h"
#include "platform/layout_mode.h"
#include "routes/route_table.h"
#include "screens/purchase_editor/mobile/create_purchase_order_screen_mobile.h"
#include "composition/service_locator.h"
#include "widgets/layouts/mobile/mobile_page.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QPointer>

namespace {

// The bill the workspace register holds as the active purchase tab: the phone shows it as one
// page, tells the register of its saves and closes the tab with the page.
QWidget* workspaceBillPage(const QVariant&)
{
    PurchaseEditorOpening o;
    o.type = DocumentType::bill;
    std::optional<QString> tabId;
    std::shared_ptr<WorkspaceTabsCubit> tabs;
    // With no register or no active purchase tab, the opening keeps just its bill type, and no tab
    // is closed later.
    if (getIt().isRegistered<WorkspaceTabsCubit>()) {
        tabs = getIt().get<WorkspaceTabsCubit>();
        const WorkspaceTabsState& st = tabs->state();
        if (st.activePurchaseTabId)
            if (const auto tab = tabs->tabById(*st.activePurchaseTabId)) {
                tabId = tab->id;
                o.purchaseId = tab->documentId;
                o.isDuplicate = tab->isDuplicate;
            }
    }
    auto* screen = new CreatePurchaseOrderScreenMobile(o);
    if (tabs) {
        // (The page tells the open bill lists of each save itself.)
        std::weak_ptr<WorkspaceTabsCubit> weak = tabs;
        // The handler holds its own copy of the tab id and a weak pointer, so an open page does
        // not keep the register alive, and a page destroyed after the register closes nothing.
        if (tabId)
            QObject::connect(screen, &QObject::destroyed, [weak, id = *tabId] {
                if (auto t = weak.lock())
                    t->closeTab(id);
            });
    }
    return screen;
}

} // namespace

PurchaseEditorOpening purchaseEditorOpening(const DocumentEditorRequest& request)
{
    PurchaseEditorOpening o;
    o.type = request.type;
    o.purchaseId = request.documentId;
    o.isDuplicate = request.isDuplicate;
    o.convertFromPurchaseOrder = request.flag("convertFromPurchaseOrder");
    o.convertFromPurchaseBill = request.flag("convertFromPurchaseBill");
    return o;
}

void PurchaseEditorPhonePages::install(DocumentEditorPages::Builder desktop)
{
    RouteTable::installPhonePage(WorkspaceLauncher::purchaseRoute, workspaceBillPage);
    DocumentEditorPages::install(true, std::move(desktop));
    // The phone builder is installed once, while the route page and the desktop builder above are
    // handed over on each call.
    if (DocumentEditorPages::isPhoneInstalled(true))
        return;
    DocumentEditorPages::installPhone(true, [](const DocumentEditorRequest& request) -> QWidget* {
        auto* screen = new CreatePurchaseOrderScreenMobile(purchaseEditorOpening(request));
        // The title is asked of the built screen, because it depends on the opening.
        return MobilePage::innerPage(screen->screenTitle(), screen);
    });
}
