/*
 * Keeps the one set of openers the program shares and runs an item panel from it, chosen by the
 * action.
 */
#include "screens/dashboard/dashboard_row_action_hooks.h"

#include "cubit/dashboard/dashboard_core.h"
#include "cubit/dashboard/dashboard_records.h"
#include "composition/service_locator.h"
#include "models/item_with_available_quantity.h"

DashboardRowActionHooks::Openers& DashboardRowActionHooks::openers()
{
    static Openers o;
    return o;
}

QCoro::Task<std::optional<bool>> DashboardRowActionHooks::openItemPanel(QWidget* context, ItemAction action, QString itemId)
{
    // The item is looked up before the opener is tested, so a failing lookup throws even when that
    // panel is not installed.
    ItemWithAvailableQuantity item = getIt().get<DashboardRecords>()->findItem(itemId);
    const Openers& o = openers();
    const ItemPanel& panel = action == ItemAction::detail ? o.itemDetail : action == ItemAction::edit ? o.editItem : o.adjustStock;
    if (!panel)
        co_return std::nullopt;
    QCoro::Task<bool> opened = panel(context, std::move(item));
    const bool changed = co_await std::move(opened);
    co_return changed;
}
