#pragma once

#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "models/account_model.h"

#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct AccountTransaction;

// Data access of `account_transactions`, the entries of cash and bank accounts. Every write
// recomputes the cached balance of the accounts it touched (money in minus money out over the live
// entries); a failing recompute is logged and raised, so a caller's transaction rolls the write
// back. Reads that name the current company throw std::runtime_error when the session has none.
class AccountTransactionRepository {
public:
    using CurrentCompanyFn = std::function<std::optional<QString>()>;

    // `currentCompanyId` defaults to the session's company.
    AccountTransactionRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<AccountRepository> accounts,
                                 CurrentCompanyFn currentCompanyId = {});

    static AccountTransactionModel map(const AccountTransaction& row);

    void insert(const AccountTransactionModel& model);
    void upsert(const AccountTransactionModel& model);
    void softDelete(const QString& id);
    // Soft-deletes every entry of the ledger transaction and recomputes each account they were on.
    void deleteByTransactionId(const QString& transactionId);
    std::optional<AccountTransactionModel> getById(const QString& id);
    // Live entries of the ledger transaction in the current company, newest date first.
    std::vector<AccountTransactionModel> getByTransactionId(const QString& transactionId);
    double getAccountBalance(const QString& accountId);

    // --- ledger and statement ---
    std::vector<AccountTransactionModel> getPaginatedByAccountId(const QString& accountId, const std::optional<QDateTime>& fromDate,
                                                                 int page, int pageSize, const std::optional<QDateTime>& toDate);
    qint64 getTotalCountByAccountId(const QString& accountId, const std::optional<QDateTime>& fromDate,
                                    const std::optional<QDateTime>& toDate);
    std::vector<AccountTransactionModel> getByAccountId(const QString& accountId);
    std::vector<AccountTransactionModel> getOpeningBalances(const QString& accountId);
    std::vector<AccountTransactionModel> getAllOpeningBalanceTransactions(const QString& accountId);
    // The whole history with a running balance, newest first, then cut to the day bounds given.
    std::vector<AccountStatementRow> getAllForExportByAccountId(const QString& accountId, const std::optional<QDateTime>& fromDate,
                                                                const std::optional<QDateTime>& toDate);
    // The entries of the day (local calendar day) on the company's live accounts whose ledger
    // transaction is live and belongs to a live point-of-sale sale or to no sale: one row per
    // entry, newest first. The mode comes from the payment lines on the entry's account (cash
    // "Cash", bank "UPI", cheque "Cheque"), else from the account's kind. Throws
    // std::invalid_argument for an invalid date.
    std::vector<QVariantMap> getPaymentModeReport(const QString& companyId, const QDateTime& day);
    // The same for the current company; empty without one.
    std::vector<QVariantMap> getPaymentModeReport(const QDateTime& day);

    // "narration|1500.00", the key of the expense lookup of the statement.
    static QString expenseKey(const QString& narration, double amount);

private:
    struct ExpenseInfo {
        std::optional<QString> referenceNo;
        std::optional<QString> partyName;
        std::optional<QString> businessName;
    };
    void updateAccountBalance(const QString& accountId);
    QString requireCompany() const;
    // The live entries `which` picks on the accounts of the session's company, newest first (when
    // not `ordered`, in the order the statement reads them).
    std::vector<AccountTransactionModel> liveCompanyEntries(const db::Expr& which, bool ordered = true);
    db::Expr applyDateRange(db::Expr condition, const db::Column<QDateTime>& column, const std::optional<QDateTime>& fromDate,
                            const std::optional<QDateTime>& toDate) const;
    db::JoinedSelect ledgerSelect(const QString& accountId, const std::optional<QDateTime>& fromDate,
                                  const std::optional<QDateTime>& toDate);
    std::map<QString, ExpenseInfo> expenseInfoByKey(const QString& accountId);

    std::shared_ptr<AppDatabase> m_db;
    std::shared_ptr<AccountRepository> m_accounts;
    CurrentCompanyFn m_currentCompanyId;
};
