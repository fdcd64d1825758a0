#pragma once

#include "cubit/add_bank_account/add_bank_account_state.h"
#include "cubit/cubit.h"

#include <QCoro/QCoroTask>
#include <QDateTime>

#include "db/database_engine.h"

#include <functional>

#include <memory>
#include <optional>

class AccountRepository;
class AccountTransactionRepository;
class AppDatabase;

// What the bank account form hands over.
struct BankAccountForm {
    std::optional<QString> accountId; // absent for a new account
    QString name;
    double openingBalance = 0.0;
    QDateTime asOfDate;
    bool printBankDetails = false;
    QString accountHolderName;
    QString accountNumber;
    QString ifscCode;
    QString branchName;
    bool printUpiQrCode = false;
    QString upiId;
    bool isDefaultBank = false;
};

// The bank accounts and the cash account of the current company. Every account keeps its opening
// balance also as one opening-balance entry of its ledger, and its current balance is computed from
// its live entries. A save writes the account, the other accounts' default flags, the entry, the
// activity-log row and the sync-queue row in one transaction, and sends after the commit. Never
// throws: failures are published as AddBankAccountFailure.
class AddBankAccountCubit : public Cubit<AddBankAccountState>, public std::enable_shared_from_this<AddBankAccountCubit> {
public:
    AddBankAccountCubit(std::shared_ptr<AccountRepository> accounts, std::shared_ptr<AccountTransactionRepository> entries,
                        std::shared_ptr<AppDatabase> database);

    QCoro::Task<void> fetchAccounts();
    QCoro::Task<void> fetchAccountsAndSelectById(QString accountId);
    void selectAccount(std::optional<AccountModel> account);
    QCoro::Task<void> fetchCashAccounts();
    QCoro::Task<void> fetchCashAccountsAndSelectById();
    // Reads the accounts again after every commit that changed an account or its entries
    // elsewhere (a payment, a point-of-sale session, a sync pull) and publishes them, the same
    // account selected, without a loading state; `afterChange` runs when that changed what is
    // shown. Bank accounts, or the cash account with `cash`.
    void followStoredChanges(bool cash, std::function<void()> afterChange = {});
    QCoro::Task<void> saveAccount(BankAccountForm form);
    QCoro::Task<void> saveCashAccount(QDateTime asOfDate, std::optional<QString> accountId, QString name, double openingBalance);

    // The details map an invoice prints from, built over the stored one: a group whose switch is
    // off keeps its stored values with its flag false. Absent when it would be empty.
    static std::optional<OrderedJson> buildDetails(const BankAccountForm& form, const std::optional<OrderedJson>& stored);

private:
    QCoro::Task<void> save(AccountModel account, std::optional<AccountModel> stored, bool clearOtherDefaults, bool cash);
    bool ensureOpeningEntry(const AccountModel& account, bool cash);
    void keepOpeningEntry(const QString& accountId, const QDateTime& asOfDate, double openingBalance, bool cash);
    AccountTransactionModel openingEntry(const QString& accountId, const QDateTime& asOfDate, double openingBalance) const;

    void refreshQuietly(bool cash);

    const std::shared_ptr<AccountRepository> m_accounts;
    const std::shared_ptr<AccountTransactionRepository> m_entries;
    const std::shared_ptr<AppDatabase> m_database;
    db::WatchSubscription m_watch;
    std::function<void()> m_afterChange;
    bool m_saving = false;
};
