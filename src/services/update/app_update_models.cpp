#include "services/update/app_update_models.h"

#include "platform/logger/logger.h"

#include <QStringList>

#include <algorithm>
#include <exception>

using namespace json_rules;

namespace {

// The member itself, never a copy of it.
const OrderedJson& objectAt(const OrderedJson& json, const char* key)
{
    static const OrderedJson empty = OrderedJson::object();
    if (isAbsent(json, key))
        return empty;
    const OrderedJson& v = json.at(key);
    if (!v.is_object())
        throw JsonReadError(JsonReadError::Kind::Type, key, std::string(key) + " is not an object");
    return v;
}

} // namespace

LatestVersion LatestVersion::fromJson(const OrderedJson& j)
{
    LatestVersion v;
    v.id = text(j, "id");
    v.platform = text(j, "platform");
    v.versionName = text(j, "version_name");
    v.versionCode = integer(j, "version_code", 0);
    v.releaseNotes = text(j, "release_notes");
    v.downloadUrl = text(j, "download_url");
    v.filePath = text(j, "file_path");
    v.fileName = text(j, "file_name");
    v.fileSize = integer(j, "file_size", 0);
    v.checksum = text(j, "checksum");
    v.isMandatory = boolean(j, "is_mandatory", false);
    v.isActive = boolean(j, "is_active", false);
    v.releasedAt = dateTimeOrNow(j, "released_at");
    v.createdAt = dateTimeOrNow(j, "created_at");
    v.updatedAt = dateTimeOrNow(j, "updated_at");
    v.deletedAt = optDateTime(j, "deleted_at");
    return v;
}

OrderedJson LatestVersion::toJson() const
{
    return OrderedJson{{"id", id.toStdString()},
                       {"platform", platform.toStdString()},
                       {"version_name", versionName.toStdString()},
                       {"version_code", versionCode},
                       {"release_notes", releaseNotes.toStdString()},
                       {"download_url", downloadUrl.toStdString()},
                       {"file_path", filePath.toStdString()},
                       {"file_name", fileName.toStdString()},
                       {"file_size", fileSize},
                       {"checksum", checksum.toStdString()},
                       {"is_mandatory", isMandatory},
                       {"is_active", isActive},
                       {"released_at", isoText(releasedAt).toStdString()},
                       {"created_at", isoText(createdAt).toStdString()},
                       {"updated_at", isoText(updatedAt).toStdString()},
                       {"deleted_at", dateTimeValue(deletedAt)}};
}

bool LatestVersion::operator==(const LatestVersion& o) const
{
    return id == o.id && platform == o.platform && versionName == o.versionName && versionCode == o.versionCode
        && releaseNotes == o.releaseNotes && downloadUrl == o.downloadUrl && filePath == o.filePath && fileName == o.fileName
        && fileSize == o.fileSize && checksum == o.checksum && isMandatory == o.isMandatory && isActive == o.isActive
        && dateKey(releasedAt) == dateKey(o.releasedAt) && dateKey(createdAt) == dateKey(o.createdAt)
        && dateKey(updatedAt) == dateKey(o.updatedAt) && dateKey(deletedAt) == dateKey(o.deletedAt);
}

AppUpdateData AppUpdateData::fromJson(const OrderedJson& j)
{
    AppUpdateData d;
    d.updateAvailable = boolean(j, "update_available", false);
    d.currentVersionCode = integer(j, "current_version_code", 0);
    if (!isAbsent(j, "latest_version"))
        d.latestVersion = LatestVersion::fromJson(objectAt(j, "latest_version"));
    d.isMandatory = boolean(j, "is_mandatory", false);
    d.minimumAppVersion = text(j, "minimum_app_version");
    return d;
}

OrderedJson AppUpdateData::toJson() const
{
    return OrderedJson{{"update_available", updateAvailable},
                       {"current_version_code", currentVersionCode},
                       {"latest_version", latestVersion ? latestVersion->toJson() : OrderedJson(nullptr)},
                       {"is_mandatory", isMandatory},
                       {"minimum_app_version", minimumAppVersion.toStdString()}};
}

AppUpdateResponse AppUpdateResponse::fromJson(const OrderedJson& j)
{
    if (!j.is_object())
        throw JsonReadError(JsonReadError::Kind::Type, "", "the update answer is not an object");
    AppUpdateResponse r;
    r.status = boolean(j, "status", false);
    r.message = text(j, "message");
    r.data = AppUpdateData::fromJson(objectAt(j, "data"));
    return r;
}

OrderedJson AppUpdateResponse::toJson() const
{
    return OrderedJson{{"status", status}, {"message", message.toStdString()}, {"data", data.toJson()}};
}

QString formatUpdateFileSize(qint64 n)
{
    if (n < 1024)
        return QString::number(n) + QStringLiteral(" B");
    if (n < 1048576)
        return QString::number(double(n) / 1024.0, 'f', 2) + QStringLiteral(" KB");
    if (n >= 1073741824)
        return QString::number(double(n) / 1073741824.0, 'f', 2) + QStringLiteral(" GB");
    return QString::number(double(n) / 1048576.0, 'f', 2) + QStringLiteral(" MB");
}

bool isVersionOlder(const QString& running, const QString& minimum)
{
    try {
        const QStringList a = running.section(QLatin1Char('+'), 0, 0).split(QLatin1Char('.'));
        const QStringList b = minimum.section(QLatin1Char('+'), 0, 0).split(QLatin1Char('.'));
        const int n = int(std::max(a.size(), b.size()));
        for (int i = 0; i < n; ++i) {
            bool okA = false;
            bool okB = false;
            const qint64 x = i < a.size() ? a[i].trimmed().toLongLong(&okA) : 0;
            const qint64 y = i < b.size() ? b[i].trimmed().toLongLong(&okB) : 0;
            const qint64 va = okA ? x : 0;
            const qint64 vb = okB ? y : 0;
            if (va != vb)
                return vb > va;
        }
        return false;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error comparing versions: ") + QString::fromUtf8(e.what()));
        return false;
    }
}
