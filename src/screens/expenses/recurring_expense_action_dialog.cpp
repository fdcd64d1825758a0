#include "screens/expenses/recurring_expense_action_dialog.h"

#include "cubit/expense/expense_cubit.h"
#include "generated/app_localizations.h"
#include "models/stored_codes.h"
#include "screens/expenses/expense_rights.h"
#include "utils/app_colors.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/delete_alert_dialog.h"

#include <QPointer>
#include <QWidget>

QCoro::Task<void> RecurringExpenseActionDialog::show(QString action, QWidget* context, std::shared_ptr<ExpenseCubit> cubit, QString message,
                                                     qint64 status, std::function<void()> onSuccess, QString templateId)
{
    QPointer<QWidget> screen(context);
    QCoro::Task<bool> checking = expense_rights::allowsHere(ModuleKey::editExpenses, context);
    if (!co_await std::move(checking))
        co_return;
    const DeleteAlertDialog::Options o{.title = action + QStringLiteral(" Recurring Expense"), .message = message, .confirmText = action,
                                       .cancelText = loc("cancel"), .confirmColor = AppColors::primaryBlue};
    QCoro::Task<bool> asking = DeleteAlertDialog::confirmed(context, o);
    const bool answer = co_await std::move(asking);
    if (!answer || !cubit)
        co_return;
    // A failure is published as ExpenseError while the change runs; a busy holder changes nothing.
    bool failed = cubit->isBusy();
    if (!failed) {
        QMetaObject::Connection watch = QObject::connect(cubit.get(), &CubitBase::changed, cubit.get(), [&failed, c = cubit.get()] {
            if (std::holds_alternative<ExpenseError>(c->state()))
                failed = true;
        });
        QCoro::Task<void> change = cubit->updateRecurringExpenseStatus(templateId, status);
        co_await std::move(change);
        QObject::disconnect(watch);
    }
    if (!screen)
        co_return;
    if (failed) {
        CommonSnackbar::showError(QStringLiteral("Failed to ") + action + QStringLiteral(" recurring expense"));
        co_return;
    }
    const QString done = status == RecurringExpenseStatus::paused ? QStringLiteral("paused") : status == RecurringExpenseStatus::active ? QStringLiteral("resumed") : QStringLiteral("stopped");
    CommonSnackbar::showSuccess(QStringLiteral("Recurring expense ") + done + QStringLiteral(" successfully"));
    if (onSuccess)
        onSuccess();
}

QCoro::Task<void> RecurringExpenseActionDialog::showPause(QWidget* context, std::shared_ptr<ExpenseCubit> cubit, std::function<void()> onSuccess,
                                                          QString templateId)
{
    return show(QStringLiteral("Pause"), context, std::move(cubit), QStringLiteral("Are you sure you want to pause this recurring expense?"), 2,
                std::move(onSuccess), std::move(templateId));
}

QCoro::Task<void> RecurringExpenseActionDialog::showResume(QWidget* context, std::shared_ptr<ExpenseCubit> cubit, std::function<void()> onSuccess,
                                                           QString templateId)
{
    return show(QStringLiteral("Resume"), context, std::move(cubit), QStringLiteral("Are you sure you want to resume this recurring expense?"), 1,
                std::move(onSuccess), std::move(templateId));
}

QCoro::Task<void> RecurringExpenseActionDialog::showStop(QWidget* context, std::shared_ptr<ExpenseCubit> cubit, std::function<void()> onSuccess,
                                                         QString templateId)
{
    return show(QStringLiteral("Stop"), context, std::move(cubit),
                QStringLiteral("Are you sure you want to stop this recurring expense? This will mark it as completed."), 3, std::move(onSuccess),
                std::move(templateId));
}
