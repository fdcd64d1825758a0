#include "repositories/account_repository.h"
#include "repositories/record_rows.h"
#include "db/record_reads.h"

#include "repositories/sync_marks.h"
#include "utils/bounded_json.h"
#include "repositories/transaction_repository_support.h"
#include "db/tables/accounts_columns.h"

#include <stdexcept>

using namespace txn_support;

namespace {

AccountsCompanion rowOf(const AccountModel& m)
{
    auto c = record_rows::changeSetOf<AccountsCompanion>(m);
    c.details = m.details ? std::optional<QString>(QString::fromStdString(m.details->dump())) : std::nullopt;
    return c;
}

}  // namespace

AccountRepository::AccountRepository(std::shared_ptr<AppDatabase> database)
    : m_db(std::move(database))
{
}

AccountModel AccountRepository::map(const Account& r)
{
    auto m = db::namedColumnsOf<AccountModel>(r);
    if (r.details) {
        std::optional<OrderedJson> details = bounded_json::parse(*r.details);
        if (!details || !details->is_object())
            throw std::runtime_error("Account details are not a JSON object");
        m.details = std::move(details);
    }
    return m;
}

std::vector<AccountModel> AccountRepository::getAll(const QString& companyId, bool includeCash)
{
    auto& a = m_db->accounts();
    db::Expr e = a.deletedAt().isNull() && a.companyId().equals(companyId);
    if (!includeCash)
        e = e && a.type().equals(1);
    return record_reads::all(m_db->select(a).where(e), map);
}

db::WatchSubscription AccountRepository::watchAccountsAndEntries(std::function<void()> onChange)
{
    return m_db->watchTables({QStringLiteral("accounts"), QStringLiteral("account_transactions")}, std::move(onChange));
}

std::optional<AccountModel> AccountRepository::getById(const QString& id)
{
    auto& a = m_db->accounts();
    return record_reads::one(m_db->select(a).where(a.id().equals(id) && a.deletedAt().isNull()), map);
}

std::optional<AccountModel> AccountRepository::getCashAccount(const QString& companyId)
{
    auto& a = m_db->accounts();
    return record_reads::one(m_db->select(a).where(a.type().equals(2) && a.deletedAt().isNull() && a.companyId().equals(companyId)),
                             map);
}

std::optional<AccountModel> AccountRepository::getDefaultBank(const QString& companyId)
{
    auto& a = m_db->accounts();
    return record_reads::one(m_db->select(a)
                                 .where(a.type().equals(1) && a.isDefault().equals(true) && a.deletedAt().isNull() && a.companyId().equals(companyId)),
                             map);
}

void AccountRepository::insert(const AccountModel& model)
{
    m_db->insert(m_db->accounts(), rowOf(model));
}

void AccountRepository::upsert(const AccountModel& model)
{
    const QString id = requireId(model.id, "AccountModel");
    auto& a = m_db->accounts();
    AccountsCompanion c = rowOf(model);
    c.id = db::Value<QString>();
    c.createdAt = db::Value<QDateTime>();
    c.version = sync_marks::keptVersion(*m_db, a, id, model.version);
    c.updatedAt = std::optional<QDateTime>(now());
    if (m_db->update(a, c, a.id().equals(id)) == 0)
        insert(model);
}

void AccountRepository::setBalance(const QString& id, double balance)
{
    const auto account = getById(id);
    if (!account)
        throw std::runtime_error(("Account with ID " + id + " not found").toStdString());
    setBalance(*account, balance);
}

void AccountRepository::setBalance(const AccountModel& stored, double balance)
{
    // An unchanged balance leaves the row alone, so re-marking entries after an accepted push
    // does not mark the account unsent again.
    if (stored.currentBalance == balance || !stored.id)
        return;
    auto& a = m_db->accounts();
    AccountsCompanion c;
    c.currentBalance = balance;
    c.updatedAt = std::optional<QDateTime>(now());
    c.isSynced = false;
    m_db->update(a, c, a.id().equals(*stored.id));
}

void AccountRepository::applySyncSuccess(const QString& id, std::optional<qint64> version)
{
    sync_marks::applySyncSuccess<sync_marks::Stamp::Now>(*m_db, m_db->accounts(), id, version);
}

void AccountRepository::markAccountSynced(const QString& id)
{
    auto& a = m_db->accounts();
    sync_marks::markSyncedNow(*m_db, a, a.id().equals(id));
}

void AccountRepository::setConflictState(const QString& id, bool hasConflict)
{
    sync_marks::setConflictState<sync_marks::Stamp::Now>(*m_db, m_db->accounts(), id, hasConflict);
}
