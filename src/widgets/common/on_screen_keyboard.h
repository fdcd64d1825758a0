#pragma once

#include <QRectF>

#include <optional>

class QWidget;

// The on-screen keyboard as the layouts see it: how much of a window's bottom it covers. It is
// read from the input method (QInputMethod::keyboardRectangle, in window coordinates); tests put
// a rectangle of their own in its place.
class OnScreenKeyboard {
public:
    // The logical pixels at the bottom of the window of `widget` that the keyboard covers; 0
    // when it is hidden, absent or covers nothing of the window.
    static int coveredHeight(const QWidget* widget);
    // The keyboard's rectangle in window coordinates (an empty one when it is hidden).
    static QRectF rectangle();
    // Tests: the keyboard's rectangle to report instead of the input method's; none ends it.
    static void setRectangleForTesting(std::optional<QRectF> rectangle);
};
