#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class OrderItemTableState;
class QWidget;

namespace phone_lines {

// Opens an item form and completes with the id of the item it saved (none: left without one).
using NewItemOpener = std::function<QCoro::Task<std::optional<QString>>(QWidget* context)>;

// "Add New Item" of a phone item card: the phone item form as an inner page over `context` (or
// `opener`'s form); once it closed after a save, the row takes the new item as if it had been
// chosen from the list. The new item is looked up in the state's warehouse, also when it is not
// among the first page of choices. Without the right to add items the refusal is shown and no
// form opens; a form that cannot be opened shows "Error opening add item screen"; leaving the
// form without saving changes nothing.
QCoro::Task<void> addNewItemToRow(QWidget* context, OrderItemTableState* state, int row, NewItemOpener opener = {});

} // namespace phone_lines
