/*
 * Turns the loosely typed version values of JSON records into integers and records conflicts
 * reported by the server. Outgoing records pass through versionedPayload, which raises the version
 * by one; answers are read by extractVersion, or by storeConflict when the server refuses a
 * record. Reading a record's version is lenient and yields none for unusable values, whereas a
 * conflict's versions must be numbers, null or absent.
 */
#include "sync/sync_conflict_support.h"

#include "db/conflicts_repository.h"

#include <QDateTime>
#include <QDebug>

#include <cmath>
#include <stdexcept>

namespace {

std::optional<qint64> readInteger(const SyncJson& value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // NaN and infinity have no integer value; casting them would be undefined behaviour.
        if (!std::isfinite(d))
            return std::nullopt;
        return static_cast<qint64>(std::trunc(d));
    }
    if (value.is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(value.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// Stricter than readInteger: absent or null gives 1 and 3.9 gives 3, but the text "3" throws.
qint64 versionMember(const SyncJson& data, const char* key)
{
    if (!data.contains(key) || data[key].is_null())
        return 1;
    const auto& v = data[key];
    if (!v.is_number())
        throw std::invalid_argument(std::string("Conflict ") + key + " is not a number");
    return v.is_number_float() ? static_cast<qint64>(std::trunc(v.get<double>())) : v.get<qint64>();
}

QString dataText(const SyncJson& data, const char* key)
{
    if (!data.contains(key))
        return QStringLiteral("{}");
    return QString::fromStdString(data[key].dump());
}

} // namespace

SyncJson SyncConflictSupport::versionedPayload(const QString& key, const SyncJson& record)
{
    SyncJson copy = record.is_object() ? record : SyncJson::object();
    const SyncJson current = copy.contains("version") ? copy["version"] : SyncJson();
    // With key "item", {"id":"a","version":4} becomes {"item":{"id":"a","version":5}}; a record
    // that is not an object becomes {"item":{"version":1}}.
    copy["version"] = nextVersion(current);
    SyncJson wrapped = SyncJson::object();
    wrapped[key.toStdString()] = std::move(copy);
    return wrapped;
}

qint64 SyncConflictSupport::nextVersion(const SyncJson& value)
{
    qDebug().noquote() << "Calculating next version from: " << QString::fromStdString(value.dump());
    // 4, 4.9 and " 4 " all give 5; the text "4.9" does not parse as an integer and gives 1.
    if (const auto n = readInteger(value))
        return *n + 1;
    return 1;
}

std::optional<qint64> SyncConflictSupport::extractVersion(const SyncJson& record)
{
    if (!record.is_object() || !record.contains("version"))
        return std::nullopt;
    return readInteger(record["version"]);
}

void SyncConflictSupport::storeConflict(ConflictsRepository& repository, const SyncJson& data, const QString& recordId,
                                        const QString& conflictType, const std::function<void(bool)>& markConflict)
{
    if (data.is_object() && data.contains("conflict_id") && data["conflict_id"].is_string()
        && !data["conflict_id"].get<std::string>().empty()) {
        // Both versions are read before the upsert, so a throw here leaves the conflict unstored
        // and markConflict uncalled; SyncManager::finish then keeps the queue row.
        const qint64 serverVersion = versionMember(data, "server_version");
        const qint64 clientVersion = versionMember(data, "client_version");
        auto row = ConflictsCompanion::insert(QString::fromStdString(data["conflict_id"].get<std::string>()), conflictType,
                                              recordId, serverVersion, clientVersion, dataText(data, "server_data"),
                                              dataText(data, "client_data"), QDateTime::currentDateTimeUtc());
        row.status = ConflictsRepository::kPending;
        repository.upsert(row);
    }
    if (markConflict)
        markConflict(true);
}
