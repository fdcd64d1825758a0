#pragma once

#include "services/update/app_update_models.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class ApiClient;
class QNetworkAccessManager;

// A failure of the update check, download or installation; the message is the text for the user.
class AppUpdateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server and file work of the in-app update: asking for a newer version, streaming its
// installer into the temporary folder under a fixed name, verifying it and handing it on.
class AppUpdateRepository {
public:
    explicit AppUpdateRepository(std::shared_ptr<ApiClient> api);

    // Asks "/app-versions/check-updates". None for a refused request (a 400 or 404 message is shown
    // as an error toast unless silent); throws AppUpdateError "Failed to check for updates: ..." for
    // any other fault, a field of the wrong JSON type included.
    QCoro::Task<std::optional<AppUpdateResponse>> checkForUpdates(bool silent);

    // Streams the latest version's installer to installerPathFor(); reports every chunk. The file is
    // written as "<name>.part" and only takes its final name once complete and, when the version
    // names a checksum, matching it; a refused, broken, short or mismatching download is removed.
    // Throws AppUpdateError "Failed to download update: ...".
    QCoro::Task<QString> downloadUpdate(AppUpdateData data, std::function<void(const DownloadProgress&)> onProgress);

    // Verifies the installer against `checksum` (SHA-256, hexadecimal) before anything else. On
    // Windows it then writes the installation scripts and starts them detached; elsewhere it only
    // verifies and reports where the file lies. Throws AppUpdateError "Failed to install update: ...".
    QCoro::Task<void> installUpdate(QString installerPath, QString checksum,
                                    std::function<void(const InstallationProgress&)> onProgress);

    // The fixed local file of a downloaded installer: the temporary folder, "OrvaneProSetup" and an
    // extension kept only when it is a known installer kind (else ".bin"). Nothing of the server's
    // file name beyond that extension is used.
    static QString installerPathFor(const QString& serverFileName);
    // Lower-case hexadecimal SHA-256 of the file; empty when it cannot be read.
    static QString sha256Of(const QString& path);
    // Whether `checksum` (hex, any case, optionally "sha256:"-prefixed) names the file's digest.
    static bool checksumMatches(const QString& path, const QString& checksum);
    // The same for a digest already taken (lower-case hexadecimal).
    static bool digestMatches(const QString& actual, const QString& checksum);

    // The build number the check sends and its version text ("1.0.0 (1)").
    static QString buildNumber();
    static QString appCurrentVersion();
    static bool isDevApp();

    // Where scripts and installers go (the system temporary folder unless tests set another).
    static QString tempFolder();
    static void setTempFolderForTests(const QString& folder);

private:
    QCoro::Task<void> installWindows(QString installerPath, bool dev, std::function<void(const InstallationProgress&)> onProgress);

    std::shared_ptr<ApiClient> m_api;
    std::shared_ptr<QNetworkAccessManager> m_network;
};
