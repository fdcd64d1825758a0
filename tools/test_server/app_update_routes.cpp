#include "test_server/app_update_routes.h"

#include "test_server/test_server.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace testserver {

namespace {

QHash<const TestServer*, PublishedUpdate>& publishedUpdates()
{
    static QHash<const TestServer*, PublishedUpdate> published;
    return published;
}

std::optional<PublishedUpdate> fromEnvironment()
{
    const QString path = qEnvironmentVariable("ORVANE_STANDIN_UPDATE_FILE");
    if (path.isEmpty())
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    PublishedUpdate u;
    u.content = f.readAll();
    u.fileName = QFileInfo(path).fileName();
    const QString version = qEnvironmentVariable("ORVANE_STANDIN_UPDATE_VERSION");
    if (!version.isEmpty())
        u.versionName = version;
    return u;
}

ordered_json versionJson(const PublishedUpdate& u)
{
    const QString checksum = u.checksum.value_or(
        QString::fromLatin1(QCryptographicHash::hash(u.content, QCryptographicHash::Sha256).toHex()));
    const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
    return ordered_json{{"id", u.id.toStdString()},
                        {"platform", "windows"},
                        {"version_name", u.versionName.toStdString()},
                        {"version_code", u.versionCode},
                        {"release_notes", u.releaseNotes.toStdString()},
                        {"download_url", ("/app-versions/" + u.id + "/download").toStdString()},
                        {"file_path", ("releases/" + u.fileName).toStdString()},
                        {"file_name", u.fileName.toStdString()},
                        {"file_size", qint64(u.content.size())},
                        {"checksum", checksum.toStdString()},
                        {"is_mandatory", u.isMandatory},
                        {"is_active", true},
                        {"released_at", now},
                        {"created_at", now},
                        {"updated_at", now},
                        {"deleted_at", nullptr}};
}

} // namespace

void publishAppUpdate(TestServer& server, std::optional<PublishedUpdate> update)
{
    if (update)
        publishedUpdates().insert(&server, *update);
    else
        publishedUpdates().remove(&server);
}

void addAppUpdateRoutes(TestServer& server)
{
    if (auto fromEnv = fromEnvironment())
        publishAppUpdate(server, *fromEnv);
    QObject::connect(&server, &QObject::destroyed, [ptr = &server] { publishedUpdates().remove(ptr); });

    server.addRoute("GET", QStringLiteral("/app-versions/check-updates"), [&server](const ServerRequest& r) {
        const QString platform = r.query.queryItemValue(QStringLiteral("platform"));
        bool ok = false;
        const qint64 current = r.query.queryItemValue(QStringLiteral("current_version_code")).toLongLong(&ok);
        if (platform.isEmpty() || !ok)
            return ServerReply::failure(400, QStringLiteral("platform and current_version_code are required."));
        if (platform != QLatin1String("windows"))
            return ServerReply::failure(404, QStringLiteral("No releases for this platform."));
        const auto it = publishedUpdates().constFind(&server);
        ordered_json data = {{"update_available", false}, {"current_version_code", current}, {"latest_version", nullptr},
                             {"is_mandatory", false}, {"minimum_app_version", nullptr}};
        if (it == publishedUpdates().constEnd() || it->versionCode <= current)
            return ServerReply::ok(QStringLiteral("You are using the latest version."), data);
        data["update_available"] = true;
        data["latest_version"] = versionJson(*it);
        data["is_mandatory"] = it->isMandatory;
        data["minimum_app_version"] = it->minimumAppVersion.isEmpty() ? ordered_json(nullptr) : ordered_json(it->minimumAppVersion.toStdString());
        return ServerReply::ok(QStringLiteral("A new version is available."), data);
    });

    server.addRoute("GET", QStringLiteral("/app-versions/<id>/download"), [&server](const ServerRequest& r) {
        const auto it = publishedUpdates().constFind(&server);
        if (it == publishedUpdates().constEnd() || it->id != r.params.value(QStringLiteral("id")))
            return ServerReply::failure(404, QStringLiteral("Version not found."));
        ServerReply reply;
        reply.rawContentType = QByteArrayLiteral("application/octet-stream");
        reply.rawBody = it->truncateAt ? it->content.left(*it->truncateAt) : it->content;
        return reply;
    });
}

} // namespace testserver
