#include "services/documents/document_activity.h"

#include "db/app_database.h"
#include "services/activity_logger.h"
#include "platform/logger/logger.h"

namespace document_activity {

void record(AppDatabase& database, const QString& action, const QString& entityId, const QString& entityType, const nlohmann::ordered_json& newData,
            const std::optional<nlohmann::ordered_json>& oldData)
{
    try {
        // Inside the document's transaction the log is one row's insert, which either goes in
        // whole or not at all: no savepoint of its own (a savepoint copies every page it changes).
        // The records are read where they stand, not copied.
        const nlohmann::ordered_json* oldRecord = oldData ? &*oldData : nullptr;
        const std::optional<QString> id = entityId;
        if (database.inTransaction())
            ActivityLogger::log(action, id, entityType, &newData, oldRecord);
        else
            database.transaction([&] { ActivityLogger::log(action, id, entityType, &newData, oldRecord); });
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[Documents] activity log not written: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace document_activity
