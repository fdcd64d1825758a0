#include "widgets/layouts/mobile/phone_touch_popups.h"

#include "platform/layout_mode.h"
#include "widgets/layouts/mobile/phone_tap_tree.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTextEdit>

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

// A control a finger taps: a button, a field, a pick box. The toolkit's own parts of a control (a
// field's clear button, a spin box's arrows, a tab bar's scroll arrows, scroll bars) are sized by
// the control they belong to.
bool fingerTarget(const QWidget* w)
{
    const bool control = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
                         || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w)
                         || qobject_cast<const QTextEdit*>(w);
    if (!control)
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QLineEdit*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QScrollBar*>(p)
            || qobject_cast<const QTabBar*>(p) || qobject_cast<const QComboBox*>(p))
            return false;
    return true;
}

// At least 48 x 48, whatever size the screen gave it (a fixed smaller size grows to it). A side
// with no minimum of its own whose content already asks for 48 is left to the content (a button
// keeps the width its text needs).
void growToTouch(QWidget* w)
{
    const QSize hint = w->minimumSizeHint();
    auto least = [](int own, int asked) { return own > 0 || asked < kTouch ? std::max(own, kTouch) : own; };
    const QSize wanted(least(w->minimumWidth(), hint.width()), least(w->minimumHeight(), hint.height()));
    if (wanted != w->minimumSize())
        w->setMinimumSize(wanted);
}

// The rule that makes a menu's rows a finger high; put last in the menu's style sheet, after any
// row size the menu was given.
QString menuRowsRule(const QMenu* menu)
{
    const int pad = std::max(8, (kTouch - menu->fontMetrics().height() + 1) / 2 + 1);
    return QStringLiteral("QMenu::item{min-height:0px;padding:%1px 24px;}").arg(pad);
}

void growMenuRows(QMenu* menu)
{
    const QString rule = menuRowsRule(menu);
    if (!menu->styleSheet().endsWith(rule))
        menu->setStyleSheet(menu->styleSheet() + rule);
}

// A check box or radio button takes a tap only on its mark and its text, a row some 24 px high in
// its 48 px box; a tap anywhere in the box is sent on as a tap on the mark.
bool tapsOnTheMark(QWidget* w, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
    if (!check && !qobject_cast<QRadioButton*>(w))
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (!w->rect().contains(at))
        return false;
    QStyleOptionButton option;
    option.initFrom(w);
    const QRect mark = w->style()->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, w);
    if (mark.isEmpty() || mark.contains(at))
        return false;
    const QPointF onMark = QPointF(mark.center());
    QMouseEvent moved(mouse->type(), onMark, w->mapTo(w->window(), onMark), w->mapToGlobal(onMark), mouse->button(), mouse->buttons(),
                      mouse->modifiers(), mouse->pointingDevice());
    QCoreApplication::sendEvent(w, &moved);
    mouse->setAccepted(moved.isAccepted());
    return true;
}

} // namespace

void PhoneTouchPopups::ensureInstalled()
{
    static PhoneTouchPopups* filter = nullptr;
    if (filter || !qApp)
        return;
    phone_tap_tree::install();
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
    // A control is given its size when it is first shown and whenever it is shown again (a page
    // may have set a smaller size since).
    if (!watched->isWidgetType() || !LayoutMode::instance().isPhone())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (tapsOnTheMark(widget, event))
        return true;
    // A menu's rows are a finger high from its first action on, and again when it is polished to
    // pop up or restyled: a menu given row sizes of its own after its actions keeps them.
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        if (event->type() == QEvent::ActionAdded || event->type() == QEvent::Polish || event->type() == QEvent::StyleChange)
            growMenuRows(menu);
        return false;
    }
    if (event->type() != QEvent::Polish && event->type() != QEvent::Show)
        return false;
    if (!widget->isWindow() && fingerTarget(widget))
        growToTouch(widget);
    if (event->type() == QEvent::Show)
        return false;
    if (widget->property(kDoneProperty).toBool())
        return false;
    if (auto* list = qobject_cast<QListView*>(widget)) {
        // The rows of a pick list's pop-up (and of any plain list) a finger high; a list that
        // draws its rows itself is left to its own delegate.
        list->setProperty(kDoneProperty, true);
        if (list->itemDelegate() && list->itemDelegate()->metaObject() == &QStyledItemDelegate::staticMetaObject)
            list->setItemDelegate(new TouchRowDelegate(list));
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
