/*
 * Stores and finds number prefixes per company and financial year, with the upsert falling back to
 * an insert when its update meets no row. The look-ups leave out rows that have deleted_at set,
 * but the upsert matches on the id alone and so also writes over a soft-deleted row. Database
 * errors are not caught at any step.
 */
#include "repositories/prefix_settings_repository.h"
#include "repositories/record_rows.h"
#include "db/record_reads.h"
#include "repositories/sync_marks.h"

#include "db/app_database.h"
#include "db/tables/prefix_settings_columns.h"

PrefixSettingsRepository::PrefixSettingsRepository(AppDatabase& database)
    : m_db(database)
{
}

PrefixSettingsModel PrefixSettingsRepository::fromRow(const PrefixSetting& r)
{
    return db::namedColumnsOf<PrefixSettingsModel>(r);
}

void PrefixSettingsRepository::insertPrefixSettings(const PrefixSettingsModel& m)
{
    auto c = record_rows::changeSetOf<PrefixSettingsCompanion>(m);
    // An invalid creation time is left unset rather than written, so the column is omitted and its
    // default applies.
    if (!m.createdAt.isValid())
        c.createdAt = {};
    c.isSynced = {}; // a new prefix takes the column's default
    m_db.insert(m_db.prefixSettings(), c);
}

void PrefixSettingsRepository::upsertPrefixSettings(const PrefixSettingsModel& m)
{
    auto& t = m_db.prefixSettings();
    const auto c = db::namedColumnsOf<PrefixSettingsCompanion>(m);
    // No updated row means the id is not stored yet. A row that goes in this way starts with the
    // default sync flag, even if the model says it is synced; markPrefixSettingsSynced sets it
    // afterwards.
    if (m_db.update(t, c, t.id().equals(m.id.value_or(QString()))) == 0)
        insertPrefixSettings(m);
}

std::vector<PrefixSettingsModel> PrefixSettingsRepository::getAllPrefixSettings(const QString& companyId,
                                                                               const QString& financialYearId)
{
    auto& t = m_db.prefixSettings();
    // No order is requested, so callers that need a fixed sequence have to sort the result.
    return record_reads::all(m_db.select(t)
                                 .where(t.companyId().equals(companyId) && t.financialYearId().equals(financialYearId)
                                        && t.deletedAt().isNull()), fromRow);
}

std::optional<PrefixSettingsModel> PrefixSettingsRepository::getPrefixSettingsByTypeAndYear(const QString& companyId,
                                                                                            const QString& financialYearId,
                                                                                            const QString& prefix, ModuleType type)
{
    auto& t = m_db.prefixSettings();
    // = on text compares case-sensitively (BINARY collation), unlike LIKE.
    return record_reads::one(m_db.select(t)
                                 .where(t.companyId().equals(companyId) && t.type().equals(code(type)) && t.financialYearId().equals(financialYearId)
                                        && t.prefix().equals(prefix) && t.deletedAt().isNull()),
                             fromRow);
}

std::optional<PrefixSettingsModel> PrefixSettingsRepository::getPrefixSettingsById(const QString& id)
{
    auto& t = m_db.prefixSettings();
    return record_reads::one(m_db.select(t).where(t.id().equals(id) && t.deletedAt().isNull()), fromRow);
}

void PrefixSettingsRepository::markPrefixSettingsSynced(const QString& id)
{
    sync_marks::markSynced(m_db, m_db.prefixSettings(), id);
}
