/*
 * Loads, edits and saves the thermal print settings of document templates, held as one JSON record
 * per template id. Edits change only the published Loaded state; m_lastSavedSettings keeps the
 * records as last loaded or saved and serves as the baseline for the unsaved-changes flag. Saving
 * merges the thermal fields into the stored row, stages the sync record in the same transaction
 * and sends it afterwards. Editing, selecting and saving need a Loaded state, so a load has to
 * come first.
 */
#include "cubit/printer_settings/thermal_printer_settings_cubit.h"

#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "repositories/template_settings_repository.h"
#include "repositories/thermal_printer_settings_repository.h"
#include "db/tables/template_settings_table.h"
#include "session/session_manager.h"
#include "sync/sync_outbox.h"
#include "platform/logger/logger.h"

#include <exception>

namespace {

// An invalid time gives a null QString, which becomes empty text in the payload; JSON null for a
// missing update or deletion time is chosen by the caller.
QString isoOrNull(const QDateTime& t)
{
    return t.toString(Qt::ISODateWithMs);
}

// The server form of one settings record: every member as a key and a text value.
OrderedJson settingsPayload(const OrderedJson& record, const TemplateSetting& row, const QString& templateId,
                            const QString& companyId)
{
    OrderedJson list = OrderedJson::array();
    for (auto it = record.begin(); it != record.end(); ++it) {
        OrderedJson value;
        // Text and null pass unchanged, true becomes "true", and an object or array becomes its
        // JSON text, so {"a":1} is sent as a string. Numbers reach the last branch and stay JSON
        // numbers.
        if (it->is_string() || it->is_null())
            value = *it;
        else if (it->is_boolean())
            value = it->get<bool>() ? "true" : "false";
        else if (it->is_object() || it->is_array())
            value = it->dump();
        else
            value = *it;
        // The nested braces build an object, not an array, because both inner pairs start with a
        // string.
        list.push_back(OrderedJson{{"key", it.key()}, {"value", value}});
    }
    OrderedJson body = OrderedJson::object();
    body["settings"] = list;
    // A template id that names no document kind is still sent, with a null type.
    if (const auto kind = DocumentKind::fromTextId(templateId))
        body["type"] = code(kind->templateType());
    else
        body["type"] = nullptr;
    body["company_id"] = companyId.toStdString();
    body["id"] = row.id.toStdString();
    body["created_at"] = isoOrNull(row.createdAt).toStdString();
    body["updated_at"] = row.updatedAt ? OrderedJson(isoOrNull(*row.updatedAt).toStdString()) : OrderedJson(nullptr);
    body["deleted_at"] = row.deletedAt ? OrderedJson(isoOrNull(*row.deletedAt).toStdString()) : OrderedJson(nullptr);
    return body;
}

} // namespace

ThermalPrinterSettingsCubit::ThermalPrinterSettingsCubit(std::shared_ptr<ThermalPrinterSettingsRepository> repository,
                                                         std::shared_ptr<AppDatabase> database, QObject* parent)
    : Cubit(ThermalPrinterSettingsInitial{}, parent)
    , m_repository(std::move(repository))
    , m_database(std::move(database))
{
}

// The order matters: areSettingsEqual treats the first seven entries as flags by index, and the
// two texts follow. A new flag has to go before the texts, with that count raised. The save also
// uses this list to decide which fields it may overwrite.
const std::vector<const char*>& ThermalPrinterSettingsCubit::thermalKeys()
{
    static const std::vector<const char*> keys = {
        "th_show_company_logo", "th_show_company_address", "th_show_contact_info", "th_show_terms_conditions",
        "th_show_signature_section", "th_show_bank_qr_code", "th_show_previous_balance", "th_terms_and_conditions",
        "th_thank_you_message"};
    return keys;
}

// Maps the page's names of the seven flags to stored keys. The two texts are not in the table
// because they have their own edit methods.
std::optional<const char*> ThermalPrinterSettingsCubit::thermalKeyFor(const QString& key)
{
    static const std::pair<const char*, const char*> table[] = {
        {"showCompanyLogo", "th_show_company_logo"},       {"showCompanyAddress", "th_show_company_address"},
        {"showContactInfo", "th_show_contact_info"},       {"showTermsConditions", "th_show_terms_conditions"},
        {"showSignatureSection", "th_show_signature_section"}, {"showBankQRCode", "th_show_bank_qr_code"},
        {"showPreviousBalance", "th_show_previous_balance"}};
    for (const auto& [name, stored] : table) {
        if (key == QLatin1String(name))
            return stored;
    }
    return std::nullopt;
}

// Accepts a JSON boolean as well as the text "true", since edits write text while a record may
// hold either. A missing key or any other value reads as false.
bool ThermalPrinterSettingsCubit::flag(const OrderedJson& record, const char* key)
{
    if (!record.is_object() || !record.contains(key))
        return false;
    const OrderedJson& v = record.at(key);
    return v.is_boolean() ? v.get<bool>() : (v.is_string() && v.get<std::string>() == "true");
}

