#pragma once

class QAction;
class QMenu;
class QWidget;

// A menu in a phone window: its entries as a sheet along the bottom of the window, each a row a
// finger's height, inside the program's window (a pop-up menu is a window of its own, which the
// accessibility tree of the program's window does not reach). Waits for a tap like QMenu::exec.
namespace phone_action_sheet {

// Shows the enabled, visible entries of `menu` over the window of `anchor` and returns the one
// tapped (triggered, as a menu does), or none when the sheet was dismissed.
QAction* exec(QMenu& menu, QWidget* anchor);

} // namespace phone_action_sheet
