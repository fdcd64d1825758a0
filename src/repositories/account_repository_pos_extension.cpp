#include "repositories/account_repository_pos_extension.h"

#include "db/app_database.h"
#include "repositories/account_repository.h"
#include "db/tables/accounts_table.h"
#include "platform/logger/logger.h"

namespace {

std::optional<AccountModel> defaultOfType(AppDatabase& db, const QString& companyId, qint64 type)
{
    auto& t = db.accounts();
    const db::Expr live = t.companyId().equals(companyId) && t.type().equals(type) && t.deletedAt().isNull();
    // Two defaults (made on two devices) or several accounts without one are not an error at the
    // counter: the oldest default serves, else the oldest account (of two made at one moment,
    // the first written). One statement, the first entry of the company's index of its live
    // accounts by type, defaults first: no account is read but the one given.
    const auto rows = db.select(t)
                          .where(live)
                          .orderBy({t.isDefault().desc(), t.createdAt().asc(),
                                    db::OrderTerm{db::Expr::raw(QStringLiteral("%1.rowid").arg(db::quoteIdentifier(t.aliasedName())))}})
                          .limit(1)
                          .get();
    if (rows.empty())
        return std::nullopt;
    AccountModel m = AccountRepository::map(rows.front());
    m.version = 1;
    m.hasConflict = false;
    return m;
}

} // namespace

AccountRepositoryPosExtension::AccountRepositoryPosExtension(AppDatabase& database)
    : m_db(database)
{
}

std::optional<AccountModel> AccountRepositoryPosExtension::getDefaultCashAccount(const QString& companyId)
{
    loggerDavuveZaz().info(QStringLiteral("[POS] AccountRepository getDefaultCashAccount"));
    return defaultOfType(m_db, companyId, 2);
}

std::optional<AccountModel> AccountRepositoryPosExtension::getDefaultBankAccount(const QString& companyId)
{
    return defaultOfType(m_db, companyId, 1);
}

std::vector<AccountModel> AccountRepositoryPosExtension::getAccountsForPOS(const QString& companyId)
{
    loggerDavuveZaz().info(QStringLiteral("[POS] AccountRepository getAccountsForPOS"));
    auto& t = m_db.accounts();
    std::vector<AccountModel> out;
    for (const auto& r : m_db.select(t)
                             .where(t.companyId().equals(companyId) && t.deletedAt().isNull())
                             .orderBy({t.isDefault().desc(), t.name().asc()})
                             .get()) {
        AccountModel m = AccountRepository::map(r);
        m.version = 1;
        m.hasConflict = false;
        out.push_back(std::move(m));
    }
    return out;
}
