#pragma once

#include "models/auth/staff_company_model.h"

#include <memory>
#include <optional>

class AppDatabase;

// The `staff_companies` table: which companies or firms a staff member works for. Every method
// throws db::DatabaseException when the database fails.
class StaffCompanyRepository {
public:
    explicit StaffCompanyRepository(std::shared_ptr<AppDatabase> database);

    StaffCompanyModel insertStaffCompany(const StaffCompanyModel& link);
    // The live link of the staff member to the company (active or not).
    std::optional<StaffCompanyModel> getByStaffAndCompany(const QString& staffId, const QString& companyId);
    // The server's copy: updates the live link of the same staff member and company (active flag
    // and times), inserts the model when there is none.
    void upsertStaffCompany(const StaffCompanyModel& link);
    // True when a live link exists, whatever its active flag.
    bool isStaffInCompany(const QString& staffId, const QString& companyId);

private:
    std::shared_ptr<AppDatabase> m_db;
};
