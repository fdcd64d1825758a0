#pragma once

#include "models/company_model.h"

#include <memory>
#include <optional>

class AppDatabase;

// The `financial_years` table (shared reference data, not scoped by company). Every method
// throws db::DatabaseException when the database fails.
class FinancialYearRepository {
public:
    explicit FinancialYearRepository(std::shared_ptr<AppDatabase> database);

    // The live year marked current. When more than one is marked, the one that starts latest
    // (by its year label, then the newest created, then id) is taken and a warning is logged.
    std::optional<FinancialYearModel> getCurrentFinancialYear();
    void insert(const FinancialYearModel& year);
    // The server's copy: updates the row with the model's id (marked synced), inserts otherwise.
    void upsert(const FinancialYearModel& year);

private:
    std::shared_ptr<AppDatabase> m_db;
};
