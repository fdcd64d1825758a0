#include "cubit/update/app_update_cubit.h"

#include "platform/connectivity.h"
#include "platform/ui_host.h"
#include "services/update/app_update_repository.h"
#include "platform/logger/logger.h"

#include <QCoreApplication>
#include <QPointer>

#include <exception>

namespace {

AppUpdatePrompt*& promptSlot()
{
    static AppUpdatePrompt* prompt = nullptr;
    return prompt;
}

QString runningVersion()
{
    return QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral(ORVANE_VERSION) : QCoreApplication::applicationVersion();
}

} // namespace

AppUpdatePrompt* AppUpdatePrompt::instance()
{
    return promptSlot();
}

void AppUpdatePrompt::install(AppUpdatePrompt* prompt)
{
    promptSlot() = prompt;
}

AppUpdateCubit::AppUpdateCubit(std::shared_ptr<AppUpdateRepository> repository, QObject* parent)
    : Cubit<AppUpdateState>(AppUpdateInitial{}, parent)
    , m_repository(std::move(repository))
{
}

bool AppUpdateCubit::isRequired(const AppUpdateData& data, const QString& running)
{
    const QString minimum = data.minimumAppVersion.trimmed();
    if (!minimum.isEmpty() && isVersionOlder(running, minimum))
        return true;
    return data.isMandatory || (data.latestVersion && data.latestVersion->isMandatory);
}

QCoro::Task<void> AppUpdateCubit::checkForUpdates(bool silent)
{
    if (!NetworkHelper::isOnline())
        co_return;
    QPointer<AppUpdateCubit> self(this);
    auto repository = m_repository;
    emitState(AppUpdateChecking{});
    try {
        const std::optional<AppUpdateResponse> answer = co_await repository->checkForUpdates(silent);
        if (!self)
            co_return;
        if (!answer) {
            emitState(AppUpdateNotAvailable{});
            co_return;
        }
        UiHost& ui = UiHost::instance();
        if (!answer->status) {
            if (!silent && ui.hasCurrentScreen())
                ui.showError(answer->message, false);
            emitState(AppUpdateNotAvailable{});
            co_return;
        }
        if (!answer->data.updateAvailable) {
            if (!silent && ui.hasCurrentScreen())
                ui.showSuccess(answer->message);
            emitState(AppUpdateAvailable{answer->data});
            co_return;
        }
        const bool required = isRequired(answer->data, runningVersion());
        AppUpdatePrompt* prompt = AppUpdatePrompt::instance();
        if (!answer->data.latestVersion || !prompt || !ui.hasCurrentScreen())
            throw std::runtime_error("no version to offer or no screen to offer it on");
        // The offer stands in the header until the user decides.
        emitState(AppUpdateAvailable{answer->data});
        // Arguments are built before the await: temporaries inside a co_await expression are
        // destroyed twice by this compiler.
        QCoro::Task<bool> offered = prompt->offer(answer->data, required, !silent);
        const bool accepted = co_await std::move(offered);
        if (!self)
            co_return;
        if (accepted)
        {
            QCoro::Task<void> download = downloadUpdate(answer->data);
            co_await std::move(download);
        }
        if (!self)
            co_return;
        emitState(AppUpdateAvailable{answer->data});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to check for updates: ") + QString::fromUtf8(e.what()));
        if (self)
            emitState(AppUpdateFailure{QStringLiteral("Failed to check for updates"), QString::fromUtf8(e.what())});
    }
}

QCoro::Task<void> AppUpdateCubit::downloadUpdate(AppUpdateData data)
{
    QPointer<AppUpdateCubit> self(this);
    auto repository = m_repository;
    try {
        if (UiHost::instance().hasCurrentScreen())
            UiHost::instance().showSuccess(QStringLiteral("Downloading update..."));
        std::function<void(const DownloadProgress&)> onProgress = [self, data](const DownloadProgress& p) {
            if (self)
                self->emitState(AppUpdateDownloading{data, p});
        };
        QCoro::Task<QString> download = repository->downloadUpdate(data, onProgress);
        const QString path = co_await std::move(download);
        if (!self)
            co_return;
        QCoro::Task<void> install = installUpdate(data, path);
        co_await std::move(install);
        if (self)
            emitState(AppUpdateDownloaded{data, path});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to download update: ") + QString::fromUtf8(e.what()));
        if (self)
            emitState(AppUpdateFailure{QStringLiteral("Failed to download update"), QString::fromUtf8(e.what())});
    }
}

QCoro::Task<void> AppUpdateCubit::installUpdate(AppUpdateData data, QString path)
{
    QPointer<AppUpdateCubit> self(this);
    auto repository = m_repository;
    loggerDavuveZaz().info(QStringLiteral("Installing update..."));
    if (UiHost::instance().hasCurrentScreen())
        UiHost::instance().showSuccess(QStringLiteral("Installing update..."));
    try {
        const QString checksum = data.latestVersion ? data.latestVersion->checksum : QString();
        std::function<void(const InstallationProgress&)> onProgress = [self, data](const InstallationProgress& p) {
            if (self)
                self->emitState(AppUpdateInstalling{data, p});
        };
        QCoro::Task<void> install = repository->installUpdate(path, checksum, onProgress);
        co_await std::move(install);
        if (!self)
            co_return;
        emitState(AppUpdateInstalled{data});
        if (AppUpdatePrompt* prompt = AppUpdatePrompt::instance())
            prompt->installed(data, path);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to install update: ") + QString::fromUtf8(e.what()));
        if (AppUpdatePrompt* prompt = AppUpdatePrompt::instance())
            prompt->installFailed(QString::fromUtf8(e.what()));
        if (self)
            emitState(AppUpdateFailure{QStringLiteral("Failed to install update"), QString::fromUtf8(e.what())});
    }
}
