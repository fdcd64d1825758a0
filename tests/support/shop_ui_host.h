#pragma once

// What the state holders told the shopkeeper through the UI host, as if a screen were showing:
// the success, error and information toasts in the order they came.

#include "platform/ui_host.h"

#include <QStringList>

namespace test_support {

class RecordingUiHost : public UiHost {
public:
    bool hasCurrentScreen() const override { return true; }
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
};

} // namespace test_support
