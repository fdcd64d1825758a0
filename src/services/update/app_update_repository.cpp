#include "services/update/app_update_repository.h"

#include "api/api_client.h"
#include "utils/bounded_json.h"
#include "platform/build_flavour.h"
#include "platform/ui_host.h"
#include "session/session_manager.h"
#include "services/update/update_install_scripts.h"
#include "platform/file_writing.h"
#include "platform/logger/logger.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>

#include <exception>

#ifndef ORVANE_BUILD_NUMBER
#define ORVANE_BUILD_NUMBER "1"
#endif

namespace {

QString& tempFolderOverride()
{
    static QString folder;
    return folder;
}

QString updateErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

QCoro::Task<void> pause(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(ms);
    co_await timer;
}

} // namespace

AppUpdateRepository::AppUpdateRepository(std::shared_ptr<ApiClient> api)
    : m_api(std::move(api))
{
}

QString AppUpdateRepository::buildNumber()
{
    return QStringLiteral(ORVANE_BUILD_NUMBER);
}

QString AppUpdateRepository::appCurrentVersion()
{
    const QString version = QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral(ORVANE_VERSION)
                                                                              : QCoreApplication::applicationVersion();
    return version + QStringLiteral(" (") + buildNumber() + QStringLiteral(")");
}

bool AppUpdateRepository::isDevApp()
{
    return BuildFlavour::isDevPackageName(BuildFlavour::packageName());
}

QString AppUpdateRepository::tempFolder()
{
    return tempFolderOverride().isEmpty() ? QDir::tempPath() : tempFolderOverride();
}

void AppUpdateRepository::setTempFolderForTests(const QString& folder)
{
    tempFolderOverride() = folder;
}

QString AppUpdateRepository::installerPathFor(const QString& serverFileName)
{
    // Only the last path component is looked at, and of it only a known installer extension.
    const QString last = serverFileName.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1).toLower();
    static const QStringList known = {QStringLiteral(".exe"), QStringLiteral(".msi"), QStringLiteral(".deb"),
                                      QStringLiteral(".rpm"), QStringLiteral(".appimage"), QStringLiteral(".zip"),
                                      QStringLiteral(".tar.gz")};
    QString extension = QStringLiteral(".bin");
    for (const QString& k : known) {
        if (last.endsWith(k) && last.size() > k.size()) {
            extension = k == QLatin1String(".appimage") ? QStringLiteral(".AppImage") : k;
            break;
        }
    }
    return QDir(tempFolder()).filePath(QStringLiteral("OrvaneProSetup") + extension);
}

QString AppUpdateRepository::sha256Of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

bool AppUpdateRepository::checksumMatches(const QString& path, const QString& checksum)
{
    return digestMatches(sha256Of(path), checksum);
}

bool AppUpdateRepository::digestMatches(const QString& actual, const QString& checksum)
{
    QString expected = checksum.trimmed().toLower();
    if (expected.startsWith(QLatin1String("sha256:")))
        expected = expected.mid(7).trimmed();
    if (expected.isEmpty())
        return false;
    return !actual.isEmpty() && actual == expected;
}

QCoro::Task<std::optional<AppUpdateResponse>> AppUpdateRepository::checkForUpdates(bool silent)
{
    try {
        const FormFields query = {{QStringLiteral("platform"), QStringLiteral("windows")},
                                  {QStringLiteral("current_version_code"), buildNumber()}};
        const QString path = QStringLiteral("/app-versions/check-updates");
        auto asking = m_api->get(path, query);
        const HttpResponse response = co_await std::move(asking);
        if (response.statusCode == 200) {
            const auto body = bounded_json::parse(response.body);
            if (!body)
                throw AppUpdateError("the answer is not JSON within the limits of a server answer");
            co_return AppUpdateResponse::fromJson(*body);
        }
        if (response.statusCode == 400 || response.statusCode == 404) {
            const auto body = response.jsonObject();
            if (auto it = body.find("message"); it != body.end() && it->is_string() && !silent && UiHost::instance().hasCurrentScreen())
                UiHost::instance().showError(QString::fromStdString(it->get<std::string>()), true);
            co_return std::nullopt;
        }
        loggerDavuveZaz().error(QStringLiteral("Failed to check for updates: ") + QString::fromUtf8(response.body));
        co_return std::nullopt;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error App Update API: ") + updateErrorText(e));
        throw AppUpdateError(("Failed to check for updates: " + updateErrorText(e)).toStdString());
    }
}

