#pragma once

#include "models/company_model.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AppDatabase;
struct Company;

// The `companies` table as companies (firms have FirmRepository). Reads skip soft-deleted rows
// unless said otherwise. Every method throws db::DatabaseException when the database fails.
class CompanyRepository {
public:
    explicit CompanyRepository(std::shared_ptr<AppDatabase> database);

    // Stores a company and gives its id. With `isCheckCompany` an existing row with the same id
    // (deleted rows too), or a live company of the same business name (case and blanks ignored)
    // under the same parent, is answered instead and nothing is written.
    QString insertCompany(const CompanyModel& company, bool isCheckCompany = false);
    // Stores the server's copy: updates the row with the model's id (version and conflict flag
    // stay as stored), inserts it when there is none.
    void upsert(const CompanyModel& company);
    // The company or firm with this id, soft-deleted ones too.
    std::optional<CompanyModel> getCompanyById(const QString& id);
    // (dairy, category name): the company's business category, or the session's when the row has
    // none; dairy when its lower-cased name contains "dairy product". (false, none) without one.
    std::pair<bool, std::optional<QString>> isDairyIndustry(const QString& companyId);
    // Updates the company with the model's id; absent optional texts keep the stored values, the
    // state is always written. Throws std::invalid_argument for a model without id.
    void updateCompany(const CompanyModel& company);
    // The top-level companies (not firms), soft-deleted ones too.
    std::vector<CompanyModel> getAllCompanies();
    void markCompanySynced(const QString& id);

    static CompanyModel toModel(const Company& row);

private:
    std::shared_ptr<AppDatabase> m_db;
};
