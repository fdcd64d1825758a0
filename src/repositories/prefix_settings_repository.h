#pragma once

#include "models/prefix_settings_model.h"

#include <optional>
#include <vector>

class AppDatabase;
struct PrefixSetting;

// The `prefix_settings` number series. Database errors reach the caller as db::DatabaseException.
class PrefixSettingsRepository {
public:
    explicit PrefixSettingsRepository(AppDatabase& database);

    static PrefixSettingsModel fromRow(const PrefixSetting& row);

    // A new row, not synced whatever the model says; an existing id fails.
    void insertPrefixSettings(const PrefixSettingsModel& prefix);
    // Update by id (version and conflict flag kept), else insert.
    void upsertPrefixSettings(const PrefixSettingsModel& prefix);
    std::vector<PrefixSettingsModel> getAllPrefixSettings(const QString& companyId, const QString& financialYearId);
    // Exact (case-sensitive) prefix; throws when several live rows match.
    std::optional<PrefixSettingsModel> getPrefixSettingsByTypeAndYear(const QString& companyId, const QString& financialYearId,
                                                                      const QString& prefix, ModuleType type);
    std::optional<PrefixSettingsModel> getPrefixSettingsById(const QString& id);
    void markPrefixSettingsSynced(const QString& id);

private:
    AppDatabase& m_db;
};