QCoro::Task<QString> AppUpdateRepository::downloadUpdate(AppUpdateData data, std::function<void(const DownloadProgress&)> onProgress)
{
    const auto report = [&](const DownloadProgress& p) {
        if (onProgress)
            onProgress(p);
    };
    try {
        if (!data.latestVersion)
            throw AppUpdateError("no version to download");
        const LatestVersion version = *data.latestVersion;
        const QString target = installerPathFor(version.fileName);
        QDir().mkpath(QFileInfo(target).absolutePath());

        QNetworkRequest request(QUrl(m_api->baseUrl() + QStringLiteral("/app-versions/")
                                     + QString::fromUtf8(QUrl::toPercentEncoding(version.id)) + QStringLiteral("/download")));
        if (auto token = SessionManager::getToken(); token && !token->isEmpty())
            request.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8());
        // A stalled transfer ends after a minute without data; a slow one keeps going.
        request.setTransferTimeout(60000);

        if (!m_network)
            m_network = std::make_shared<QNetworkAccessManager>();
        // Received into a part file beside the target and renamed over it only when it is whole
        // and verified; a download that fails or is refused leaves nothing behind.
        file_writing::WholeFile file(target);
        QCryptographicHash digest(QCryptographicHash::Sha256);
        std::optional<QString> writeFailure;
        const auto store = [&](const QByteArray& chunk) {
            try {
                file.write(chunk);
                digest.addData(chunk);
                return true;
            } catch (const file_writing::CannotWrite& e) {
                writeFailure = QString::fromUtf8(e.what());
                return false;
            }
        };
        // The coroutine resumes inside the reply's own "finished" signal: it may only be deleted later.
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(m_network->get(request), [](QNetworkReply* r) {
            r->disconnect();
            r->deleteLater();
        });
        qint64 received = 0;
        qint64 total = version.fileSize;
        int status = 0;
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, [&] {
            status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > 0)
                total = length.toLongLong();
        });
        QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
            if (status != 200 || writeFailure)
                return;
            const QByteArray chunk = reply->readAll();
            if (!store(chunk)) {
                reply->abort();
                return;
            }
            received += chunk.size();
            report({received, total, total > 0 ? double(received) / double(total) * 100.0 : 0.0, QStringLiteral("downloading"), {}});
        });
        co_await reply.get();
        status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status == 200 && !writeFailure && reply->error() == QNetworkReply::NoError) {
            const QByteArray rest = reply->readAll();
            if (!rest.isEmpty() && store(rest))
                received += rest.size();
        }
        if (status != 200 && status != 0)
            throw AppUpdateError(QString::number(status).toStdString());
        if (writeFailure)
            throw AppUpdateError(writeFailure->toStdString());
        if (reply->error() != QNetworkReply::NoError) {
            const QString err = reply->errorString();
            report({received, total, total > 0 ? double(received) / double(total) * 100.0 : 0.0, QStringLiteral("error"), err});
            throw AppUpdateError(err.toStdString());
        }
        if ((total > 0 && received != total) || (version.fileSize > 0 && received != version.fileSize))
            throw AppUpdateError(QStringLiteral("the download ended after %1 of %2 bytes").arg(received).arg(version.fileSize > 0 ? version.fileSize : total).toStdString());
        if (!version.checksum.trimmed().isEmpty() && !digestMatches(QString::fromLatin1(digest.result().toHex()), version.checksum))
            throw AppUpdateError("the downloaded file does not match its checksum");
        file.commit();
        report({received, total, 100.0, QStringLiteral("completed"), {}});
        co_return target;
    } catch (const std::exception& e) {
        throw AppUpdateError(("Failed to download update: " + updateErrorText(e)).toStdString());
    }
}

