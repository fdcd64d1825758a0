#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class ExpenseCubit;
class QWidget;

// Confirms a status change of a recurring-expense template (pause, resume, stop), carries it out
// through the expense state holder and reports the outcome in a toast. The user's right to edit
// expenses is checked when the action runs, before anything is asked.
class RecurringExpenseActionDialog {
public:
    // Completes when the change is done, refused or cancelled. The toast and `onSuccess` follow
    // only while `context` is still shown.
    static QCoro::Task<void> show(QString action, QWidget* context, std::shared_ptr<ExpenseCubit> cubit, QString message, qint64 status,
                                  std::function<void()> onSuccess, QString templateId);
    static QCoro::Task<void> showPause(QWidget* context, std::shared_ptr<ExpenseCubit> cubit, std::function<void()> onSuccess, QString templateId);
    static QCoro::Task<void> showResume(QWidget* context, std::shared_ptr<ExpenseCubit> cubit, std::function<void()> onSuccess, QString templateId);
    static QCoro::Task<void> showStop(QWidget* context, std::shared_ptr<ExpenseCubit> cubit, std::function<void()> onSuccess, QString templateId);
};
