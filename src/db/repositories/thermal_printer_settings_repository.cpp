#include "db/repositories/thermal_printer_settings_repository.h"

#include "db/app_database.h"
#include "db/tables/template_settings_table.h"
#include "utils/logger/logger.h"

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
    for (const TemplateDocumentType& kind : TemplateDocumentType::all()) {
        if (!settings.count(kind.id))
            settings[kind.id] = TemplateSettingsRepository::createDefaultTemplateSettings(kind.code);
    }
    return settings;
}

TemplateSetting ThermalPrinterSettingsRepository::saveThermalPrinterSettings(const QString& companyId, const QString& typeId,
                                                                             const OrderedJson& settings)
{
    try {
        const auto kind = TemplateDocumentType::fromId(typeId);
        if (!kind)
            throw std::invalid_argument("Unknown template type: " + typeId.toStdString());
        const QString json = QString::fromStdString(settings.dump());
        auto& t = m_db.templateSettings();
        const auto row = m_db.select(t)
                             .where(t.companyId().equals(companyId) && t.type().equals(qint64(kind->code)) && t.deletedAt().isNull())
                             .getSingleOrNull();
        const QDateTime now = db::localNow();
        if (!row) {
            auto c = TemplateSettingsCompanion::insert(companyId, kind->code, json);
            const QString id = db::newUuidV4();
            c.id = id;
            c.isSynced = false;
            c.createdAt = now;
            c.updatedAt = std::optional<QDateTime>(now);
            m_db.insert(t, c);
            const auto stored = m_db.select(t).where(t.id().equals(id)).getSingleOrNull();
            if (!stored)
                throw std::runtime_error("Failed to retrieve inserted thermal printer settings");
            return *stored;
        }
        TemplateSettingsCompanion c;
        c.details = json;
        c.isSynced = false;
        c.updatedAt = std::optional<QDateTime>(now);
        m_db.update(t, c, t.id().equals(row->id));
        if (auto stored = m_db.select(t).where(t.id().equals(row->id)).getSingleOrNull())
            return *stored;
        TemplateSetting fallback = *row;
        fallback.details = json;
        fallback.updatedAt = now;
        return fallback;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error saving thermal printer settings: ") + QString::fromUtf8(e.what()));
        throw;
    }
}
