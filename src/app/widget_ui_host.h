#pragma once

#include "platform/ui_host.h"

class Navigator;

// The UI host that core code reaches through UiHost: toasts through CommonSnackbar.
class WidgetUiHost : public UiHost {
public:
    explicit WidgetUiHost(const Navigator* navigator);
    bool hasCurrentScreen() const override;
    void showSuccess(const QString& message) override;
    void showError(const QString& message, bool autoHide = true) override;
    void showInfo(const QString& message) override;

private:
    const Navigator* m_navigator;
};
