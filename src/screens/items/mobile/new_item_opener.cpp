#include "screens/items/mobile/new_item_opener.h"

#include "composition/holders_from_registry.h"
#include "cubit/item/item_cubit.h"
#include "routes/route_table.h"
#include "widgets/common/modal_overlay.h"
#include "screens/items/item_form_desktop.h"
#include "screens/items/items_support.h"
#include "screens/items/mobile/item_form_mobile.h"

#include <QPointer>
#include <QWidget>

bool newItemFormIsPhone(int width) { return width <= 600; }

namespace {

QCoro::Task<std::optional<QString>> openForm(QWidget* context, std::shared_ptr<ItemCubit> items, std::optional<bool> phone)
{
    if (!context)
        co_return std::nullopt;
    ItemHolders holders = itemHoldersFromRegistry(false);
    if (items)
        holders.items = items;
    // The id arrives with ItemSaved, before the form closes.
    auto created = std::make_shared<std::optional<QString>>();
    auto* watcher = new QObject;
    QObject::connect(holders.items.get(), &CubitBase::changed, watcher, [cubit = holders.items.get(), created] {
        if (const auto* saved = std::get_if<ItemSaved>(&cubit->state()); saved && saved->itemId)
            *created = saved->itemId;
    });
    const int width = context->window() ? context->window()->width() : context->width();
    bool saved = false;
    if (phone.value_or(newItemFormIsPhone(width))) {
        auto opening = ItemFormMobile::open(context, holders);
        saved = co_await opening;
    } else {
        auto opening = ModalOverlay::rightSideSheet(context, new ItemFormDesktop(holders), 0.82);
        const QVariant v = co_await opening;
        saved = v.typeId() == QMetaType::Bool && v.toBool();
    }
    delete watcher;
    if (!saved)
        co_return std::nullopt;
    co_return *created;
}

} // namespace

QCoro::Task<std::optional<QString>> openNewItemForm(QWidget* context, std::shared_ptr<ItemCubit> items)
{
    return openForm(context, std::move(items), std::nullopt);
}

QCoro::Task<std::optional<QString>> openNewItemPage(QWidget* context, std::shared_ptr<ItemCubit> items)
{
    return openForm(context, std::move(items), true);
}
