#pragma once

#include "cubit/update/app_update_cubit.h"

#include <QWidget>

#include <functional>

class QPushButton;

// The offer of a newer version: versions, download size and release notes, with "Later" (not for
// a required update) and "Download & Install". Texts are English in every language.
class WindowsUpdateDialog : public QWidget {
    Q_OBJECT
public:
    WindowsUpdateDialog(AppUpdateData data, bool required, std::function<void()> onLater,
                        std::function<void()> onDownload, QWidget* parent = nullptr);

    // Shows the dialog over the window of `context` and completes with true after "Download &
    // Install". A version put off with "Later" is not offered again unless `forced` or required.
    static QCoro::Task<bool> show(QWidget* context, bool required, bool forced, AppUpdateData data);

    static inline const QString deniedKey = QStringLiteral("denied_update_version_code");

private:
    void handleDeny();
    void handleDownload();

    AppUpdateData m_data;
    bool m_required;
    bool m_downloading = false;
    std::function<void()> m_onLater;
    std::function<void()> m_onDownload;
    QPushButton* m_later = nullptr;
    QPushButton* m_download = nullptr;
};

// The update flow's dialogs over the main window (installed by the application start).
class WidgetUpdatePrompt : public AppUpdatePrompt {
public:
    explicit WidgetUpdatePrompt(QWidget* window);
    QCoro::Task<bool> offer(AppUpdateData data, bool required, bool forced) override;
    void installed(const AppUpdateData& data, const QString& installerPath) override;
    void installFailed(const QString& error) override;

private:
    QWidget* m_window;
};
