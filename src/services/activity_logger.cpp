#include "services/activity_logger.h"

#include "db/app_database.h"
#include "db/record_name_lookups.h"
#include "repositories/local_activity_log_repository.h"
#include "db/table_base.h"
#include "models/json_text.h"
#include "platform/device_info_service.h"
#include "session/session_manager.h"

#include <QDateTime>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

QString valueText(const nlohmann::ordered_json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

ActivityLogParts& installedLogParts()
{
    static ActivityLogParts parts;
    return parts;
}

template <typename T>
std::shared_ptr<T> logPartOf(const std::function<std::shared_ptr<T>()>& source, const char* name)
{
    if (!source)
        throw std::runtime_error(std::string("the activity logger has no ") + name);
    return source();
}

} // namespace

FkResolverService::FkResolverService(AppDatabase& database)
    : m_db(database)
{
}

QString FkResolverService::nameKey(const QString& key)
{
    if (key.endsWith(QStringLiteral("_id")))
        return key.left(key.size() - 3) + QStringLiteral("_name");
    return key + QStringLiteral("_name");
}

std::optional<QString> FkResolverService::lookup(const QString& sql, const QString& value)
{
    const auto key = std::make_pair(&sql, value);
    if (const auto known = m_found.find(key); known != m_found.end())
        return known->second;
    std::optional<QString> name = record_name_lookups::read(m_db, sql, value);
    m_found.emplace(key, name);
    return name;
}

std::vector<std::pair<std::string, std::string>> FkResolverService::addedNames(const nlohmann::ordered_json& record)
{
    std::vector<std::pair<std::string, std::string>> names;
    auto named = [&](const std::string& name) {
        return record.contains(name) || std::any_of(names.begin(), names.end(), [&](const auto& n) { return n.first == name; });
    };
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.value().is_null())
            continue;
        // Most keys name no other record: they are passed over before any text is made of them.
        const QString* target = record_name_lookups::lookupFor(it.key());
        if (!target)
            continue;
        const QString text = valueText(it.value());
        if (text.isEmpty())
            continue;
        std::string name = nameKey(QString::fromStdString(it.key())).toStdString();
        if (named(name))
            continue;
        if (const auto found = lookup(*target, text); found && !found->isEmpty())
            names.emplace_back(std::move(name), found->toStdString());
    }
    return names;
}

nlohmann::ordered_json FkResolverService::enrich(const nlohmann::ordered_json& record)
{
    nlohmann::ordered_json copy = record;
    if (!record.is_object())
        return copy;
    for (auto& [name, value] : addedNames(record))
        copy[name] = std::move(value);
    return copy;
}

std::string FkResolverService::enrichedText(const nlohmann::ordered_json& record)
{
    if (!record.is_object())
        return json_text::compact(record);
    const auto names = addedNames(record);
    // The record's text (the library's compact dump, byte for byte), the names' members written
    // before its closing brace as they would follow its own.
    std::string out = json_text::compact(record);
    if (names.empty())
        return out;
    out.pop_back();
    for (const auto& [key, value] : names) {
        if (out.size() > 1)
            out += ',';
        json_text::appendString(out, key);
        out += ':';
        json_text::appendString(out, value);
    }
    out += '}';
    return out;
}

void ActivityLogger::install(ActivityLogParts parts)
{
    installedLogParts() = std::move(parts);
}

void ActivityLogger::log(const QString& action, const std::optional<QString>& entityId, const QString& entityType,
                         const std::optional<nlohmann::ordered_json>& newData,
                         const std::optional<nlohmann::ordered_json>& oldData)
{
    log(action, entityId, entityType, newData ? &*newData : nullptr, oldData ? &*oldData : nullptr);
}

void ActivityLogger::log(const QString& action, const std::optional<QString>& entityId, const QString& entityType,
                         const nlohmann::ordered_json* newData, const nlohmann::ordered_json* oldData)
{
    const QString companyId = SessionManager::getCompanyId().value_or(QString());
    const std::optional<QString> userId = SessionManager::getUserId();
    const ActivityLogParts& parts = installedLogParts();
    const QString deviceId = logPartOf(parts.device, "device service")->getDeviceId();
    const QDateTime now = QDateTime::currentDateTimeUtc();

    const std::shared_ptr<AppDatabase> database = logPartOf(parts.database, "database");
    auto& db = *database;
    FkResolverService resolver(db);
    std::optional<QString> oldText;
    std::optional<QString> newText;
    if (oldData && !oldData->is_null())
        oldText = QString::fromStdString(resolver.enrichedText(*oldData));
    if (newData && !newData->is_null())
        newText = QString::fromStdString(resolver.enrichedText(*newData));

    LocalActivityLogsCompanion row;
    row.id = db::newUuidV4();
    row.companyId = companyId;
    row.userId = userId;
    row.entityType = entityType;
    row.entityId = entityId;
    row.action = action;
    row.oldData = oldText;
    row.newData = newText;
    row.deviceId = deviceId;
    row.performedAt = now;
    row.isSynced = false;
    row.createdAt = now;
    logPartOf(parts.logs, "log repository")->insert(row);
}

QCoro::Task<void> ActivityLogger::logSafely(QString action, std::optional<QString> entityId, QString entityType,
                                            std::optional<nlohmann::ordered_json> newData,
                                            std::optional<nlohmann::ordered_json> oldData)
{
    try {
        log(action, entityId, entityType, newData, oldData);
    } catch (...) {
        // Never reported: an activity-log row must not fail the change it describes.
    }
    co_return;
}
