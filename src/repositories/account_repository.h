#pragma once

#include "sync/sync_outbox.h"

#include "db/app_database.h"
#include "models/account_model.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

struct Account;

// Data access of `accounts`, the cash (type 2) and bank (type 1) accounts with their cached
// balance, and the account push. Database errors propagate as db::DatabaseException.
class AccountRepository {
public:
    explicit AccountRepository(std::shared_ptr<AppDatabase> database);

    // Throws nlohmann::json::exception when a stored details text is not a JSON object.
    static AccountModel map(const Account& row);

    std::vector<AccountModel> getAll(const QString& companyId, bool includeCash = true);
    std::optional<AccountModel> getById(const QString& id);
    // Single-row reads: throw when the company has more than one live account of the kind.
    std::optional<AccountModel> getCashAccount(const QString& companyId);
    std::optional<AccountModel> getDefaultBank(const QString& companyId);
    void insert(const AccountModel& model);
    // Update by id (deleted or not) keeping the larger version; insert when missing. Throws
    // std::invalid_argument for a model without id.
    void upsert(const AccountModel& model);
    // Writes a changed cached balance (and marks the account not synced); an equal balance writes
    // nothing. Throws std::runtime_error
    // "Account with ID <id> not found" for a missing or deleted account.
    void setBalance(const QString& id, double balance);
    // The same for the live account `stored` as just read: the row is not read again.
    void setBalance(const AccountModel& stored, double balance);
    // Calls `onChange` after every commit that wrote accounts or their entries (a balance, a
    // ledger line), by any screen or by the point of sale.
    db::WatchSubscription watchAccountsAndEntries(std::function<void()> onChange);

    // --- sync state ---
    void applySyncSuccess(const QString& id, std::optional<qint64> version);
    void markAccountSynced(const QString& id);
    void setConflictState(const QString& id, bool hasConflict);
    // Call inside the transaction that writes the account: queues the account with its entries for
    // "/accounts/sync" ("account") and returns the send to run after the commit
    // (SyncOutbox::sendStaged); accepted, the account takes the server's version and its entries
    // are marked synced. Throws on database failures.
    StagedRecord stageAccountSync(AccountModel account, std::vector<AccountTransactionModel> entries);
    // {"account": ..., "account_transactions": [...]}, the account's version raised by one.
    static nlohmann::ordered_json buildSyncPayload(const AccountModel& account,
                                                   const std::vector<AccountTransactionModel>& entries);

private:
    std::shared_ptr<AppDatabase> m_db;
};
