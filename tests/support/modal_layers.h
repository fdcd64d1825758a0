#pragma once

// The modal layers a window shows, read back as the user meets them: the topmost first.

#include "widgets/common/modal_overlay.h"

#include <QTest>
#include <QWidget>

namespace test_support {

// The widget of type T on the topmost modal layer over `window`, looked for once every 10 ms
// for at most `tries` looks; none when it never shows.
template <typename T>
T* topModal(QWidget* window, int tries)
{
    for (int i = 0; i < tries; ++i) {
        const auto layers = ModalOverlay::openOverlays(window);
        if (!layers.isEmpty())
            if (auto* d = layers.last()->findChild<T*>())
                return d;
        QTest::qWait(10);
    }
    return nullptr;
}

} // namespace test_support
