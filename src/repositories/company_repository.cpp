/*
 * Stores companies and answers questions about them, such as whether one belongs to the dairy
 * trade. There are three ways to write: insertCompany adds a row or finds an existing one, upsert
 * takes over a full copy, and updateCompany changes a known row while sparing absent texts. The
 * first two meet when upsert finds no row to update. Reads convert rows through toModel, which
 * also carries over the differently named state column.
 */
#include "repositories/company_repository.h"
#include "repositories/record_rows.h"
#include "db/record_reads.h"
#include "repositories/sync_marks.h"

#include "db/app_database.h"
#include "db/tables/business_categories_table.h"
#include "db/tables/companies_columns.h"
#include "session/session_manager.h"

#include <stdexcept>

CompanyRepository::CompanyRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

CompanyModel CompanyRepository::toModel(const Company& row)
{
    auto m = db::namedColumnsOf<CompanyModel>(row);
    // The column is `state` but the model's field is `stateId`, so the copy by name does not cover
    // it; the writes below set it by hand too.
    m.stateId = row.state;
    return m;
}

QString CompanyRepository::insertCompany(const CompanyModel& company, bool isCheckCompany)
{
    auto& t = m_db->companies();
    // The id is tried before the name, without a deleted check, so a soft-deleted company's id is
    // answered and not inserted twice.
    if (isCheckCompany && company.id) {
        if (auto found = m_db->select(t).where(t.id().equals(*company.id)).getSingleOrNull())
            return found->id;
    }
    if (isCheckCompany) {
        // Only companies under the same parent compete, and a missing parent is looked up as the
        // empty string. " Acme " becomes "acme" and so matches a stored "ACME".
        const QString wanted = company.businessName.trimmed().toLower();
        const QString parent = company.parentCompanyId.value_or(QString());
        // Compared in code: SQLite's lower() folds only ASCII, business names are often not.
        std::vector<Company> same;
        for (const Company& row : m_db->select(t).where(t.deletedAt().isNull() && t.parentCompanyId().equals(parent)).get())
            if (row.businessName.toLower() == wanted)
                same.push_back(row);
        // With several matches there is no telling which company is meant, so this throws before
        // anything is written.
        if (same.size() > 1)
            throw db::DatabaseException(QStringLiteral("Expected at most one row, got %1").arg(same.size()));
        if (!same.empty())
            return same.front().id;
    }
    auto c = record_rows::changeSetOf<CompaniesCompanion>(company);
    c.name = company.name.value_or(company.businessName);
    c.state = company.stateId;
    // Taken once, so a company without time stamps gets the same moment for both.
    const QDateTime now = QDateTime::currentDateTime();
    c.createdAt = std::optional<QDateTime>(company.createdAt.value_or(now));
    c.updatedAt = company.updatedAt.value_or(now);
    c.deletedAt = company.deletedAt;
    return m_db->insertReturning(t, c).id;
}

// Absent texts are written as empty strings, so they clear what was stored; updateCompany keeps it
// instead. Columns not set here are untouched by the update.
void CompanyRepository::upsert(const CompanyModel& company)
{
    auto& t = m_db->companies();
    CompaniesCompanion c;
    c.name = company.name.value_or(QString());
    c.businessName = company.businessName;
    c.gstin = std::optional<QString>(company.gstin.value_or(QString()));
    c.location = std::optional<QString>(company.location.value_or(QString()));
    c.phoneNo = std::optional<QString>(company.phoneNo.value_or(QString()));
    c.email = std::optional<QString>(company.email.value_or(QString()));
    c.logo = std::optional<QString>(company.logo.value_or(QString()));
    c.businessCategoryId = std::optional<QString>(company.businessCategoryId.value_or(QString()));
    c.state = company.stateId;
    c.isDefault = company.isDefault;
    c.parentCompanyId = company.parentCompanyId;
    c.isSynced = company.isSynced;
    c.createdAt = company.createdAt;
    c.updatedAt = company.updatedAt.value_or(QDateTime::currentDateTime());
    c.deletedAt = company.deletedAt;
    // The insert runs without the check for existing companies, so one of the same name under
    // another id does not stop it.
    if (m_db->update(t, c, t.id().equals(company.id.value_or(QString()))) == 0)
        insertCompany(company);
}

std::optional<CompanyModel> CompanyRepository::getCompanyById(const QString& id)
{
    auto& t = m_db->companies();
    return record_reads::one(m_db->select(t).where(t.id().equals(id)), toModel);
}

std::pair<bool, std::optional<QString>> CompanyRepository::isDairyIndustry(const QString& companyId)
{
    std::optional<QString> categoryId;
    // A missing row, an absent category and an empty one all lead to the session's category.
    if (auto company = getCompanyById(companyId); company && company->businessCategoryId && !company->businessCategoryId->isEmpty())
        categoryId = company->businessCategoryId;
    else
        categoryId = SessionManager::getBusinessCategoryId();
    auto& bc = m_db->businessCategories();
    auto category = m_db->select(bc).where(bc.id().equals(categoryId.value_or(QString()))).getSingleOrNull();
    if (!category)
        return {false, std::nullopt};
    // A category named "Dairy Products and Sweets" gives true, "Dairy Farm" gives false; the name
    // is returned in both cases.
    return {category->name.toLower().contains(QStringLiteral("dairy product")), category->name};
}

void CompanyRepository::updateCompany(const CompanyModel& company)
{
    if (!company.id)
        throw std::invalid_argument("updateCompany: the company has no id");
    auto& t = m_db->companies();
    CompaniesCompanion c;
    c.name = company.name.value_or(company.businessName);
    c.businessName = company.businessName;
    // A column not set stays out of the update. A present but empty text is still written, which
    // is how a caller clears a field.
    if (company.gstin) c.gstin = company.gstin;
    if (company.location) c.location = company.location;
    if (company.phoneNo) c.phoneNo = company.phoneNo;
    if (company.email) c.email = company.email;
    if (company.logo) c.logo = company.logo;
    if (company.businessCategoryId) c.businessCategoryId = company.businessCategoryId;
    if (company.parentCompanyId) c.parentCompanyId = company.parentCompanyId;
    c.state = company.stateId;
    c.isDefault = company.isDefault;
    c.isSynced = company.isSynced;
    c.updatedAt = QDateTime::currentDateTime();
    // There is no fallback to an insert: an id without a row changes nothing and raises no error.
    m_db->update(t, c, t.id().equals(*company.id));
}

std::vector<CompanyModel> CompanyRepository::getAllCompanies()
{
    auto& t = m_db->companies();
    // Both tests are needed, since a top-level company may hold NULL or an empty parent and in SQL
    // NULL never equals ''.
    return record_reads::all(m_db->select(t).where(t.parentCompanyId().isNull() || t.parentCompanyId().equals(QString())),
                             toModel);
}

void CompanyRepository::markCompanySynced(const QString& id)
{
    sync_marks::markSynced(*m_db, m_db->companies(), id);
}
