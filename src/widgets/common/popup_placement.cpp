#include "widgets/common/popup_placement.h"

#include "platform/layout_mode.h"
#include "widgets/common/phone_action_sheet.h"

#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace popup_placement {

namespace {

// Moves its menu inside the anchor's window each time the menu shows (after the toolkit placed
// it on the screen, before it is drawn).
class InsideWindow : public QObject {
public:
    InsideWindow(QMenu* menu, QWidget* anchor)
        : QObject(menu)
        , m_anchor(anchor)
    {
        setObjectName(QStringLiteral("popupInsideWindow"));
        menu->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        if (!menu || !m_anchor)
            return false;
        const QRect bounds = windowRect(m_anchor);
        if (bounds.isEmpty())
            return false;
        QRect g = menu->geometry();
        if (g.width() > bounds.width() || g.height() > bounds.height()) {
            g.setSize(g.size().boundedTo(bounds.size()));
            menu->resize(g.size());
        }
        const QPoint inside = clampedInto(g.topLeft(), g.size(), bounds);
        if (inside != g.topLeft())
            menu->move(inside);
        return false;
    }

private:
    QPointer<QWidget> m_anchor;
};

} // namespace

QRect windowRect(const QWidget* anchor)
{
    const QWidget* window = anchor ? anchor->window() : nullptr;
    if (!window)
        return {};
    // The window's own area (what the program draws), not its title bar.
    return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
}

QPoint clampedInto(QPoint wanted, QSize size, const QRect& bounds)
{
    int x = wanted.x();
    int y = wanted.y();
    if (x + size.width() > bounds.x() + bounds.width())
        x = bounds.x() + bounds.width() - size.width();
    if (y + size.height() > bounds.y() + bounds.height())
        y = bounds.y() + bounds.height() - size.height();
    x = std::max(x, bounds.x());
    y = std::max(y, bounds.y());
    return {x, y};
}

QPoint besideAnchor(const QWidget* anchor, QSize size)
{
    if (!anchor)
        return {};
    const QRect bounds = windowRect(anchor);
    const QRect a(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    int x = a.x();
    if (x + size.width() > bounds.x() + bounds.width())
        x = a.x() + a.width() - size.width();
    int y = a.y() + a.height();
    if (y + size.height() > bounds.y() + bounds.height() && a.y() - size.height() >= bounds.y())
        y = a.y() - size.height();
    return clampedInto({x, y}, size, bounds);
}

void keepInsideWindow(QMenu* menu, QWidget* anchor)
{
    if (!menu || !anchor || menu->findChild<InsideWindow*>(QStringLiteral("popupInsideWindow"), Qt::FindDirectChildrenOnly))
        return;
    new InsideWindow(menu, anchor);
}

namespace {

// The menu's size, never larger than `bounds` (its window) when there are bounds.
QSize sizeWithin(const QMenu& menu, const QRect& bounds)
{
    const QSize size = menu.sizeHint();
    return bounds.isEmpty() ? size : size.boundedTo(bounds.size());
}

} // namespace

QAction* execFrom(QMenu& menu, QWidget* anchor)
{
    // A phone window shows the entries as a sheet of its own, inside it.
    if (LayoutMode::instance().isPhone())
        return phone_action_sheet::exec(menu, anchor);
    keepInsideWindow(&menu, anchor);
    return menu.exec(besideAnchor(anchor, sizeWithin(menu, windowRect(anchor))));
}

QMenu* menuFor(QWidget* anchor)
{
    auto* menu = new QMenu(anchor ? anchor->window() : nullptr);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

void popupFrom(QMenu* menu, QWidget* anchor, std::function<void(const QVariant& data)> chosen, std::optional<QPoint> at)
{
    QObject* owner = menu->parent() ? menu->parent() : static_cast<QObject*>(menu);
    if (LayoutMode::instance().isPhone()) {
        // The sheet waits for its tap in a loop of its own, so it is shown from the event loop,
        // after the click that asked for it has returned; the anchor may go meanwhile.
        QMetaObject::invokeMethod(
            owner,
            [menu = QPointer<QMenu>(menu), anchor = QPointer<QWidget>(anchor), chosen = std::move(chosen)] {
                if (!menu)
                    return;
                QAction* picked = anchor ? phone_action_sheet::exec(*menu, anchor) : nullptr;
                const QVariant data = picked ? picked->data() : QVariant();
                if (menu)
                    menu->deleteLater();
                if (picked)
                    chosen(data);
            },
            Qt::QueuedConnection);
        return;
    }
    keepInsideWindow(menu, anchor);
    const QRect bounds = windowRect(anchor);
    const QSize size = sizeWithin(*menu, bounds);
    // The choice is handed on from the event loop itself, once the menu's own handling of the
    // click on its entry has returned: what the choice opens (a dialog, a page) runs inside no
    // handler of the menu or of the control it came from.
    QObject::connect(menu, &QMenu::triggered, owner, [owner, chosen = std::move(chosen)](QAction* action) {
        QMetaObject::invokeMethod(owner, [chosen, data = action->data()] { chosen(data); }, Qt::QueuedConnection);
    });
    menu->popup(at ? (bounds.isEmpty() ? *at : clampedInto(*at, size, bounds)) : besideAnchor(anchor, size));
}

} // namespace popup_placement
