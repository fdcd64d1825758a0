#include "widgets/workspace/workspace_launcher.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "models/stored_codes.h"
#include "platform/layout_mode.h"
#include "routes/navigator.h"
#include "widgets/document_editor/document_editor_pages.h"
#include "composition/service_locator.h"

bool WorkspaceLauncher::pushPhoneEditor(QWidget* context, bool purchase, const std::optional<QString>& documentId, bool isDuplicateMode)
{
    if (!LayoutMode::instance().isPhone() || !DocumentEditorPages::isPhoneInstalled(purchase))
        return false;
    if (!Navigator::of(context))
        return false;
    DocumentEditorRequest request;
    request.purchase = purchase;
    request.documentId = documentId;
    request.isDuplicate = isDuplicateMode;
    request.type = DocumentType::bill;
    // Nobody waits for the page: the editor closes itself after saving.
    QCoro::Task<bool> opening = DocumentEditorPages::open(context, std::move(request));
    (void)opening;
    return true;
}

void WorkspaceLauncher::openSaleBill(QWidget* context, std::optional<QString> saleId, bool isDuplicateMode)
{
    if (pushPhoneEditor(context, false, saleId, isDuplicateMode))
        return;
    getIt().get<WorkspaceTabsCubit>()->openSaleBill(std::move(saleId), isDuplicateMode);
    ensureRoute(context, saleRoute);
}

void WorkspaceLauncher::openPurchaseBill(QWidget* context, std::optional<QString> purchaseId, bool isDuplicateMode)
{
    if (pushPhoneEditor(context, true, purchaseId, isDuplicateMode))
        return;
    getIt().get<WorkspaceTabsCubit>()->openPurchaseBill(std::move(purchaseId), isDuplicateMode);
    ensureRoute(context, purchaseRoute);
}

bool WorkspaceLauncher::openPos(QWidget* context, const QString& terminalId)
{
    if (!getIt().get<WorkspaceTabsCubit>()->hasAcceptedSession(terminalId)) {
        if (Navigator* nav = Navigator::of(context); nav && nav->currentRouteName() != QLatin1String("/pos_terminal_selection"))
            nav->pushNamed(QStringLiteral("/pos_terminal_selection"));
        return false;
    }
    getIt().get<WorkspaceTabsCubit>()->openPos(terminalId);
    ensureRoute(context, posRoute);
    return true;
}

void WorkspaceLauncher::ensureRoute(QWidget* context, const QString& routeName)
{
    Navigator* nav = Navigator::of(context);
    if (!nav)
        return;
    // The route that encloses the context is the top one whenever a visible screen calls.
    if (nav->currentRouteName() != routeName)
        nav->pushNamed(routeName);
}

void notifyBillListsOfSave()
{
    if (getIt().isRegistered<WorkspaceTabsCubit>())
        getIt().get<WorkspaceTabsCubit>()->notifyBillsChanged();
}
