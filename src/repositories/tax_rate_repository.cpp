/*
 * Moves tax rates between their table rows and models, copying columns by name; unlike a tax
 * group, a rate has no column that needs its own conversion.
 */
#include "repositories/tax_rate_repository.h"
#include "db/record_reads.h"

#include "repositories/record_rows.h"

#include "db/app_database.h"
#include "db/tables/tax_rates_columns.h"

TaxRateRepository::TaxRateRepository(AppDatabase& database)
    : m_db(database)
{
}

TaxRateModel TaxRateRepository::fromRow(const TaxRate& r)
{
    return db::namedColumnsOf<TaxRateModel>(r);
}

void TaxRateRepository::insert(const TaxRateModel& m)
{
    auto c = record_rows::newRecordRow<TaxRatesCompanion>(m);
    c.isSynced = false;
    m_db.insert(m_db.taxRates(), c);
}

void TaxRateRepository::upsert(const TaxRateModel& m)
{
    auto& t = m_db.taxRates();
    auto c = db::namedColumnsOf<TaxRatesCompanion>(m);
    c.isSynced = true;
    // The count of updated rows decides: zero means the id is not stored, so the rate is inserted.
    // The condition also matches a deleted row, which is then updated in place.
    if (m_db.update(t, c, t.id().equals(m.id.value_or(QString()))) == 0)
        insert(m);
}

std::vector<TaxRateModel> TaxRateRepository::getAll()
{
    auto& t = m_db.taxRates();
    return record_reads::all(m_db.select(t).where(t.deletedAt().isNull()), fromRow);
}
