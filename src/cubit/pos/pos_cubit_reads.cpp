#include "cubit/pos/pos_cubit.h"

#include "cubit/holder_support.h"
#include "repositories/account_repository.h"
#include "repositories/pos_terminal_session_repository.h"

std::optional<PosTerminalSessionModel> PosCubit::activeSession(const QString& terminalId)
{
    return holder_support::repo<PosTerminalSessionRepository>()->getActiveSession(terminalId);
}

std::optional<PosTerminalSessionModel> PosCubit::deviceSession()
{
    return holder_support::repo<TerminalSessionService>()->getCurrentSession();
}

std::optional<AccountModel> PosCubit::defaultBank(const QString& companyId)
{
    return holder_support::repo<AccountRepository>()->getDefaultBank(companyId);
}

std::optional<AccountModel> PosCubit::cashAccount(const QString& companyId)
{
    return holder_support::repo<AccountRepository>()->getCashAccount(companyId);
}
