#include "services/activity_logger.h"

#include "db/app_database.h"
#include "db/repositories/local_activity_log_repository.h"
#include "db/table_base.h"
#include "service_locator.h"
#include "platform/device_info_service.h"
#include "sync/session_manager.h"

#include <QDateTime>

#include <exception>

namespace {

struct FkTarget {
    const char* table;
    const char* keyColumn;
    const char* nameColumn;
};

// Foreign key -> where its name is found. Table and column names are program constants.
std::optional<FkTarget> targetFor(const QString& key)
{
    static const QHash<QString, FkTarget> targets = {
        {QStringLiteral("category_id"), {"categories", "id", "name"}},
        {QStringLiteral("item_id"), {"items", "id", "name"}},
        {QStringLiteral("unit_id"), {"units", "id", "name"}},
        {QStringLiteral("warehouse_id"), {"warehouses", "id", "name"}},
        {QStringLiteral("from_warehouse_id"), {"warehouses", "id", "name"}},
        {QStringLiteral("to_warehouse_id"), {"warehouses", "id", "name"}},
        {QStringLiteral("party_id"), {"parties", "id", "name"}},
        {QStringLiteral("customer_id"), {"parties", "id", "name"}},
        {QStringLiteral("vendor_id"), {"parties", "id", "name"}},
        {QStringLiteral("user_id"), {"users", "id", "name"}},
        {QStringLiteral("created_by"), {"users", "id", "name"}},
        {QStringLiteral("role_id"), {"roles", "role_id", "name"}},
        {QStringLiteral("account_id"), {"accounts", "id", "name"}},
        {QStringLiteral("party_group_id"), {"party_groups", "id", "name"}},
        {QStringLiteral("sale_id"), {"sales", "id", "order_no"}},
        {QStringLiteral("purchase_id"), {"purchases", "id", "order_no"}},
        {QStringLiteral("financial_year_id"), {"financial_years", "id", "year"}},
        {QStringLiteral("prefix_id"), {"prefix_settings", "id", "prefix"}},
        {QStringLiteral("transaction_type_id"), {"transaction_types", "id", "name"}},
    };
    auto it = targets.find(key);
    if (it == targets.end())
        return std::nullopt;
    return *it;
}

QString valueText(const nlohmann::ordered_json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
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

std::optional<QString> FkResolverService::lookup(const QString& key, const QString& value)
{
    const auto target = targetFor(key);
    if (!target)
        return std::nullopt;
    const QString sql = QStringLiteral("SELECT \"%1\" AS name FROM \"%2\" WHERE \"%3\" = ? LIMIT 1")
                            .arg(QLatin1String(target->nameColumn), QLatin1String(target->table), QLatin1String(target->keyColumn));
    const auto rows = m_db.customSelect(sql, {value});
    if (rows.empty() || rows.front().isNull(QStringLiteral("name")))
        return std::nullopt;
    return rows.front().readText(QStringLiteral("name"));
}

nlohmann::ordered_json FkResolverService::enrich(const nlohmann::ordered_json& record)
{
    nlohmann::ordered_json copy = record;
    if (!record.is_object())
        return copy;
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.value().is_null())
            continue;
        const QString text = valueText(it.value());
        if (text.isEmpty())
            continue;
        const QString key = QString::fromStdString(it.key());
        const std::string name = nameKey(key).toStdString();
        if (copy.contains(name))
            continue;
        if (const auto found = lookup(key, text); found && !found->isEmpty())
            copy[name] = found->toStdString();
    }
    return copy;
}

void ActivityLogger::log(const QString& action, const std::optional<QString>& entityId, const QString& entityType,
                         const std::optional<nlohmann::ordered_json>& newData,
                         const std::optional<nlohmann::ordered_json>& oldData)
{
    const QString companyId = SessionManager::getCompanyId().value_or(QString());
    const std::optional<QString> userId = SessionManager::getUserId();
    const QString deviceId = getIt().get<DeviceInfoService>()->getDeviceId();
    const QDateTime now = QDateTime::currentDateTimeUtc();

    auto& db = *getIt().get<AppDatabase>();
    FkResolverService resolver(db);
    std::optional<QString> oldText;
    std::optional<QString> newText;
    if (oldData && !oldData->is_null())
        oldText = QString::fromStdString(resolver.enrich(*oldData).dump());
    if (newData && !newData->is_null())
        newText = QString::fromStdString(resolver.enrich(*newData).dump());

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
    getIt().get<LocalActivityLogRepository>()->insert(row);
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
