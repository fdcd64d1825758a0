#include "cubit/pos/pos_cubit.h"

#include "repositories/account_repository.h"
#include "repositories/pos_terminal_session_repository.h"

std::optional<PosTerminalSessionModel> PosCubit::activeSession(const QString& terminalId) const
{
    return m_stores.sessionRows->getActiveSession(terminalId);
}

std::optional<PosTerminalSessionModel> PosCubit::deviceSession() const
{
    return m_stores.sessions->getCurrentSession();
}

std::optional<AccountModel> PosCubit::defaultBank(const QString& companyId) const
{
    return m_stores.accounts->getDefaultBank(companyId);
}

std::optional<AccountModel> PosCubit::cashAccount(const QString& companyId) const
{
    return m_stores.accounts->getCashAccount(companyId);
}
