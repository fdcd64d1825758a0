#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

class AppDatabase;

namespace document_activity {

// Writes the activity-log row of a document change inside the change's transaction on `database`
// (as a savepoint of its own): a failing row is logged and left out, the change itself goes on.
void record(AppDatabase& database, const QString& action, const QString& entityId, const QString& entityType,
            const nlohmann::ordered_json& newData,
            const std::optional<nlohmann::ordered_json>& oldData = std::nullopt);

} // namespace document_activity
