#include "repositories/party_address_repository.h"
#include "repositories/record_rows.h"
#include "repositories/sync_marks.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "db/tables/party_addresses_columns.h"

PartyAddressRepository::PartyAddressRepository(AppDatabase& database)
    : m_db(database)
{
}

PartyAddressModel PartyAddressRepository::fromRow(const PartyAddressesData& r)
{
    return db::namedColumnsOf<PartyAddressModel>(r);
}

void PartyAddressRepository::insert(const PartyAddressModel& a)
{
    m_db.insert(m_db.partyAddresses(), record_rows::changeSetOf<PartyAddressesCompanion>(a));
}

void PartyAddressRepository::upsert(const PartyAddressModel& a)
{
    auto& t = m_db.partyAddresses();
    PartyAddressesCompanion c;
    c.companyId = a.companyId;
    c.partyId = a.partyId;
    c.addressType = a.addressType;
    c.type = a.type;
    c.address = a.address;
    c.pincode = a.pincode;
    c.city = a.city;
    c.stateId = a.stateId;
    c.isSynced = true;
    c.updatedAt = std::optional<QDateTime>(db::localNow());
    c.deletedAt = a.deletedAt;
    if (m_db.update(t, c, t.id().equals(a.id.value_or(QString()))) == 0)
        insert(a);
}

std::vector<PartyAddressModel> PartyAddressRepository::getByParty(const QString& partyId, bool includeDeleted)
{
    auto& t = m_db.partyAddresses();
    db::Expr where = t.partyId().equals(partyId);
    if (!includeDeleted)
        where = where && t.deletedAt().isNull();
    return record_reads::all(m_db.select(t).where(where), fromRow);
}

void PartyAddressRepository::softDelete(const QString& addressId)
{
    auto& t = m_db.partyAddresses();
    sync_marks::markDeleted(m_db, t, t.id().equals(addressId));
}
