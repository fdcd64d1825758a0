#pragma once

#include "repositories/template_settings_repository.h"

class AppDatabase;
struct TemplateSetting;

// The thermal-receipt settings, kept in the same `template_settings` rows as the invoice
// settings (the "th_" fields of the settings object): a save rewrites the whole row.
class ThermalPrinterSettingsRepository {
public:
    explicit ThermalPrinterSettingsRepository(AppDatabase& database);

    static OrderedJson createDefaultTemplateSettings(TemplateType type) { return TemplateSettingsRepository::createDefaultTemplateSettings(type); }
    // Kind id -> settings of the company's live rows; never throws (bad rows are logged and left out).
    std::map<QString, OrderedJson> getThermalPrinterSettings(const QString& companyId);
    // The same, with the default settings of every document kind that has no row yet.
    std::map<QString, OrderedJson> getThermalPrinterSettingsWithDefaults(const QString& companyId);
    // Creates or rewrites the company's row of the kind (not synced) and returns it. Throws (after
    // logging) for an unknown kind id and when several live rows of the kind exist; then nothing is written.
    TemplateSetting saveThermalPrinterSettings(const QString& companyId, const QString& typeId, const OrderedJson& settings);

private:
    AppDatabase& m_db;
};
