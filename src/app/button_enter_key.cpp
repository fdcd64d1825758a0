#include "app/button_enter_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

// The focused, enabled push or tool button an Enter key event is meant for; none otherwise.
QAbstractButton* buttonFor(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return nullptr;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return nullptr;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return nullptr;
    if (!watched->isWidgetType())
        return nullptr;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || (!qobject_cast<QPushButton*>(button) && !qobject_cast<QToolButton*>(button)))
        return nullptr;
    if (!button->hasFocus() || !button->isEnabled() || !button->isVisible())
        return nullptr;
    return button;
}

} // namespace

bool ButtonEnterKey::eventFilter(QObject* watched, QEvent* event)
{
    QAbstractButton* button = buttonFor(watched, event);
    if (!button)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed for the button: the key press then comes to it instead of a page shortcut.
        event->accept();
        return true;
    }
    if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
        return true;
    button->click();
    return true;
}