// A missing or non-text value gives a null QString, which compares equal to an empty one, so
// adding an empty text to a record is no change.
QString ThermalPrinterSettingsCubit::text(const OrderedJson& record, const char* key)
{
    if (!record.is_object() || !record.contains(key) || !record.at(key).is_string())
        return QString();
    return QString::fromStdString(record.at(key).get<std::string>());
}

// Compares meaning rather than raw JSON: true equals "true", and a missing flag equals "false".
// Differences in keys outside thermalKeys() are ignored.
bool ThermalPrinterSettingsCubit::areSettingsEqual(const OrderedJson& a, const OrderedJson& b)
{
    const auto& keys = thermalKeys();
    for (std::size_t i = 0; i < 7; ++i) {
        if (flag(a, keys[i]) != flag(b, keys[i]))
            return false;
    }
    return text(a, "th_terms_and_conditions") == text(b, "th_terms_and_conditions")
        && text(a, "th_thank_you_message") == text(b, "th_thank_you_message");
}

// A template without a baseline counts as changed. The comparison is made afresh against the
// baseline, so switching a flag on and off again clears the unsaved mark.
bool ThermalPrinterSettingsCubit::hasUnsavedChanges(const std::map<QString, OrderedJson>& settings) const
{
    for (const auto& [id, record] : settings) {
        auto it = m_lastSavedSettings.find(id);
        if (it == m_lastSavedSettings.end() || !areSettingsEqual(record, it->second))
            return true;
    }
    return false;
}

QCoro::Task<void> ThermalPrinterSettingsCubit::loadThermalPrinterSettings()
{
    emitState(ThermalPrinterSettingsLoading{});
    try {
        const std::optional<QString> companyId = SessionManager::getCompanyId();
        if (!companyId) {
            loggerDavuveZaz().error(QStringLiteral("Company ID is null | loadThermalPrinterSettings"));
            co_return;
        }
        std::map<QString, OrderedJson> settings = m_repository->getThermalPrinterSettingsWithDefaults(*companyId);
        // The baseline is copied before the map is moved into the state, so a freshly loaded page
        // starts with no unsaved changes.
        m_lastSavedSettings = settings;
        emitState(ThermalPrinterSettingsLoaded{std::move(settings), std::nullopt, false});
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to load thermal printer settings: ") + QString::fromUtf8(e.what()));
        emitState(ThermalPrinterSettingsError{QStringLiteral("Failed to load thermal printer settings: ") + QString::fromUtf8(e.what())});
    }
    co_return;
}

// Common path of the three edit methods. It emits a changed copy of the Loaded state and writes
// nothing to the database. logText must keep one %1, which receives the new unsaved-changes
// result.
void ThermalPrinterSettingsCubit::edit(const QString& templateId, const char* key, const OrderedJson& value,
                                       const QString& logText)
{
    if (isClosed())
        return;
    const auto* loaded = std::get_if<ThermalPrinterSettingsLoaded>(&state());
    if (!loaded)
        return;
    auto it = loaded->templateSettings.find(templateId);
    // Without this check, operator[] below would create a record for an unknown template.
    if (it == loaded->templateSettings.end())
        return;
    // Work on a copy, because loaded points into the current state and the baseline comparison
    // needs the edited map before it is published.
    ThermalPrinterSettingsLoaded next = *loaded;
    next.templateSettings[templateId][key] = value;
    next.hasUnsavedChanges = hasUnsavedChanges(next.templateSettings);
    loggerDavuveZaz().debug(logText.arg(next.hasUnsavedChanges ? QStringLiteral("true") : QStringLiteral("false")));
    emitState(std::move(next));
}

void ThermalPrinterSettingsCubit::updateTemplateSettingValue(const QString& templateId, const QString& key, bool value)
{
    // Checked ahead of the key lookup, so an unknown key is logged only while settings are loaded.
    if (isClosed() || !std::holds_alternative<ThermalPrinterSettingsLoaded>(state()))
        return;
    const std::optional<const char*> stored = thermalKeyFor(key);
    if (!stored) {
        loggerDavuveZaz().warning(QStringLiteral("Unknown thermal setting key: ") + key);
        return;
    }
    // The value goes in as the text "true" or "false", not as a JSON boolean. The three-argument
    // arg fills %1 to %3 in one pass; the remaining %4 is renamed to %1, the placeholder that edit
    // fills.
    edit(templateId, *stored, value ? "true" : "false",
         QStringLiteral("Updated thermal %1 for %2 to %3. Has unsaved changes: %4")
             .arg(key, templateId, value ? QStringLiteral("true") : QStringLiteral("false"))
             .replace(QStringLiteral("%4"), QStringLiteral("%1")));
}

