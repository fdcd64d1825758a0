#pragma once

#include "models/document_kind.h"
#include "models/json_rules.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <vector>

class AppDatabase;
struct TemplateSetting;

// The settings of one document kind received from the server.
struct TemplateSettingsSyncValues {
    QString companyId;
    QString id;
    TemplateType type = codeOf<TemplateType>(0);
    OrderedJson settings; // the settings record's JSON object
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QDateTime> deletedAt;
};

// The `template_settings` rows: one live row per company and document kind, the settings held as
// the JSON text of the settings record (an object; flags written as "true"/"false" texts).
class TemplateSettingsRepository {
public:
    explicit TemplateSettingsRepository(AppDatabase& database);

    // The default settings object of a kind (bank QR switches on only for the sale bill).
    static OrderedJson createDefaultTemplateSettings(TemplateType type);

    // The company's live settings of that kind; none when missing or unreadable (logged).
    std::optional<OrderedJson> getTemplateSettings(const QString& companyId, TemplateType type);
    // Kind id -> settings of the company's live rows; unreadable rows are logged and left out.
    std::map<QString, OrderedJson> getAllTemplateSettings(const QString& companyId);
    // Creates or rewrites the company's row of the kind (not synced), soft-deleting further live
    // duplicates; returns the stored row. Throws std::invalid_argument for an unknown kind id
    // (DocumentKind::textId).
    TemplateSetting saveTemplateSettings(const QString& companyId, const QString& typeId, const OrderedJson& settings);
    // Stores the server's copy: matched by id, else by company and kind; keeps a stored
    // item-table configuration and text sizes the server's copy lacks. Stored synced.
    void upsertFromSync(const TemplateSettingsSyncValues& values);
    // Writes `details` as the company's settings of the kind, not synced: a new row when `stored`
    // is none, else over the stored row; returns the row as stored. Throws std::runtime_error
    // with `notReadBack` when a new row cannot be read back.
    TemplateSetting writeSettingsRow(const QString& companyId, TemplateType type, const QString& details,
                                     const std::optional<TemplateSetting>& stored, const QDateTime& now,
                                     const char* notReadBack);
    // Marks every row of the kind synced; -1 (nothing written) for no kind.
    int markSettingsSynced(std::optional<TemplateType> type);

private:
    AppDatabase& m_db;
};
