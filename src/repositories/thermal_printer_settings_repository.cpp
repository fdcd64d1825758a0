/*
 * Reads and saves a company's receipt settings through TemplateSettingsRepository objects created
 * for the call over the same database. Reading takes the map from getAllTemplateSettings and can
 * complete it with defaults. Saving resolves the kind id first, then finds the live row and hands
 * it to writeSettingsRow.
 */
#include "repositories/thermal_printer_settings_repository.h"

#include "db/app_database.h"
#include "db/tables/template_settings_table.h"
#include "platform/logger/logger.h"

#include <exception>
#include <stdexcept>

ThermalPrinterSettingsRepository::ThermalPrinterSettingsRepository(AppDatabase& database)
    : m_db(database)
{
}

std::map<QString, OrderedJson> ThermalPrinterSettingsRepository::getThermalPrinterSettings(const QString& companyId)
{
    return TemplateSettingsRepository(m_db).getAllTemplateSettings(companyId);
}

std::map<QString, OrderedJson> ThermalPrinterSettingsRepository::getThermalPrinterSettingsWithDefaults(const QString& companyId)
{
    std::map<QString, OrderedJson> settings = getThermalPrinterSettings(companyId);
    for (const DocumentKind kind : DocumentKind::all()) {
        // Defaults go into the returned map and not into the database. A kind that has settings
        // keeps them as they are: no field missing inside them is filled in here.
        if (!settings.count(kind.textId()))
            settings[kind.textId()] = TemplateSettingsRepository::createDefaultTemplateSettings(kind.templateType());
    }
    return settings;
}

TemplateSetting ThermalPrinterSettingsRepository::saveThermalPrinterSettings(const QString& companyId, const QString& typeId,
                                                                             const OrderedJson& settings)
{
    try {
        const auto kind = DocumentKind::fromTextId(typeId);
        if (!kind)
            throw std::invalid_argument("Unknown template type: " + typeId.toStdString());
        const QString json = QString::fromStdString(settings.dump());
        auto& t = m_db.templateSettings();
        // Deleted rows are left out, so a kind whose row was deleted is passed on as having none.
        const auto row = m_db.select(t)
                             .where(t.companyId().equals(companyId) && t.type().equals(code(kind->templateType())) && t.deletedAt().isNull())
                             .getSingleOrNull();
        const QDateTime now = db::localNow();
        return TemplateSettingsRepository(m_db).writeSettingsRow(companyId, kind->templateType(), json, row, now,
                                                                 "Failed to retrieve inserted thermal printer settings");
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error saving thermal printer settings: ") + QString::fromUtf8(e.what()));
        throw;
    }
}