// The text is stored as typed, so a difference in blanks alone counts as an unsaved change.
void ThermalPrinterSettingsCubit::checkForThermalChanges(const QString& templateId, const QString& textValue)
{
    edit(templateId, "th_terms_and_conditions", textValue.toStdString(),
         QStringLiteral("Template ") + templateId + QStringLiteral(" thermal change state updated: %1"));
}

void ThermalPrinterSettingsCubit::checkForThermalThankYouChanges(const QString& templateId, const QString& textValue)
{
    edit(templateId, "th_thank_you_message", textValue.toStdString(),
         QStringLiteral("Template ") + templateId + QStringLiteral(" thermal thank you change state updated: %1"));
}

// Changes only the selection; the edited records and the unsaved-changes flag are carried over.
// The id is not checked against the loaded templates.
void ThermalPrinterSettingsCubit::selectThermalTemplate(const QString& templateId)
{
    const auto* loaded = std::get_if<ThermalPrinterSettingsLoaded>(&state());
    if (!loaded)
        return;
    ThermalPrinterSettingsLoaded next = *loaded;
    next.selectedTemplateId = templateId;
    emitState(std::move(next));
}

// True means the settings were stored locally; the outcome of the send does not affect it. False
// is returned when nothing is loaded, the template is unknown, the company is missing or the save
// failed.
QCoro::Task<bool> ThermalPrinterSettingsCubit::saveThermalPrinterSettings(const QString& templateId)
{
    const auto* loaded = std::get_if<ThermalPrinterSettingsLoaded>(&state());
    if (!loaded)
        co_return false;
    auto found = loaded->templateSettings.find(templateId);
    if (found == loaded->templateSettings.end())
        co_return false;
    // Both copies must be taken before the Updating state is emitted, since loaded and found point
    // into the state it replaces.
    const ThermalPrinterSettingsLoaded before = *loaded;
    const OrderedJson edited = found->second;
    emitState(ThermalPrinterSettingsUpdating{edited});

    std::vector<StagedRecord> staged;
    OrderedJson stored;
    try {
        const std::optional<QString> companyId = SessionManager::getCompanyId();
        if (!companyId) {
            loggerDavuveZaz().error(QStringLiteral("Company ID is null | saveThermalPrinterSettings"));
            co_return false;
        }
        const auto kind = DocumentKind::fromTextId(templateId);
        const std::shared_ptr<AppDatabase> db = m_database;
        db->transaction([&] {
            // The row as stored now: the invoice settings may have been saved since this holder
            // loaded, so only the thermal fields are taken from the edited record.
            TemplateSettingsRepository templates(*db);
            std::optional<OrderedJson> current;
            if (kind)
                current = templates.getTemplateSettings(*companyId, kind->templateType());
            // With no stored row, or an id that names no document kind, the whole edited record
            // becomes the one to save.
            stored = current ? *current : edited;
            for (const char* key : thermalKeys()) {
                // A thermal key absent from the edited record keeps its stored value. If the row
                // has the logo flag "false" and the edit says "true", "true" is saved, while a
                // non-thermal field keeps the row's value even if the edited copy differs.
                if (edited.contains(key))
                    stored[key] = edited.at(key);
            }
            // The returned row supplies the id and the times for the payload, so the save has to
            // come before settingsPayload.
            const TemplateSetting row = m_repository->saveThermalPrinterSettings(*companyId, templateId, stored);
            loggerDavuveZaz().debug(QStringLiteral("updatedModel: ") + QString::fromStdString(stored.dump()));
            const OrderedJson body = settingsPayload(stored, row, templateId, *companyId);
            loggerDavuveZaz().info(QStringLiteral("[Settings] Syncing thermal settings of ") + templateId);
            loggerDavuveZaz().debug(QStringLiteral("[Settings] Payload: ") + QString::fromStdString(body.dump()));
            const auto synced = [](std::optional<qint64>) { loggerDavuveZaz().info(QStringLiteral("[Settings] Thermal settings synced")); };
            // Staged inside the transaction, so an exception here also abandons the settings
            // write.
            staged.push_back(holder_support::stageRecord(body, QStringLiteral("/settings/sync"), QStringLiteral("settings"), row.id, synced));
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Failed to save thermal printer settings: ") + QString::fromUtf8(e.what()));
        // The error state replaces the loaded records, so further edits are ignored until the
        // settings are loaded again. The baseline is left untouched.
        emitState(ThermalPrinterSettingsError{QStringLiteral("Failed to save thermal printer settings: ") + QString::fromUtf8(e.what())});
        co_return false;
    }
    // Moved forward only after the transaction has succeeded, and to the merged record, so later
    // edits are compared with what was really stored.
    m_lastSavedSettings[templateId] = stored;
    ThermalPrinterSettingsLoaded next = before;
    next.templateSettings[templateId] = stored;
    next.hasUnsavedChanges = false;
    emitState(std::move(next));
    // The page gets its Loaded state back before the send starts, so it does not wait for the
    // network.
    co_await SyncOutbox::sendAll(std::move(staged));
    co_return true;
}
