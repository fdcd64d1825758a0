#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace testserver {

class TestServer;

// A version the stand-in offers to the update check, with the installer bytes it serves.
struct PublishedUpdate {
    QString id = QStringLiteral("ver-1");
    QString versionName = QStringLiteral("1.0.1");
    qint64 versionCode = 2;
    QString fileName = QStringLiteral("OrvanePro-1.0.1-setup.exe");
    QByteArray content;
    // The checksum the check announces; empty means the SHA-256 of `content`.
    std::optional<QString> checksum;
    QString releaseNotes = QStringLiteral("<ul><li>Faster sync</li><li>Fixes in the bill workspace</li></ul>");
    bool isMandatory = false;
    QString minimumAppVersion;
    // The download stops after this many bytes (a broken transfer), when set.
    std::optional<qint64> truncateAt;
};

// Adds GET "/app-versions/check-updates" and GET "/app-versions/<id>/download". Without a
// published version the check answers that the program is up to date. The executable publishes
// the file named by ORVANE_STANDIN_UPDATE_FILE (version ORVANE_STANDIN_UPDATE_VERSION, default 1.0.1).
void addAppUpdateRoutes(TestServer& server);
// Publishes (or with none, withdraws) the version `server` offers.
void publishAppUpdate(TestServer& server, std::optional<PublishedUpdate> update);

} // namespace testserver
