#pragma once

#include "cubit/cubit.h"
#include "models/json_rules.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <variant>

class ThermalPrinterSettingsRepository;
class AppDatabase;

struct ThermalPrinterSettingsInitial {
    bool operator==(const ThermalPrinterSettingsInitial&) const = default;
};
struct ThermalPrinterSettingsLoading {
    bool operator==(const ThermalPrinterSettingsLoading&) const = default;
};
// The settings object of every document kind (the stored JSON object of `template_settings`).
struct ThermalPrinterSettingsLoaded {
    std::map<QString, OrderedJson> templateSettings;
    std::optional<QString> selectedTemplateId;
    bool hasUnsavedChanges = false;
    bool operator==(const ThermalPrinterSettingsLoaded&) const = default;
};
struct ThermalPrinterSettingsUpdating {
    OrderedJson settings;
    bool operator==(const ThermalPrinterSettingsUpdating&) const = default;
};
struct ThermalPrinterSettingsError {
    QString message;
    bool operator==(const ThermalPrinterSettingsError&) const = default;
};
using ThermalPrinterSettingsState = std::variant<ThermalPrinterSettingsInitial, ThermalPrinterSettingsLoading,
                                                 ThermalPrinterSettingsLoaded, ThermalPrinterSettingsUpdating,
                                                 ThermalPrinterSettingsError>;

// The thermal-receipt settings of the seven document kinds: seven switches, the receipt's terms
// and its thank-you message per kind. Edits stay in memory until a kind is saved; only these
// fields are edited and compared. A save writes only these fields into the stored row (the
// invoice fields stored there by the invoice settings stay as they are) and queues the row for
// the server in the same transaction. Every instance is owned by whoever asked for it.
class ThermalPrinterSettingsCubit : public Cubit<ThermalPrinterSettingsState> {
    Q_OBJECT
public:
    // `database` is where a save's row and its sync-queue row are written in one transaction.
    ThermalPrinterSettingsCubit(std::shared_ptr<ThermalPrinterSettingsRepository> repository, std::shared_ptr<AppDatabase> database,
                                QObject* parent = nullptr);

    // The JSON keys of the thermal fields this holder edits.
    static const std::vector<const char*>& thermalKeys();
    // The stored key of a thermal switch named by its invoice setting ("showCompanyLogo" ->
    // "th_show_company_logo"); none for any other key.
    static std::optional<const char*> thermalKeyFor(const QString& settingKey);
    // A stored switch value: booleans or the texts "true"/"false".
    static bool flag(const OrderedJson& record, const char* key);
    static QString text(const OrderedJson& record, const char* key);

    QCoro::Task<void> loadThermalPrinterSettings();
    void updateTemplateSettingValue(const QString& templateId, const QString& key, bool value);
    void checkForThermalChanges(const QString& templateId, const QString& text);
    void checkForThermalThankYouChanges(const QString& templateId, const QString& text);
    void selectThermalTemplate(const QString& templateId);
    // True when the kind was stored.
    QCoro::Task<bool> saveThermalPrinterSettings(const QString& templateId);

private:
    void edit(const QString& templateId, const char* key, const OrderedJson& value, const QString& logText);
    bool hasUnsavedChanges(const std::map<QString, OrderedJson>& settings) const;
    static bool areSettingsEqual(const OrderedJson& a, const OrderedJson& b);

    std::shared_ptr<ThermalPrinterSettingsRepository> m_repository;
    const std::shared_ptr<AppDatabase> m_database;
    std::map<QString, OrderedJson> m_lastSavedSettings;
};
