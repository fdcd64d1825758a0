#pragma once

#include "models/party_model.h"

#include <optional>

class AppDatabase;

// The walk-in customer of the point of sale. Database errors reach the caller.
class PartyRepositoryPosExtension {
public:
    explicit PartyRepositoryPosExtension(AppDatabase& database);

    // The company's live party flagged as walk-in customer (the oldest when two devices each made
    // one); made as "Walking Customer" (unsynced, its body queued with it) on first use.
    PartyModel getOrCreateWalkingCustomer(const QString& companyId);
    // The same look-up without making one.
    std::optional<PartyModel> findWalkingCustomer(const QString& companyId);

private:
    AppDatabase& m_db;
};
