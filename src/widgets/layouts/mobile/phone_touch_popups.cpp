#include "widgets/layouts/mobile/phone_touch_popups.h"

#include "platform/layout_mode.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kTouch = 48;
const char* const kDoneProperty = "orvanePhoneTouchRows";

// A drop-down row at least a finger high, whatever the style would give it.
class TouchRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max(s.height(), kTouch));
        return s;
    }
};

const char* const kListProperty = "orvanePhoneDropList";

// Puts a combo box's open list inside the window of its combo box: under the field when it fits
// there, else over it, else as low as the window allows.
void keepInWindow(QWidget* list)
{
    auto* combo = qobject_cast<QComboBox*>(list->parentWidget());
    if (!combo || !combo->window())
        return;
    const QWidget* top = combo->window();
    const QRect window(top->mapToGlobal(QPoint(0, 0)), top->size());
    const QRect field(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    QRect r = list->geometry();
    if (window.contains(r))
        return;
    if (field.bottom() + r.height() <= window.bottom())
        r.moveTop(field.bottom() + 1);
    else if (field.top() - r.height() >= window.top())
        r.moveBottom(field.top() - 1);
    else
        r.moveBottom(window.bottom());
    if (r.top() < window.top())
        r.setTop(window.top());
    if (r.right() > window.right())
        r.moveRight(window.right());
    if (r.left() < window.left())
        r.moveLeft(window.left());
    list->setGeometry(r);
}

} // namespace

void PhoneTouchPopups::ensureInstalled()
{
    static PhoneTouchPopups* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new PhoneTouchPopups;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

bool PhoneTouchPopups::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->property(kListProperty).toBool()) {
        keepInWindow(static_cast<QWidget*>(watched));
        return false;
    }
    // A menu is sized from its actions when it pops up; it is given its rows with its first action.
    if ((event->type() != QEvent::Polish && event->type() != QEvent::ActionAdded) || !LayoutMode::instance().isPhone())
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->property(kDoneProperty).toBool())
        return false;
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menu->setProperty(kDoneProperty, true);
        // Menu rows take their height from the text and the padding around it.
        const int pad = std::max(8, (kTouch - menu->fontMetrics().height() + 1) / 2 + 1);
        menu->setStyleSheet(menu->styleSheet() + QStringLiteral("QMenu::item{padding:%1px 24px;}").arg(pad));
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setProperty(kDoneProperty, true);
        combo->setItemDelegate(new TouchRowDelegate(combo));
        // The list drops under the field (or above it) whole and from its first entry: laid over
        // the field with the chosen entry on it, a short list in a sheet near the bottom of a
        // phone is pushed up and scrolled, its first entries out of sight.
        combo->setStyleSheet(combo->styleSheet() + QStringLiteral("QComboBox{combobox-popup:0;}"));
        // The list's frame is a window of its own: it is kept inside the program's window.
        if (QWidget* list = combo->view()->window(); list && list != combo->window()) {
            list->setProperty(kListProperty, true);
            list->installEventFilter(this);
        }
    }
    return false;
}
