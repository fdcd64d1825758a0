/*
 * Writes entries of accounts and keeps each account's cached balance in step with them. insert,
 * upsert and the two deletes change account_transactions first and then call updateAccountBalance,
 * which takes the new figure from getAccountBalance and hands it to the account repository. That
 * order matters, because the figure must be worked out from the rows as changed. No method here
 * opens a transaction, so a caller that wants entry and balance to succeed or fail together must
 * open one around the call. Reads by ledger transaction go through liveCompanyEntries, which
 * limits them to the current company.
 */
#include "repositories/account_transaction_repository.h"
#include "repositories/record_rows.h"
#include "db/account_balances.h"
#include "db/record_reads.h"

#include "repositories/transaction_repository_support.h"
#include "db/tables/account_transactions_columns.h"
#include "db/tables/accounts_table.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <algorithm>
#include <set>
#include <stdexcept>

using namespace txn_support;

namespace {

AccountTransactionsCompanion rowOf(const AccountTransactionModel& m)
{
    return record_rows::changeSetOf<AccountTransactionsCompanion>(m);
}

}  // namespace

// The function is stored, not its result, so each read asks for the company afresh and follows a
// change of company in the session.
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
    // An empty id counts as no company, so the queries that follow are never filtered by a blank
    // one.
    if (!company || company->isEmpty())
        throw std::runtime_error("No company selected");
    return *company;
}

void AccountTransactionRepository::updateAccountBalance(const QString& accountId)
{
    try {
        auto& a = m_db->accounts();
        // The read has no filter on deletion, so that a removed account (return quietly) can be
        // told from one that was never stored (throw).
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

// Tries an update by id and falls back to insert when no row was changed. The update also matches
// soft-deleted rows, so an id that is already in the table is not inserted a second time.
void AccountTransactionRepository::upsert(const AccountTransactionModel& model)
{
    auto& at = m_db->accountTransactions();
    // An entry moved to another account changes the balance of the account it leaves as well.
    std::optional<QString> previousAccount;
    // Must run before the update, which overwrites the old account id. An entry moved from account
    // A to account B then has B recomputed first and A after it; without this read A would go on
    // counting the entry.
    if (model.id)
        if (auto before = m_db->select(at).where(at.id().equals(*model.id)).getSingleOrNull(); before && before->accountId != model.accountId)
            previousAccount = before->accountId;
    AccountTransactionsCompanion c = rowOf(model);
    // Left unset so that the update keeps the stored id and creation time.
    c.id = db::Value<QString>();
    c.createdAt = db::Value<QDateTime>();
    c.updatedAt = std::optional<QDateTime>(now());
    const int changed = m_db->update(at, c, at.id().equals(model.id.value_or(QString())));
    loggerDavuveZaz().debug(QStringLiteral("_maintainOpeningBalanceTransaction-updated--->%1").arg(changed));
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
    // Read before the update, since getById finds live entries only and could not name the account
    // afterwards. For an id that is already deleted it gives nothing, and no recompute is needed
    // because the entry had stopped counting.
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
    // Taken newest first (put in that order here, not by a sorter: see getByTransactionId).
    std::vector<QString> accounts;
    // The set tells whether an account was met before, while the vector keeps the order of first
    // meeting. Entries on A, B and A, newest first, give A, B, and each is recomputed once.
    std::set<QString> seen;
    // Taken before the update below, after which no live entry would be left to tell which
    // accounts to recompute.
    auto live = m_db->select(at).where(at.transactionId().equals(transactionId) && at.deletedAt().isNull()).get();
    std::stable_sort(live.begin(), live.end(), [](const AccountTransaction& x, const AccountTransaction& y) {
        return x.date.toMSecsSinceEpoch() > y.date.toMSecsSinceEpoch();
    });
    for (const AccountTransaction& r : live)
        if (seen.insert(r.accountId).second)
            accounts.push_back(r.accountId);
    AccountTransactionsCompanion c;
    c.deletedAt = std::optional<QDateTime>(now());
    c.updatedAt = std::optional<QDateTime>(now());
    c.isSynced = 1;
    m_db->update(at, c, at.transactionId().equals(transactionId));
    for (const QString& accountId : accounts)
        updateAccountBalance(accountId);
}

std::optional<AccountTransactionModel> AccountTransactionRepository::getById(const QString& id)
{
    auto& at = m_db->accountTransactions();
    // No company is asked for here, unlike in getByTransactionId, so this works without a selected
    // company and finds entries of any.
    return record_reads::one(m_db->select(at).where(at.id().equals(id) && at.deletedAt().isNull()), map);
}

std::vector<AccountTransactionModel> AccountTransactionRepository::getByTransactionId(const QString& transactionId)
{
    // A transaction's few entries are put newest first here: ordered by the statement, they went
    // through a sorter (a scratch table whose every record the cipher locks and wipes). Read in the
    // order of the transaction's index, equal dates keep that order, as the statement's sort did.
    auto entries = liveCompanyEntries(m_db->accountTransactions().transactionId().equals(transactionId), false);
    // Comparing milliseconds since the epoch compares moments, whatever time zone each date
    // carries.
    std::stable_sort(entries.begin(), entries.end(), [](const AccountTransactionModel& x, const AccountTransactionModel& y) {
        return x.date.toMSecsSinceEpoch() > y.date.toMSecsSinceEpoch();
    });
    return entries;
}

std::vector<AccountTransactionModel> AccountTransactionRepository::liveCompanyEntries(const db::Expr& which, bool ordered)
{
    const QString company = requireCompany();
    auto& at = m_db->accountTransactions();
    auto& a = m_db->accounts();
    std::vector<AccountTransactionModel> out;
    // The company is that of the joined account, not a column of the entry. The inner join also
    // drops an entry whose account row does not exist.
    auto select = m_db->selectJoined(at).innerJoin(a, a.id().equalsColumn(at.accountId())).where(which && at.deletedAt().isNull() && a.companyId().equals(company));
    if (ordered)
        select.orderBy({at.date().desc()});
    for (const db::JoinedRow& r : select.get())
        out.push_back(map(r.read(at)));
    return out;
}

// updateAccountBalance stores this same figure, so a change to the sum changes both the answer
// given here and the cached balance.
double AccountTransactionRepository::getAccountBalance(const QString& accountId)
{
    return account_balances::balance(*m_db, accountId);
}
