#pragma once

#include "sync/sync_outbox.h"

#include "models/party_model.h"

#include <QCoro/QCoroTask>
#include <optional>
#include <vector>

class AppDatabase;
struct PartyGroup;

// The `party_groups` table. Lists keep to the session's company. Database errors reach the caller
// as db::DatabaseException.
class PartyGroupRepository {
public:
    explicit PartyGroupRepository(AppDatabase& database);

    static PartyGroupModel fromRow(const PartyGroup& row);

    // One new row; an id left out gets a new UUID.
    void insert(const PartyGroupModel& group);
    // Update by id keeping the larger version (time stamps from the model), else insert.
    void upsert(const PartyGroupModel& group);
    // The session company's live groups of that party type, in table order; empty without a company.
    std::vector<PartyGroupModel> getAll(qint64 partyType);
    std::optional<PartyGroupModel> getById(const QString& id);

    void markSynced(const QString& id);
    void applySyncSuccess(const QString& id, std::optional<qint64> serverVersion);
    void setConflictState(const QString& id, bool hasConflict);

private:
    AppDatabase& m_db;
};
