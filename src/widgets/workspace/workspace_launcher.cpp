#include "widgets/workspace/workspace_launcher.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "routes/navigator.h"
#include "service_locator.h"

void WorkspaceLauncher::openSaleBill(QWidget* context, std::optional<QString> saleId, bool isDuplicateMode)
{
    getIt().get<WorkspaceTabsCubit>()->openSaleBill(std::move(saleId), isDuplicateMode);
    ensureRoute(context, saleRoute);
}

void WorkspaceLauncher::openPurchaseBill(QWidget* context, std::optional<QString> purchaseId, bool isDuplicateMode)
{
    getIt().get<WorkspaceTabsCubit>()->openPurchaseBill(std::move(purchaseId), isDuplicateMode);
    ensureRoute(context, purchaseRoute);
}

void WorkspaceLauncher::openPos(QWidget* context, const QString& terminalId)
{
    getIt().get<WorkspaceTabsCubit>()->openPos(terminalId);
    ensureRoute(context, posRoute);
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
