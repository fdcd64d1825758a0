#pragma once

#include "models/account_model.h"

#include <optional>
#include <vector>

class AppDatabase;

// The account queries of the point of sale. Database errors reach the caller.
class AccountRepositoryPosExtension {
public:
    explicit AccountRepositoryPosExtension(AppDatabase& database);

    // The company's live default cash account, else its oldest live cash account; none without one.
    std::optional<AccountModel> getDefaultCashAccount(const QString& companyId);
    // The company's live default bank account, else its oldest live bank account (UPI payments).
    std::optional<AccountModel> getDefaultBankAccount(const QString& companyId);
    // The company's live accounts, the default ones first, then by name.
    std::vector<AccountModel> getAccountsForPOS(const QString& companyId);

private:
    AppDatabase& m_db;
};
