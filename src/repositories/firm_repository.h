#pragma once

#include "models/company_model.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class AppDatabase;

// Raised by FirmRepository::softDelete when ledger transactions name the firm.
class FirmHasTransactionsError : public std::runtime_error {
public:
    FirmHasTransactionsError()
        : std::runtime_error("Firm has transactions")
    {
    }
};

// The firms of a company: `companies` rows whose parent_company_id names the company. Every
// method throws db::DatabaseException when the database fails.
class FirmRepository {
public:
    explicit FirmRepository(std::shared_ptr<AppDatabase> database);

    // The company id first (live or not), then the ids of its live direct firms: the list every
    // company-scoped list, count and total filters company_id on.
    QStringList getCompanyAndChildIds(const QString& companyId);
    // The live company itself (when it exists), then its live firms.
    std::vector<CompanyModel> getFirmsByCompanyId(const QString& companyId);
    int getFirmsCount(const QString& companyId);
    // The company when its name or business name contains the query (case ignored), then its
    // live firms whose name or business name matches, by name. A blank query matches everything.
    std::vector<CompanyModel> searchFirms(const QString& companyId, const QString& query);
    // Adds a firm (no id) or edits one. An edit keeps the firm's created_at and name; an absent
    // logo keeps the stored logo. Gives the written firm, not yet synced.
    CompanyModel addOrUpdateFirm(const std::optional<QString>& email, const std::optional<QString>& gstin,
                                 const std::optional<QString>& firmId, const std::optional<QString>& location,
                                 const std::optional<QString>& logo, const QString& businessName,
                                 const QString& parentCompanyId, const std::optional<QString>& phoneNo,
                                 const std::optional<QString>& state);
    // Whether any ledger transaction, deleted or not, names the firm.
    bool hasTransactions(const QString& firmId);
    // Soft-deletes the firm; throws FirmHasTransactionsError (nothing written) when any ledger
    // transaction, deleted or not, names it.
    void softDelete(const QString& firmId);
    // Marks the firm synced and stamps updated_at.
    void markCompanySynced(const QString& id);

private:
    std::shared_ptr<AppDatabase> m_db;
};
