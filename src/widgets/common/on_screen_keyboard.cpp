#include "widgets/common/on_screen_keyboard.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
std::optional<QRectF>& injected()
{
    static std::optional<QRectF> rect;
    return rect;
}
} // namespace

QRectF OnScreenKeyboard::rectangle()
{
    if (injected())
        return *injected();
    QInputMethod* im = QGuiApplication::inputMethod();
    if (!im || !im->isVisible())
        return {};
    return im->keyboardRectangle();
}

int OnScreenKeyboard::coveredHeight(const QWidget* widget)
{
    const QRectF kb = rectangle();
    if (!widget || kb.isEmpty())
        return 0;
    const QWidget* window = widget->window();
    const double top = std::max(0.0, kb.top());
    const double covered = double(window->height()) - top;
    return covered > 0 ? int(std::ceil(std::min(covered, double(window->height())))) : 0;
}

void OnScreenKeyboard::setRectangleForTesting(std::optional<QRectF> rectangle)
{
    injected() = rectangle;
}
