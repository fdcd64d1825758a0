#pragma once

#include "models/party_model.h"

#include <optional>
#include <vector>

class AppDatabase;
struct PartyAddressesData;

// The `party_addresses` table. Database errors reach the caller as db::DatabaseException.
class PartyAddressRepository {
public:
    explicit PartyAddressRepository(AppDatabase& database);

    static PartyAddressModel fromRow(const PartyAddressesData& row);

    // One new row; an id left out gets a new UUID; version and conflict flag take their defaults.
    void insert(const PartyAddressModel& address);
    // Update by id (stored synced, created_at kept, version untouched), else insert.
    void upsert(const PartyAddressModel& address);
    // The party's addresses in table order; soft-deleted ones only when asked for.
    std::vector<PartyAddressModel> getByParty(const QString& partyId, bool includeDeleted = false);
    // Soft delete: deleted_at and updated_at now, not synced.
    void softDelete(const QString& addressId);

private:
    AppDatabase& m_db;
};
