#include "services/documents/document_activity.h"

#include "db/app_database.h"
#include "service_locator.h"
#include "services/activity_logger.h"
#include "utils/logger/logger.h"

namespace document_activity {

void record(const QString& action, const QString& entityId, const QString& entityType, const nlohmann::ordered_json& newData,
            const std::optional<nlohmann::ordered_json>& oldData)
{
    try {
        getIt().get<AppDatabase>()->transaction([&] { ActivityLogger::log(action, entityId, entityType, newData, oldData); });
    } catch (const std::exception& e) {
        loggerDavuveZaz().warning(QStringLiteral("[Documents] activity log not written: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace document_activity