QCoro::Task<void> AppUpdateRepository::installUpdate(QString installerPath, QString checksum,
                                                     std::function<void(const InstallationProgress&)> onProgress)
{
    const auto report = [&](const InstallationProgress& p) {
        if (onProgress)
            onProgress(p);
    };
    const bool dev = isDevApp();
    try {
        report({QStringLiteral("preparing"), 0, QStringLiteral("Preparing installation..."), {}});
        try {
            report({QStringLiteral("installing"), 10, QStringLiteral("Preparing for installation..."), {}});
            const QFileInfo info(installerPath);
            if (!info.exists())
                throw AppUpdateError(("Installer file not found: " + installerPath).toStdString());
            if (info.size() <= 0)
                throw AppUpdateError("Installer file is empty or corrupted");
            loggerDavuveZaz().info((dev ? QStringLiteral("Installing Dev update from: ") : QStringLiteral("Installing update from: "))
                                   + installerPath + QStringLiteral(" (") + QString::number(info.size()) + QStringLiteral(" bytes)"));
            report({QStringLiteral("installing"), 20, QStringLiteral("Validating installer..."), {}});
            // Nothing is written or started before the file is known to be the published one.
            if (!checksumMatches(installerPath, checksum))
                throw AppUpdateError("Installer file is empty or corrupted");
#ifdef Q_OS_WIN
            co_await installWindows(installerPath, dev, onProgress);
#else
            report({QStringLiteral("completed"), 100,
                    QStringLiteral("Update downloaded and verified: ") + QDir::toNativeSeparators(installerPath), {}});
#endif
        } catch (const std::exception& e) {
            loggerDavuveZaz().error((dev ? QStringLiteral("Windows Dev installation failed: ") : QStringLiteral("Windows installation failed: "))
                                    + updateErrorText(e));
            report({QStringLiteral("error"), 0, QStringLiteral("Installation failed: ") + updateErrorText(e), updateErrorText(e)});
            throw;
        }
    } catch (const std::exception& e) {
        report({QStringLiteral("error"), 0, std::nullopt, updateErrorText(e)});
        throw AppUpdateError(("Failed to install update: " + updateErrorText(e)).toStdString());
    }
    co_return;
}

QCoro::Task<void> AppUpdateRepository::installWindows(QString installerPath, bool dev,
                                                      std::function<void(const InstallationProgress&)> onProgress)
{
    const auto report = [&](const InstallationProgress& p) {
        if (onProgress)
            onProgress(p);
    };
    loggerDavuveZaz().info(QStringLiteral("Current executable: ") + QCoreApplication::applicationFilePath());
    loggerDavuveZaz().info(QStringLiteral("Current directory: ") + QCoreApplication::applicationDirPath());
    const QDir temp(tempFolder());
    const QString ps1 = temp.filePath(UpdateInstallScripts::powerShellFileName(dev));
    const QString bat = temp.filePath(UpdateInstallScripts::batchFileName(dev));
    const auto write = [](const QString& path, const QString& text) {
        try {
            file_writing::writeWhole(path, text.toUtf8());
        } catch (const file_writing::CannotWrite& e) {
            throw AppUpdateError(e.what());
        }
    };
    const QString native = QDir::toNativeSeparators(installerPath);
    write(ps1, UpdateInstallScripts::powerShellScript(dev));
    report({QStringLiteral("installing"), 40, QStringLiteral("Creating installation script..."), {}});
    write(bat, UpdateInstallScripts::batchFile(dev, native, QDir::toNativeSeparators(ps1)));
    report({QStringLiteral("installing"), 60, QStringLiteral("Scheduling installation..."), {}});
    loggerDavuveZaz().info((dev ? QStringLiteral("Starting Dev installation script: ") : QStringLiteral("Starting installation script: ")) + bat);
    if (!QProcess::startDetached(QStringLiteral("cmd"), {QStringLiteral("/c"), QStringLiteral("start"), QStringLiteral("/min"),
                                                         QDir::toNativeSeparators(bat)}))
        throw AppUpdateError("cannot start the installation script");
    co_await pause(1000);
    report({QStringLiteral("installing"), 80, QStringLiteral("Installation scheduled. Preparing to close application..."), {}});
    loggerDavuveZaz().info(dev ? QStringLiteral("Dev installation script started successfully")
                               : QStringLiteral("Installation script started successfully"));
    loggerDavuveZaz().info(QStringLiteral("Application will close to allow installation to proceed"));
    report({QStringLiteral("completed"), 100, QStringLiteral("Installation scheduled. App will close and update automatically."), {}});
}
