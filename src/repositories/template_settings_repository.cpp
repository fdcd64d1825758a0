/*
 * Stores print template settings as JSON text, one row for a company and document kind. Local
 * edits go through saveTemplateSettings, which clears duplicates and leaves the row itself to
 * writeSettingsRow; copies from the server go through upsertFromSync, which merges a few stored
 * keys first. Both reads log errors and return what they can, while the save and the sync log and
 * rethrow, so a caller learns that nothing can be relied on as stored.
 */
#include "repositories/template_settings_repository.h"

#include "utils/bounded_json.h"
#include "db/app_database.h"
#include "repositories/record_rows.h"
#include "db/tables/template_settings_table.h"
#include "platform/logger/logger.h"

#include <exception>
#include <stdexcept>

namespace {

// Turns both unparsable text and JSON of another type into an exception, which the reads catch and
// log.
OrderedJson parseObject(const QString& text)
{
    std::optional<OrderedJson> j = bounded_json::parse(text);
    if (!j || !j->is_object())
        throw std::runtime_error("template settings details are not a JSON object");
    // The move is needed because *j is an lvalue; without it the whole object would be copied.
    return std::move(*j);
}

QString textOf(const OrderedJson& j)
{
    return QString::fromStdString(j.dump());
}

// The parts of a printed document that the full-page template (`prefix` "") and the thermal one
// ("th_") both show by default; the bank QR code by `bankQr`.
void putShownParts(OrderedJson& j, const std::string& prefix, const std::string& bankQr)
{
    // With the prefix th_ the first key becomes th_show_company_logo; with an empty prefix it
    // stays show_company_logo.
    for (const char* part : {"show_company_logo", "show_company_address", "show_contact_info", "show_terms_conditions",
                             "show_signature_section"})
        j[prefix + part] = "true";
    j[prefix + "show_bank_qr_code"] = bankQr;
}

} // namespace

TemplateSettingsRepository::TemplateSettingsRepository(AppDatabase& database)
    : m_db(database)
{
}

OrderedJson TemplateSettingsRepository::createDefaultTemplateSettings(TemplateType type)
{
    const std::string bankQr = type == TemplateType::saleBill ? "true" : "false";
    OrderedJson j = OrderedJson::object();
    putShownParts(j, "", bankQr);
    j["terms_and_conditions"] = "";
    j["show_reference_notes"] = "true";
    j["reference_notes"] = "";
    j["show_advance_payment_note"] = "true";
    j["advance_payment_note"] = "";
    j["show_business_name"] = "true";
    j["show_email_address"] = "true";
    j["show_previous_balance"] = "true";
    j["show_special_cash_discount"] = "false";
    j["special_cash_discount_type"] = "fixed";
    j["special_cash_discount_value"] = "0";
    j["th_thank_you_message"] = "";
    // OrderedJson keeps keys in the order they are added, so the place of this call sets where the
    // thermal keys stand in the stored text.
    putShownParts(j, "th_", bankQr);
    j["th_show_previous_balance"] = "true";
    j["th_terms_and_conditions"] = "";
    j["invoice_text_size"] = "8";
    j["company_name_size"] = "14";
    j["milk_collection_items"] = OrderedJson::array();
    return j;
}

