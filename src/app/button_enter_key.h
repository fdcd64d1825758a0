#pragma once

#include "widgets/common/app_event_filter.h"

// Enter (or the keypad's Enter) on a focused push or tool button presses it, as Space does, in
// every window of the program: a keyboard user never has to know which of the two a button takes.
// A shortcut bound to Enter elsewhere on the page does not take the key from a focused button.
class ButtonEnterKey : public AppEventFilter<ButtonEnterKey> {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
