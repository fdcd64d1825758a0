#include "screens/expenses/expense_rights.h"

#include "generated/app_localizations.h"
#include "services/money/holder_permissions.h"
#include "widgets/common/common_snackbar.h"

#include <QPointer>
#include <QWidget>

namespace expense_rights {

QCoro::Task<bool> allows(ModuleKey key)
{
    QCoro::Task<bool> check = holder_permissions::allows(key);
    co_return co_await std::move(check);
}

QCoro::Task<bool> allowsHere(ModuleKey key, QWidget* screen)
{
    QPointer<QWidget> alive(screen);
    QCoro::Task<bool> check = allows(key);
    const bool allowed = co_await std::move(check);
    if (!alive)
        co_return false;
    if (!allowed)
        showRefused();
    co_return allowed;
}

void showRefused() { CommonSnackbar::showError(loc("expenseNoPermission")); }

} // namespace expense_rights
