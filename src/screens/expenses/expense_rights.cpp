#include "screens/expenses/expense_rights.h"

#include "generated/app_localizations.h"
#include "services/money/holder_permissions.h"
#include "widgets/common/common_snackbar.h"

namespace expense_rights {

QCoro::Task<bool> allows(ModuleKey key)
{
    QCoro::Task<bool> check = holder_permissions::allows(key);
    co_return co_await std::move(check);
}

void showRefused() { CommonSnackbar::showError(loc("expenseNoPermission")); }

} // namespace expense_rights
