#include "widgets/line_items/mobile/new_item_for_row.h"

#include "cubit/item/item_cubit.h"
#include "cubit/order_item_table/order_item_table_state.h"
#include "generated/app_localizations.h"
#include "mixins/permission_mixin.h"
#include "composition/service_locator.h"
#include "platform/logger/logger.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/screen_openers.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace phone_lines {

QCoro::Task<void> addNewItemToRow(QWidget* context, OrderItemTableState* state, int row, NewItemOpener opener)
{
    QPointer<QWidget> ctx(context);
    QPointer<OrderItemTableState> st(state);
    if (!ctx || !st)
        co_return;
    // Someone who may not add items is told so before any form opens.
    if (!PermissionMixin::hasRightFor(QStringLiteral("add_item"))) {
        CommonSnackbar::showError(loc("itemsNoRight"), true);
        co_return;
    }
    try {
        QCoro::Task<std::optional<QString>> opening = opener ? opener(context) : ScreenOpeners::openNewItemPage(context);
        const std::optional<QString> created = co_await std::move(opening);
        if (!ctx || !st || !created || created->isEmpty())
            co_return;
        const QString allItems;
        QCoro::Task<void> loading = st->loadItems(allItems);
        co_await std::move(loading);
        if (!ctx || !st)
            co_return;
        std::optional<ItemChoice> choice;
        for (const auto& c : st->itemChoices())
            if (c.item.item.id == *created)
                choice = c;
        // A shop with many items may not list the new one on the first page.
        if (!choice && st->params().warehouse && getIt().isRegistered<ItemCubit>()) {
            const std::optional<QString> warehouse = st->params().warehouse->id;
            const std::vector<QString> ids{*created};
            const std::shared_ptr<ItemCubit> items = getIt().get<ItemCubit>();
            QCoro::Task<std::vector<ItemWithAvailableQuantity>> fetching = items->fetchItemsForOrderItemTable(1, warehouse, ids, 0);
            const auto found = co_await std::move(fetching);
            if (!ctx || !st)
                co_return;
            if (!found.empty())
                choice = found.front();
        }
        if (!choice || row < 0 || row >= st->rowCount())
            co_return;
        st->itemChosen(row, choice);
        // The keyboard goes away once the item is on the card.
        QTimer::singleShot(100, ctx, [] {
            if (QWidget* f = QApplication::focusWidget())
                f->clearFocus();
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error navigating to add item screen: ") + QString::fromUtf8(e.what()));
        if (ctx)
            CommonSnackbar::showError(loc("gridErrorOpeningAddItem"));
    }
}

} // namespace phone_lines
