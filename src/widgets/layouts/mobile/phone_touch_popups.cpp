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
    }
    return false;
}
