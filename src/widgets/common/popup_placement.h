#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVariant>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

// Menus that pop up from a control of a window stay inside that window. The toolkit keeps a
// popup on the screen only; a phone-sized window is far narrower than the screen it stands on
// (and on a phone the window is all there is), so a menu opened from a control near the
// window's right or bottom edge would hang partly outside it.
namespace popup_placement {

// The window of `anchor` in global coordinates (its frame, where the window system gives one).
QRect windowRect(const QWidget* anchor);

// The top-left corner for a popup of `size` wanted at `wanted`, moved as little as needed to lie
// inside `bounds`; a popup larger than `bounds` starts at its top or left edge.
QPoint clampedInto(QPoint wanted, QSize size, const QRect& bounds);

// Where a popup of `size` opens from `anchor` (global): under the anchor, its left edge at the
// anchor's; its right edge at the anchor's when it would cross the window's right edge; above
// the anchor when there is no room under it; then kept inside the window.
QPoint besideAnchor(const QWidget* anchor, QSize size);

// Keeps `menu`, whoever pops it up (QMenu::exec, a tool button's menu, a submenu), inside the
// window of `anchor`: once shown it is moved inside, and it is never wider or taller than the
// window. Safe to call more than once.
void keepInsideWindow(QMenu* menu, QWidget* anchor);

// Runs `menu` from `anchor` at besideAnchor(), kept inside the window; the chosen action or none.
// In a phone window the entries stand in a sheet inside the window instead (phone_action_sheet).
// Its loop runs inside the caller: only for a control that nothing replaces while it is open.
QAction* execFrom(QMenu& menu, QWidget* anchor);

// A menu to open from `anchor` with popupFrom(): it belongs to the anchor's window, not to the
// anchor (a row's button that a refresh replaces would take it along while it is open), and it
// deletes itself once closed.
QMenu* menuFor(QWidget* anchor);

// Opens `menu` from `anchor` at besideAnchor() (or at the global point `at`, a context menu's),
// kept inside the window, and returns at once: no
// event loop runs inside the caller (the click handler of a control that a refresh may delete
// meanwhile, which the toolkit still touches once the handler returns). The data of the entry
// chosen reaches `chosen` on a later turn of the event loop, after the menu and the click have
// ended, as long as the menu's window lives; a menu closed without a choice tells nothing. In a
// phone window the entries stand in a sheet inside the window (phone_action_sheet), shown from the
// event loop once the click has returned.
void popupFrom(QMenu* menu, QWidget* anchor, std::function<void(const QVariant& data)> chosen, std::optional<QPoint> at = std::nullopt);

} // namespace popup_placement
