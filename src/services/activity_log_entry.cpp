#include "services/activity_log_entry.h"
#include "utils/bounded_json.h"

namespace {

using Json = nlohmann::ordered_json;

const Json* member(const Json& record, const char* snake, const char* camel = nullptr)
{
    auto it = record.find(snake);
    if (it != record.end() && !it->is_null())
        return &*it;
    if (camel) {
        it = record.find(camel);
        if (it != record.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

QString textOf(const Json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

Json decodeText(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return nullptr;
    return ActivityLogEntry::decodeMap(Json(text->toStdString()));
}

} // namespace

bool ActivityLogEntry::operator==(const ActivityLogEntry& o) const
{
    return id == o.id && companyId == o.companyId && userId == o.userId && userName == o.userName
        && entityType == o.entityType && entityId == o.entityId && action == o.action && oldData == o.oldData
        && newData == o.newData && performedAt == o.performedAt && isSynced == o.isSynced && source == o.source;
}

Json ActivityLogEntry::decodeMap(const Json& value)
{
    if (value.is_object())
        return value;
    if (value.is_string()) {
        const std::string s = value.get<std::string>();
        if (s.empty())
            return nullptr;
        const auto decoded = bounded_json::parse(s.data(), s.size());
        if (decoded && decoded->is_object())
            return *decoded;
    }
    return nullptr;
}

ActivityLogEntry ActivityLogEntry::fromLocal(const LocalActivityLog& row, const std::optional<QString>& userName)
{
    ActivityLogEntry e;
    e.id = row.id;
    e.companyId = row.companyId;
    e.userId = row.userId;
    e.userName = userName;
    e.entityType = row.entityType;
    e.entityId = row.entityId;
    e.action = row.action;
    e.oldData = decodeText(row.oldData);
    e.newData = decodeText(row.newData);
    e.performedAt = row.performedAt;
    e.isSynced = row.isSynced;
    e.source = QStringLiteral("local");
    return e;
}

ActivityLogEntry ActivityLogEntry::fromApi(const Json& record)
{
    ActivityLogEntry e;
    auto text = [&](const char* snake, const char* camel) -> std::optional<QString> {
        if (const Json* v = member(record, snake, camel))
            return textOf(*v);
        return std::nullopt;
    };
    e.id = text("id", nullptr).value_or(QString());
    e.companyId = text("company_id", "companyId").value_or(QString());
    e.userId = text("user_id", "userId");
    e.userName = text("user_name", "userName");
    e.entityType = text("entity_type", "entityType").value_or(QStringLiteral("unknown"));
    e.entityId = text("entity_id", "entityId");
    e.action = text("action", nullptr).value_or(QStringLiteral("unknown"));
    if (const Json* v = member(record, "old_data", "oldData"))
        e.oldData = decodeMap(*v);
    if (const Json* v = member(record, "new_data", "newData"))
        e.newData = decodeMap(*v);
    e.performedAt = QDateTime::currentDateTimeUtc();
    if (const Json* v = member(record, "performed_at", "performedAt"); v && v->is_string()) {
        const QDateTime parsed = QDateTime::fromString(QString::fromStdString(v->get<std::string>()), Qt::ISODateWithMs);
        if (parsed.isValid())
            e.performedAt = parsed;
    }
    e.isSynced = true;
    e.source = text("log_source", "source").value_or(QStringLiteral("server"));
    return e;
}
