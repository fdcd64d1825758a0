#pragma once

#include <QString>

// What code below the screens may ask of the user interface (toasts, whether a screen is current)
// without knowing the widgets. The application object installs the real host; until then, and in
// tests without a window, the default host shows nothing.
class UiHost {
public:
    virtual ~UiHost() = default;
    // True when the window shows a screen that can carry a toast or dialog.
    virtual bool hasCurrentScreen() const { return false; }
    virtual void showSuccess(const QString& message) { (void)message; }
    virtual void showError(const QString& message, bool autoHide = true) { (void)message; (void)autoHide; }
    virtual void showInfo(const QString& message) { (void)message; }

    static UiHost& instance();
    // Installs `host` as the process-wide host (not owned); nullptr restores the default.
    static void install(UiHost* host);
};