std::optional<OrderedJson> TemplateSettingsRepository::getTemplateSettings(const QString& companyId, TemplateType type)
{
    try {
        auto& t = m_db.templateSettings();
        const auto rows = m_db.select(t)
                              .where(t.companyId().equals(companyId) && t.type().equals(code(type)) && t.deletedAt().isNull())
                              .get();
        if (rows.empty())
            return std::nullopt;
        return parseObject(rows.front().details);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error getting template settings: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

// Errors are caught at two levels. A bad row is logged and skipped while the others are kept; a
// failed query gives an empty map.
std::map<QString, OrderedJson> TemplateSettingsRepository::getAllTemplateSettings(const QString& companyId)
{
    std::map<QString, OrderedJson> out;
    try {
        auto& t = m_db.templateSettings();
        for (const auto& r : m_db.select(t).where(t.companyId().equals(companyId) && t.deletedAt().isNull()).get()) {
            try {
                const OrderedJson settings = parseObject(r.details);
                // A type with no document kind is left out without a log entry. If a kind has two
                // live rows, the later one read replaces the earlier.
                if (const auto kind = DocumentKind::fromTemplateType(codeOf<TemplateType>(r.type)))
                    out[kind->textId()] = settings;
            } catch (const std::exception& e) {
                loggerDavuveZaz().error(QStringLiteral("Error parsing template settings for type %1: ").arg(r.type)
                                        + QString::fromUtf8(e.what()));
            }
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error getting all template settings: ") + QString::fromUtf8(e.what()));
        return {};
    }
    return out;
}

TemplateSetting TemplateSettingsRepository::saveTemplateSettings(const QString& companyId, const QString& typeId,
                                                                 const OrderedJson& settings)
{
    try {
        const auto kind = DocumentKind::fromTextId(typeId);
        if (!kind)
            throw std::invalid_argument("Unknown template type: " + typeId.toStdString());
        // The text is made before any row is touched, so settings that fail to serialize leave the
        // table as it was.
        const QString json = textOf(settings);
        auto& t = m_db.templateSettings();
        const auto rows = m_db.select(t)
                              .where(t.companyId().equals(companyId) && t.type().equals(code(kind->templateType())) && t.deletedAt().isNull())
                              .get();
        const QDateTime now = db::localNow();
        // The first row is kept and will be rewritten below. Of three live rows, those at 1 and 2
        // are marked deleted; with none or one the loop does not run.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            TemplateSettingsCompanion del;
            del.updatedAt = std::optional<QDateTime>(now);
            del.deletedAt = std::optional<QDateTime>(now);
            m_db.update(t, del, t.id().equals(rows[i].id));
        }
        return writeSettingsRow(companyId, kind->templateType(), json,
                                rows.empty() ? std::nullopt : std::optional<TemplateSetting>(rows.front()), now,
                                "Failed to retrieve inserted template settings");
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error saving template settings: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

// The caller chooses between insert and update through `stored`, and passes in `now` so that
// related writes can share one time.
TemplateSetting TemplateSettingsRepository::writeSettingsRow(const QString& companyId, TemplateType type, const QString& details,
                                                             const std::optional<TemplateSetting>& stored,
                                                             const QDateTime& now, const char* notReadBack)
{
    auto& t = m_db.templateSettings();
    if (!stored) {
        auto c = TemplateSettingsCompanion::insert(companyId, code(type), details);
        const QString id = db::newUuidV4();
        c.id = id;
        c.isSynced = false;
        c.createdAt = now;
        c.updatedAt = std::optional<QDateTime>(now);
        m_db.insert(t, c);
        // Read back by the new id, so the caller gets the row as the database holds it, including
        // columns not set here.
        const auto inserted = m_db.select(t).where(t.id().equals(id)).getSingleOrNull();
        if (!inserted)
            throw std::runtime_error(notReadBack);
        return *inserted;
    }
    TemplateSettingsCompanion c;
    c.details = details;
    c.isSynced = false;
    c.updatedAt = std::optional<QDateTime>(now);
    m_db.update(t, c, t.id().equals(stored->id));
    if (auto written = m_db.select(t).where(t.id().equals(stored->id)).getSingleOrNull())
        return *written;
    // The row was gone when read back, so the answer is built from the old copy with the new text
    // and time; its other fields, the synced mark included, stay as `stored` had them.
    TemplateSetting fallback = *stored;
    fallback.details = details;
    fallback.updatedAt = now;
    return fallback;
}

void TemplateSettingsRepository::upsertFromSync(const TemplateSettingsSyncValues& v)
{
    try {
        auto& t = m_db.templateSettings();
        // The id is tried first and also matches a deleted row. Only when it is unknown does a
        // live row of the same company and kind count as the same settings.
        auto found = m_db.select(t).where(t.id().equals(v.id)).getSingleOrNull();
        if (!found)
            found = m_db.select(t)
                        .where(t.companyId().equals(v.companyId) && t.type().equals(code(v.type)) && t.deletedAt().isNull())
                        .getSingleOrNull();
        OrderedJson details = v.settings;
        if (found) {
            // Stored text that cannot be parsed gives no object here, so the merge is skipped and
            // the server's copy replaces it.
            const OrderedJson stored = bounded_json::parseOrDiscarded(found->details);
            if (stored.is_object() && details.is_object()) {
                for (const char* key : {"item_table_config", "invoice_text_size", "company_name_size"}) {
                    // A null counts as missing. With a stored invoice_text_size of 10, a server
                    // copy without the key keeps 10, while one that says 8 wins. contains must be
                    // tested first, because indexing an absent key would add it.
                    const bool missing = !details.contains(key) || details[key].is_null();
                    if (missing && stored.contains(key) && !stored[key].is_null())
                        details[key] = stored[key];
                }
            }
        }
        TemplateSettingsCompanion c;
        // The update writes the id too: a row found by company and kind takes the server's id, so
        // the next copy from the server matches it by id.
        c.id = v.id;
        c.companyId = v.companyId;
        c.type = code(v.type);
        c.details = textOf(details);
        c.isSynced = true;
        record_rows::copyStamps(v, c);
        if (found)
            m_db.update(t, c, t.id().equals(found->id));
        else
            m_db.insert(t, c);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error upserting template settings from sync: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

int TemplateSettingsRepository::markSettingsSynced(std::optional<TemplateType> type)
{
    // Returns before the database is touched; otherwise the result is the count of rows updated,
    // so 0 means that no row has this kind.
    if (!type || code(*type) == -1)
        return -1;
    auto& t = m_db.templateSettings();
    TemplateSettingsCompanion c;
    c.isSynced = true;
    c.updatedAt = std::optional<QDateTime>(db::localNow());
    // The condition is the kind alone: it takes in rows of every company, deleted ones too.
    return m_db.update(t, c, t.type().equals(code(*type)));
}
