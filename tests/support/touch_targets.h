#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <functional>

namespace test_support {

// Whether `w` is a control a finger has to hit: a button, a field, a pick box, a slider. The
// toolkit's own parts of a control (a field's clear button, a spin box's arrows, a tab bar's
// scroll arrows, the scroll bars) belong to the control they sit in and are not counted alone.
inline bool isTouchControl(const QWidget* w)
{
    const bool control = qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
                         || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
                         || qobject_cast<const QPlainTextEdit*>(w)
                         || (qobject_cast<const QAbstractSlider*>(w) && !qobject_cast<const QScrollBar*>(w));
    if (!control)
        return false;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QLineEdit*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QScrollBar*>(p)
            || qobject_cast<const QTabBar*>(p) || qobject_cast<const QComboBox*>(p))
            return false;
    return true;
}

// "phoneSaveButton (QPushButton) 120x40 at 8,590" for the faults below.
inline QString describeControl(const QWidget* w, const QWidget* window)
{
    const QPoint at = w->mapTo(window, QPoint(0, 0));
    return QStringLiteral("%1 (%2) %3x%4 at %5,%6")
        .arg(w->objectName().isEmpty() ? QStringLiteral("-") : w->objectName(), QString::fromLatin1(w->metaObject()->className()))
        .arg(w->width())
        .arg(w->height())
        .arg(at.x())
        .arg(at.y());
}

// What keeps a finger off the controls shown in `window`: a control smaller than 48 x 48, or one
// not whole inside the window; a control cut by the widget it sits in (a button whose row is
// lower than the button) counts as not whole. Inside a scrolling area a control may lie above or
// below what is scrolled into view, never beside it. `excepted` names the controls let off.
inline QStringList touchTargetFaults(QWidget* window, const std::function<bool(const QWidget*)>& excepted = {})
{
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !isTouchControl(w) || (excepted && excepted(w)))
            continue;
        if (w->width() < 48 || w->height() < 48)
            out << describeControl(w, window) + QStringLiteral(": under 48 x 48");
        // Whole inside each widget it sits in, up to the window.
        QRect r = w->rect();
        const QWidget* child = w;
        for (QWidget* p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
            if (child->isWindow())
                break;
            r.translate(child->pos());
            auto* area = qobject_cast<QAbstractScrollArea*>(p->parentWidget());
            const bool scrolls = area && p == area->viewport();
            // A wide table scrolls sideways too.
            const bool sideways = scrolls && area->horizontalScrollBar()->maximum() > 0;
            const QRect room = p->rect();
            const bool across = sideways || (r.left() >= room.left() && r.right() <= room.right());
            const bool down = scrolls || (r.top() >= room.top() && r.bottom() <= room.bottom());
            if (!across || !down) {
                out << describeControl(w, window) + QStringLiteral(": cut by ") + describeControl(p, window);
                break;
            }
            // What can be scrolled into view counts from here on as lying in the view.
            if (scrolls)
                r = sideways ? room : QRect(r.left(), room.top(), r.width(), room.height());
            if (p == window)
                break;
        }
    }
    return out;
}

} // namespace test_support
