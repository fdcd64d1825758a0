/*
 * Moves tax groups between their table rows and models. Most columns are copied by name, but the
 * rate ids need a conversion: rateIdsText writes them as JSON text on both write paths, and
 * fromRow parses and checks that text on both reads.
 */
#include "repositories/tax_group_repository.h"
#include "db/record_reads.h"

#include "repositories/record_rows.h"

#include "utils/bounded_json.h"
#include "db/app_database.h"
#include "db/tables/tax_groups_columns.h"

TaxGroupRepository::TaxGroupRepository(AppDatabase& database)
    : m_db(database)
{
}

db::WatchSubscription TaxGroupRepository::watchChanges(std::function<void()> changed)
{
    return m_db.watchTables({QStringLiteral("tax_groups")}, std::move(changed));
}

QString TaxGroupRepository::rateIdsText(const QStringList& ids)
{
    // Two ids a and b become ["a","b"]; an empty list becomes [], which fromRow accepts as a group
    // without rates.
    OrderedJson list = OrderedJson::array();
    for (const QString& id : ids)
        list.push_back(id.toStdString());
    return QString::fromStdString(list.dump());
}

TaxGroupModel TaxGroupRepository::fromRow(const TaxGroup& r)
{
    auto m = db::namedColumnsOf<TaxGroupModel>(r);
    // Text that does not parse comes back as a value that is no array, so broken JSON and JSON of
    // another shape end in the same error.
    const OrderedJson list = bounded_json::parseOrDiscarded(r.taxRates);
    if (!list.is_array())
        throw JsonReadError(JsonReadError::Kind::Type, "tax_rates", "stored tax_rates is not a JSON array");
    for (const auto& e : list) {
        if (!e.is_string())
            throw JsonReadError(JsonReadError::Kind::Type, "tax_rates", "stored tax_rates holds a non-text id");
        m.taxRates.append(QString::fromStdString(e.get<std::string>()));
    }
    return m;
}

void TaxGroupRepository::insert(const TaxGroupModel& m)
{
    auto c = record_rows::newRecordRow<TaxGroupsCompanion>(m);
    c.taxRates = rateIdsText(m.taxRates);
    c.isSynced = false;
    m_db.insert(m_db.taxGroups(), c);
}

void TaxGroupRepository::upsert(const TaxGroupModel& m)
{
    auto& t = m_db.taxGroups();
    auto c = db::namedColumnsOf<TaxGroupsCompanion>(m);
    c.taxRates = rateIdsText(m.taxRates);
    c.isSynced = true;
    // No row hit means the id is not stored yet. Deleted rows are not excluded, so a deleted group
    // is rewritten in place and not inserted a second time.
    if (m_db.update(t, c, t.id().equals(m.id.value_or(QString()))) == 0)
        insert(m);
}

std::vector<TaxGroupModel> TaxGroupRepository::getAll()
{
    auto& t = m_db.taxGroups();
    // One row with bad rate ids makes the whole call throw, as fromRow's error is not caught here.
    return record_reads::all(m_db.select(t).where(t.deletedAt().isNull()), fromRow);
}

std::optional<TaxGroupModel> TaxGroupRepository::getById(const QString& id)
{
    auto& t = m_db.taxGroups();
    return record_reads::one(m_db.select(t).where(t.id().equals(id) && t.deletedAt().isNull()), fromRow);
}
