/*
 * Stores account entries and, after each write, refreshes the cached balance of the accounts the
 * write touched. The entry is written first and the balance second, because the balance is worked
 * out from the database. Deleting only stamps deletedAt, so the reads here filter on it. Reading
 * by transaction is also limited to the current company, while reading by id is not.
 */
#include "db/repositories/account_transaction_repository.h"
#include "db/repositories/record_rows.h"
#include "db/account_balances.h"
#include "db/record_reads.h"

#include "db/repositories/transaction_repository_support.h"
#include "db/tables/account_transactions_columns.h"
#include "db/tables/accounts_table.h"
#include "sync/session_manager.h"
#include "utils/logger/logger.h"

#include <set>
#include <stdexcept>

using namespace txn_support;

namespace {

AccountTransactionsCompanion rowOf(const AccountTransactionModel& m)
{
    return record_rows::changeSetOf<AccountTransactionsCompanion>(m);
}

}  // namespace

// The company is held as a function and not as a value, so each call asks again and follows a
// change of company. An empty function falls back to the session's company.
AccountTransactionRepository::AccountTransactionRepository(std::shared_ptr<AppDatabase> database,
                                                           std::shared_ptr<AccountRepository> accounts,
                                                           CurrentCompanyFn currentCompanyId)
    : m_db(std::move(database))
    , m_accounts(std::move(accounts))
    , m_currentCompanyId(currentCompanyId ? std::move(currentCompanyId) : CurrentCompanyFn([] { return SessionManager::getCompanyId(); }))
{
}

AccountTransactionModel AccountTransactionRepository::map(const AccountTransaction& r)
{
    return db::namedColumnsOf<AccountTransactionModel>(r);
}

QString AccountTransactionRepository::requireCompany() const
{
    const auto company = m_currentCompanyId();
    // No company and an empty id both throw, so a company-wide read never runs with a blank id.
    if (!company || company->isEmpty())
        throw std::runtime_error("No company selected");
    return *company;
}

// Has three outcomes: a soft-deleted account is left as it is, an account with no row throws, and
// a live one gets its balance worked out and stored. A failure is logged and thrown again, so the
// insert, upsert or delete that called this fails for its caller as well.
void AccountTransactionRepository::updateAccountBalance(const QString& accountId)
{
    try {
        auto& a = m_db->accounts();
        const auto account = m_db->select(a).where(a.id().equals(accountId)).getSingleOrNull();
        if (account && account->deletedAt)
            return;  // a removed account keeps no cached balance
        if (!account)
            throw std::runtime_error(("Account with ID " + accountId + " not found").toStdString());
        // The account as read here: its balance is written without reading it again.
        m_accounts->setBalance(AccountRepository::map(*account), getAccountBalance(accountId));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error updating account balance for ") + accountId + QStringLiteral(": ")
                                + QString::fromUtf8(e.what()));
        throw;
    }
}

void AccountTransactionRepository::insert(const AccountTransactionModel& model)
{
    m_db->insert(m_db->accountTransactions(), rowOf(model));
    updateAccountBalance(model.accountId);
}

void AccountTransactionRepository::upsert(const AccountTransactionModel& model)
{
    auto& at = m_db->accountTransactions();
    // An entry moved to another account changes the balance of the account it leaves as well.
    std::optional<QString> previousAccount;
    // Must run before the update, which overwrites the stored accountId. For an entry moved from
    // account A to account B, this remembers A, and both B and A are refreshed below.
    if (model.id)
        if (auto before = m_db->select(at).where(at.id().equals(*model.id)).getSingleOrNull(); before && before->accountId != model.accountId)
            previousAccount = before->accountId;
    AccountTransactionsCompanion c = rowOf(model);
    // A default Value leaves its column out of the update, so the stored row keeps its id and
    // creation time whatever the model holds.
    c.id = db::Value<QString>();
    c.createdAt = db::Value<QDateTime>();
    c.updatedAt = std::optional<QDateTime>(now());
    const int changed = m_db->update(at, c, at.id().equals(model.id.value_or(QString())));
    loggerDavuveZaz().debug(QStringLiteral("_maintainOpeningBalanceTransaction-updated--->%1").arg(changed));
    // No changed row means the id is not stored yet. The model is then inserted whole, with its
    // own id and creation time, and insert refreshes the balance itself.
    if (changed > 0) {
        updateAccountBalance(model.accountId);
        if (previousAccount)
            updateAccountBalance(*previousAccount);
    } else {
        insert(model);
    }
}

void AccountTransactionRepository::softDelete(const QString& id)
{
    // Read before the stamp is set, since getById skips deleted entries and would no longer find
    // the account. For an unknown or already deleted entry this is empty, and no balance is
    // refreshed.
    const auto live = getById(id);
    auto& at = m_db->accountTransactions();
    AccountTransactionsCompanion c;
    c.deletedAt = std::optional<QDateTime>(now());
    c.updatedAt = std::optional<QDateTime>(now());
    c.isSynced = 1;
    m_db->update(at, c, at.id().equals(id));
    if (live)
        updateAccountBalance(live->accountId);
}

void AccountTransactionRepository::deleteByTransactionId(const QString& transactionId)
{
    auto& at = m_db->accountTransactions();
    // Every account whose live entries this delete removes, in any company.
    std::vector<QString> accounts;
    // The set drops repeats and the vector keeps the order of first sight: entries on accounts A,
    // B and A give A and B, so each balance is worked out once.
    std::set<QString> seen;
    // This select has to come before the update, because afterwards no entry of the transaction
    // passes the deletedAt filter.
    for (const AccountTransaction& r : m_db->select(at)
                                           .where(at.transactionId().equals(transactionId) && at.deletedAt().isNull())
                                           .orderBy({at.date().desc()})
                                           .get())
        if (seen.insert(r.accountId).second)
            accounts.push_back(r.accountId);
    AccountTransactionsCompanion c;
    c.deletedAt = std::optional<QDateTime>(now());
    c.updatedAt = std::optional<QDateTime>(now());
    c.isSynced = 1;
    m_db->update(at, c, at.transactionId().equals(transactionId));
    // Runs after the update, so the balances are worked out with the entries already stamped as
    // deleted.
    for (const QString& accountId : accounts)
        updateAccountBalance(accountId);
}

std::optional<AccountTransactionModel> AccountTransactionRepository::getById(const QString& id)
{
    auto& at = m_db->accountTransactions();
    return record_reads::one(m_db->select(at).where(at.id().equals(id) && at.deletedAt().isNull()), map);
}

std::vector<AccountTransactionModel> AccountTransactionRepository::getByTransactionId(const QString& transactionId)
{
    return liveCompanyEntries(m_db->accountTransactions().transactionId().equals(transactionId));
}

// Adds the live and company conditions to the caller's own condition. The company is taken from
// the joined account, so an entry whose account has no row is dropped, while entries of a
// soft-deleted account are still returned.
std::vector<AccountTransactionModel> AccountTransactionRepository::liveCompanyEntries(const db::Expr& which)
{
    const QString company = requireCompany();
    auto& at = m_db->accountTransactions();
    auto& a = m_db->accounts();
    std::vector<AccountTransactionModel> out;
    for (const db::JoinedRow& r : m_db->selectJoined(at)
                                      .innerJoin(a, a.id().equalsColumn(at.accountId()))
                                      .where(which && at.deletedAt().isNull() && a.companyId().equals(company))
                                      .orderBy({at.date().desc()})
                                      .get())
        out.push_back(map(r.read(at)));
    return out;
}

double AccountTransactionRepository::getAccountBalance(const QString& accountId)
{
    return account_balances::balance(*m_db, accountId);
}
