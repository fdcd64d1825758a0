#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AppDatabase;
class DeviceInfoService;
class LocalActivityLogRepository;

// Adds readable names beside the foreign keys of a record ("customer_id" gains "customer_name"),
// read from the local tables (soft-deleted rows included).
class FkResolverService {
public:
    explicit FkResolverService(AppDatabase& database);
    // A copy of `record` with the names added; names already present are kept. A name is read
    // once in the resolver's life (one resolver per log row). Database errors reach the caller.
    nlohmann::ordered_json enrich(const nlohmann::ordered_json& record);
    // enrich(record).dump(), without the copy: the record's text with the names' members written
    // after its own, where enrich adds them. The same names are read in the same order.
    std::string enrichedText(const nlohmann::ordered_json& record);
    // "customer_id" -> "customer_name"; "created_by" -> "created_by_name".
    static QString nameKey(const QString& key);

private:
    // The names `record` gains (key and name, in the order enrich adds them): one for each key
    // naming another record whose name is found and not already a member.
    std::vector<std::pair<std::string, std::string>> addedNames(const nlohmann::ordered_json& record);
    // The name `sql` (a look-up of one table by its key) reads for `value`; each pair is read
    // once in the resolver's life (a log's old and new record name the same parties and users).
    std::optional<QString> lookup(const QString& sql, const QString& value);
    AppDatabase& m_db;
    std::map<std::pair<const QString*, QString>, std::optional<QString>> m_found;
};

// What the activity logger writes through: the database its names are read from, the log's
// repository and the device service that names this device. The logger is called from every
// layer without an object in hand, so the composition root hands it these parts once, when it
// registers the sync services (ActivityLogger::install); that is the one place they are filled.
// Each part is asked for when a row is written: a database registered after the installation is
// the one used.
struct ActivityLogParts {
    std::function<std::shared_ptr<AppDatabase>()> database;
    std::function<std::shared_ptr<LocalActivityLogRepository>()> logs;
    std::function<std::shared_ptr<DeviceInfoService>()> device;
};

// Writes one activity-log row per change a user makes (who, what, which record, on which device,
// before and after).
class ActivityLogger {
public:
    // Hands the logger its parts (composition, at start-up); a later call replaces them.
    static void install(ActivityLogParts parts);
    // Writes the row; any failure (session, device id, lookups, insert, parts not installed) is
    // swallowed: the change itself is never affected.
    static QCoro::Task<void> logSafely(QString action, std::optional<QString> entityId, QString entityType,
                                       std::optional<nlohmann::ordered_json> newData,
                                       std::optional<nlohmann::ordered_json> oldData = std::nullopt);
    // The same, failures reaching the caller (std::runtime_error when no parts were installed).
    static void log(const QString& action, const std::optional<QString>& entityId, const QString& entityType,
                    const std::optional<nlohmann::ordered_json>& newData,
                    const std::optional<nlohmann::ordered_json>& oldData);
    // The same for records held by the caller (null: none), which are read where they stand.
    static void log(const QString& action, const std::optional<QString>& entityId, const QString& entityType,
                    const nlohmann::ordered_json* newData, const nlohmann::ordered_json* oldData);
};
