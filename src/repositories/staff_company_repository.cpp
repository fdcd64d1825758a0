/*
 * Keeps the links between staff members and companies. The lookup by staff and company sees live
 * links only, and both the upsert and the membership check rest on it.
 */
#include "repositories/staff_company_repository.h"
#include "db/record_reads.h"

#include "db/app_database.h"
#include "db/tables/staff_companies_columns.h"

namespace {

StaffCompanyModel toModel(const StaffCompany& r)
{
    return db::namedColumnsOf<StaffCompanyModel>(r);
}

} // namespace

StaffCompanyRepository::StaffCompanyRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

// Returns the row as the database stored it, not the model passed in.
StaffCompanyModel StaffCompanyRepository::insertStaffCompany(const StaffCompanyModel& link)
{
    return toModel(m_db->insertReturning(m_db->staffCompanies(), db::namedColumnsOf<StaffCompaniesCompanion>(link)));
}

std::optional<StaffCompanyModel> StaffCompanyRepository::getByStaffAndCompany(const QString& staffId, const QString& companyId)
{
    auto& t = m_db->staffCompanies();
    return record_reads::one(m_db->select(t)
                                 .where(t.staffId().equals(staffId) && t.companyId().equals(companyId) && t.deletedAt().isNull()),
                             toModel);
}

// The stored link keeps its own id, since the update goes by the found row and not by link.id. A
// link carrying a deletion time marks the live one deleted, and later lookups no longer find it.
void StaffCompanyRepository::upsertStaffCompany(const StaffCompanyModel& link)
{
    auto found = getByStaffAndCompany(link.staffId, link.companyId);
    if (!found) {
        insertStaffCompany(link);
        return;
    }
    auto& t = m_db->staffCompanies();
    StaffCompaniesCompanion c;
    c.isActive = link.isActive;
    c.updatedAt = link.updatedAt;
    c.deletedAt = link.deletedAt;
    m_db->update(t, c, t.id().equals(found->id));
}

bool StaffCompanyRepository::isStaffInCompany(const QString& staffId, const QString& companyId)
{
    return getByStaffAndCompany(staffId, companyId).has_value();
}
