#pragma once

#include "cubit/cubit.h"
#include "models/account_model.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include <cmath>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AccountRepository;
class AccountTransactionRepository;

// Every publication of these states reaches the listeners.
struct AccountInitial {
    friend bool operator==(const AccountInitial&, const AccountInitial&) { return false; }
};
struct AccountLoading {
    friend bool operator==(const AccountLoading&, const AccountLoading&) { return false; }
};
struct AccountLoaded {
    std::vector<AccountModel> accounts;
    friend bool operator==(const AccountLoaded&, const AccountLoaded&) { return false; }
};
struct AccountFailure {
    QString message;
    friend bool operator==(const AccountFailure&, const AccountFailure&) { return false; }
};
struct AccountTransactionsPaginatedLoading {
    friend bool operator==(const AccountTransactionsPaginatedLoading&, const AccountTransactionsPaginatedLoading&) { return false; }
};
struct AccountTransactionsPaginatedLoaded {
    std::vector<AccountTransactionModel> entries;
    qint64 totalCount = 0;
    int pageIndex = 0;
    int pageSize = 20;
    QString accountId;
    bool hasNextPage() const { return pageSize > 0 && pageIndex < std::ceil(double(totalCount) / pageSize) - 1; }
    friend bool operator==(const AccountTransactionsPaginatedLoaded&, const AccountTransactionsPaginatedLoaded&) { return false; }
};
using AccountState = std::variant<AccountInitial, AccountLoading, AccountLoaded, AccountFailure, AccountTransactionsPaginatedLoading,
                                  AccountTransactionsPaginatedLoaded>;

// The bank and cash accounts of the current company and one account's ledger page by page.
// Read only; never throws.
class AccountCubit : public Cubit<AccountState> {
public:
    AccountCubit(std::shared_ptr<AccountRepository> accounts, std::shared_ptr<AccountTransactionRepository> entries);
    QCoro::Task<void> loadAccounts();
    QCoro::Task<void> loadPaginatedAccountTransactions(QString accountId, std::optional<QDateTime> fromDate, int pageIndex,
                                                       int pageSize, std::optional<QDateTime> toDate);

    // The bank screens' reads, on the calling thread; a database failure propagates.
    // The company's cash account; none before it is made.
    std::optional<AccountModel> cashAccount(const QString& companyId) const;
    // An account's whole history with a running balance, newest first, cut to the bounds given.
    std::vector<AccountStatementRow> statementRows(const QString& accountId, const std::optional<QDateTime>& fromDate,
                                                   const std::optional<QDateTime>& toDate) const;

private:
    const std::shared_ptr<AccountRepository> m_accounts;
    const std::shared_ptr<AccountTransactionRepository> m_entries;
};
