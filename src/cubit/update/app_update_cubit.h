#pragma once

#include "cubit/cubit.h"
#include "services/update/app_update_models.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <variant>

class AppUpdateRepository;

struct AppUpdateInitial {
    bool operator==(const AppUpdateInitial&) const = default;
};
struct AppUpdateChecking {
    bool operator==(const AppUpdateChecking&) const = default;
};
struct AppUpdateNotAvailable {
    bool operator==(const AppUpdateNotAvailable&) const = default;
};
struct AppUpdateAvailable {
    AppUpdateData data;
    bool operator==(const AppUpdateAvailable&) const = default;
};
struct AppUpdateDownloading {
    AppUpdateData data;
    DownloadProgress progress;
    bool operator==(const AppUpdateDownloading&) const = default;
};
struct AppUpdateDownloaded {
    AppUpdateData data;
    QString path;
    bool operator==(const AppUpdateDownloaded&) const = default;
};
struct AppUpdateInstalling {
    AppUpdateData data;
    InstallationProgress progress;
    bool operator==(const AppUpdateInstalling&) const = default;
};
struct AppUpdateInstalled {
    AppUpdateData data;
    bool operator==(const AppUpdateInstalled&) const = default;
};
struct AppUpdateFailure {
    QString message;
    QString error;
    bool operator==(const AppUpdateFailure&) const = default;
};
using AppUpdateState = std::variant<AppUpdateInitial, AppUpdateChecking, AppUpdateNotAvailable, AppUpdateAvailable,
                                    AppUpdateDownloading, AppUpdateDownloaded, AppUpdateInstalling, AppUpdateInstalled,
                                    AppUpdateFailure>;

// What the update flow asks of the screens: the offer dialog and the closing notices. The user
// interface installs its implementation; without one nothing is offered (the check still publishes).
class AppUpdatePrompt {
public:
    virtual ~AppUpdatePrompt() = default;
    // Shows the offer; true after "Download & Install". Not shown (false) for a version the user put
    // off, unless forced or required.
    virtual QCoro::Task<bool> offer(AppUpdateData data, bool required, bool forced) = 0;
    // The installer was handed on: on Windows the program ends so the scripts can run; elsewhere the
    // user is told where the verified file lies.
    virtual void installed(const AppUpdateData& data, const QString& installerPath) = 0;
    virtual void installFailed(const QString& error) = 0;

    static AppUpdatePrompt* instance();
    static void install(AppUpdatePrompt* prompt);
};

// The in-app update for the screens: check (silent at start, or from the header's button), offer,
// download, verify and install, publishing a state at every step. Failures are logged and
// published as AppUpdateFailure; nothing throws.
class AppUpdateCubit : public Cubit<AppUpdateState> {
    Q_OBJECT
public:
    explicit AppUpdateCubit(std::shared_ptr<AppUpdateRepository> repository, QObject* parent = nullptr);

    QCoro::Task<void> checkForUpdates(bool silent);
    QCoro::Task<void> downloadUpdate(AppUpdateData data);
    QCoro::Task<void> installUpdate(AppUpdateData data, QString path);

    // Whether the data makes the update required for the running version.
    static bool isRequired(const AppUpdateData& data, const QString& runningVersion);

private:
    std::shared_ptr<AppUpdateRepository> m_repository;
};
