#pragma once

// A UI host that keeps the toasts the code below the screens asks for, each kind in order; with
// `hasScreen` (the default) it says a screen is showing them.

#include "platform/ui_host.h"

#include <QStringList>

namespace test_support {

class ToastRecorder : public UiHost {
public:
    explicit ToastRecorder(bool hasScreen = true) : m_hasScreen(hasScreen) {}

    bool hasCurrentScreen() const override { return m_hasScreen; }
    void showSuccess(const QString& message) override { successes << message; }
    void showError(const QString& message, bool) override { errors << message; }
    void showInfo(const QString& message) override { infos << message; }
    void clear()
    {
        successes.clear();
        errors.clear();
        infos.clear();
    }

    QStringList successes;
    QStringList errors;
    QStringList infos;

private:
    bool m_hasScreen;
};

} // namespace test_support
