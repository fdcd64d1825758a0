#pragma once

#include "models/unit_model.h"

#include <optional>
#include <vector>

class AppDatabase;
struct UnitConversation;

// The `unit_conversations` table. Database errors reach the caller as db::DatabaseException.
class UnitConversationRepository {
public:
    explicit UnitConversationRepository(AppDatabase& database);

    static UnitConversationModel fromRow(const UnitConversation& row);

    // Insert or replace by id (a replaced row's version and conflict flag return to their defaults).
    void insertConversation(const UnitConversationModel& conversion);
    // Update by id (version kept), else insert.
    void upsertConversation(const UnitConversationModel& conversion);
    // The live conversion with its live secondary unit; none when either is missing or deleted.
    std::optional<UnitConversationWithUnit> getConversationById(const QString& id);
    std::vector<UnitConversationModel> getConversationsForUnits(const QString& primaryUnitId, const QString& secondaryUnitId);
    std::vector<UnitConversationModel> getConversationsWherePrimary(const QString& unitId);
    void markConversationSynced(const QString& id);

private:
    AppDatabase& m_db;
};
