/*
 * Turns repository reads into account states for the listeners. Both loaders first emit a loading
 * state, then either the loaded data or an AccountFailure with the message, so an exception from
 * the repositories does not leave them. cashAccount and statementRows bypass the states and return
 * their result directly.
 */
#include "cubit/account/account_cubit.h"

#include "repositories/account_repository.h"
#include "repositories/account_transaction_repository.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

AccountCubit::AccountCubit(std::shared_ptr<AccountRepository> accounts, std::shared_ptr<AccountTransactionRepository> entries)
    : Cubit<AccountState>(AccountInitial{})
    , m_accounts(std::move(accounts))
    , m_entries(std::move(entries))
{
}

QCoro::Task<void> AccountCubit::loadAccounts()
{
    emitState(AccountLoading{});
    const auto company = SessionManager::getCompanyId();
    // A missing company id and an empty one are treated alike, and no query is run for either.
    if (!company || company->isEmpty()) {
        emitState(AccountFailure{QStringLiteral("No company ID in session")});
        co_return;
    }
    try {
        emitState(AccountLoaded{m_accounts->getAll(*company, true)});
        loggerDavuveZaz().info(QStringLiteral("[Bank] AccountCubit loadAccounts loaded successfully"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Bank] AccountCubit loadAccounts e:") + QString::fromUtf8(e.what()));
        emitState(AccountFailure{QString::fromUtf8(e.what())});
    }
}

QCoro::Task<void> AccountCubit::loadPaginatedAccountTransactions(QString accountId, std::optional<QDateTime> fromDate, int pageIndex,
                                                                 int pageSize, std::optional<QDateTime> toDate)
{
    emitState(AccountTransactionsPaginatedLoading{});
    try {
        // Thrown inside the try so that a bad page ends as an AccountFailure like a database
        // error. Pages count from 0.
        if (pageSize <= 0 || pageIndex < 0)
            throw std::invalid_argument("Invalid page");
        auto rows = m_entries->getPaginatedByAccountId(accountId, fromDate, pageIndex, pageSize, toDate);
        // Must use the same account and dates as the rows, since hasNextPage works from it: 45
        // entries at 20 a page make 3 pages, so pages 0 and 1 have a next one and page 2 does not.
        const qint64 total = m_entries->getTotalCountByAccountId(accountId, fromDate, toDate);
        emitState(AccountTransactionsPaginatedLoaded{std::move(rows), total, pageIndex, pageSize, accountId});
        loggerDavuveZaz().info(QStringLiteral("[Bank] AccountCubit loadPaginatedAccountTransactions loaded successfully"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[Bank] AccountCubit loadPaginatedAccountTransactions e:") + QString::fromUtf8(e.what()));
        emitState(AccountFailure{QString::fromUtf8(e.what())});
    }
    // Nothing is awaited here, so this statement is what makes the function a coroutine; without
    // it the Task return type would not compile.
    co_return;
}

std::optional<AccountModel> AccountCubit::cashAccount(const QString& companyId) const
{
    return m_accounts->getCashAccount(companyId);
}

std::vector<AccountStatementRow> AccountCubit::statementRows(const QString& accountId, const std::optional<QDateTime>& fromDate,
                                                             const std::optional<QDateTime>& toDate) const
{
    return m_entries->getAllForExportByAccountId(accountId, fromDate, toDate);
}
