#include "widgets/document_editor/no_batch_question.h"

#include "generated/app_localizations.h"
#include "utils/app_colors.h"
#include "widgets/common/delete_alert_dialog.h"

#include <QPointer>
#include <QWidget>

namespace no_batch_question {

QCoro::Task<bool> ask(QWidget* context, QStringList itemNames)
{
    if (!context)
        co_return false;
    QStringList quoted;
    for (const QString& name : itemNames)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    DeleteAlertDialog::Options o;
    o.title = loc("noBatchQuestionTitle");
    o.message = locFormat("noBatchQuestionText", {quoted.join(QStringLiteral(", "))});
    o.confirmText = loc("noBatchSaveWithout");
    o.cancelText = loc("noBatchPickBatches");
    o.confirmColor = AppColors::primaryBlue;
    QCoro::Task<std::optional<bool>> shown = DeleteAlertDialog::show(context, o);
    const std::optional<bool> answer = co_await std::move(shown);
    co_return answer.value_or(false);
}

} // namespace no_batch_question
