#pragma once

#include "widgets/common/app_event_filter.h"

// A turn of the mouse wheel over a pick list or a number box that the user has not clicked into
// scrolls the page under it instead of changing the value: scrolling a long form must never
// change a paper size or a quantity on its way down. Once the box has the focus, the wheel steps
// its value as usual. In the phone layout a scroll gesture over a closed pick list, a number box
// or a tab bar always scrolls the page, focus or not: a finger moving the page never changes a
// choice or the tab shown.
class WheelGuard : public AppEventFilter<WheelGuard> {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
