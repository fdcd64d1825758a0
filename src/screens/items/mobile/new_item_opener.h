#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ItemCubit;
class QWidget;

// The item form a document's line items open for an item that does not exist yet: the desktop
// form in a side panel 82 % of the window wide, or the phone form as a full page when the window
// is at most 600 logical pixels wide. Completes with the new item's id once the form closed
// after a save; none when it was left without one. `items` defaults to the registry's holder.
QCoro::Task<std::optional<QString>> openNewItemForm(QWidget* context, std::shared_ptr<ItemCubit> items = {});

// The phone form as an inner page whatever the window's width (the phone editors' item cards).
QCoro::Task<std::optional<QString>> openNewItemPage(QWidget* context, std::shared_ptr<ItemCubit> items = {});

// Whether the phone form is the one for a window `width` logical pixels wide.
bool newItemFormIsPhone(int width);
