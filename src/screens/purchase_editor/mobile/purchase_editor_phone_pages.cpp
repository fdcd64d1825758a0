#include "screens/purchase_editor/mobile/purchase_editor_phone_pages.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "platform/layout_mode.h"
#include "routes/app_routes.h"
#include "screens/purchase_editor/mobile/create_purchase_order_screen_mobile.h"
#include "service_locator.h"
#include "widgets/layouts/mobile/mobile_page.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QPointer>

namespace {

PurchaseEditorOpening openingOf(const DocumentEditorRequest& r)
{
    PurchaseEditorOpening o;
    o.type = r.type;
    o.purchaseId = r.documentId;
    o.isDuplicate = r.isDuplicate;
    auto flag = [&](const char* key) {
        const QVariant v = r.routeArguments.value(QLatin1String(key));
        return v.typeId() == QMetaType::Bool && v.toBool();
    };
    o.convertFromPurchaseOrder = flag("convertFromPurchaseOrder");
    o.convertFromPurchaseBill = flag("convertFromPurchaseBill");
    return o;
}

// The bill the workspace register holds as the active purchase tab: the phone shows it as one
// page, tells the register of its saves and closes the tab with the page.
QWidget* workspaceBillPage(const QVariant&)
{
    PurchaseEditorOpening o;
    o.type = 2;
    std::optional<QString> tabId;
    std::shared_ptr<WorkspaceTabsCubit> tabs;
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
        if (tabId)
            QObject::connect(screen, &QObject::destroyed, [weak, id = *tabId] {
                if (auto t = weak.lock())
                    t->closeTab(id);
            });
    }
    return screen;
}

} // namespace

void PurchaseEditorPhonePages::install(DocumentEditorPages::Builder desktop)
{
    AppRoutes::installPhonePage(WorkspaceLauncher::purchaseRoute, workspaceBillPage);
    DocumentEditorPages::install(true, std::move(desktop));
    if (DocumentEditorPages::isPhoneInstalled(true))
        return;
    DocumentEditorPages::installPhone(true, [](const DocumentEditorRequest& request) -> QWidget* {
        auto* screen = new CreatePurchaseOrderScreenMobile(openingOf(request));
        return MobilePage::innerPage(screen->screenTitle(), screen);
    });
}
