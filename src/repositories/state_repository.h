#pragma once

#include "models/company_model.h"

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;

// The `states` reference table (states of the country). Every method throws
// db::DatabaseException when the database fails.
class StateRepository {
public:
    explicit StateRepository(std::shared_ptr<AppDatabase> database);

    void insert(const StateModel& state);
    // The server's copy: updates the row with the model's id (marked synced), inserts otherwise.
    void upsert(const StateModel& state);
    // The live state with this id.
    std::optional<StateModel> getById(const QString& id);
    // The state's name; "" for an empty id (no read) or an unknown one.
    QString fetchStateName(const QString& id);
    std::vector<StateModel> getAll();

private:
    std::shared_ptr<AppDatabase> m_db;
};
