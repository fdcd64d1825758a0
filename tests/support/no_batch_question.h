#pragma once

// The save's question about lines of batch-kept items that take no batch, answered as a user does.

#include "generated/app_localizations.h"
#include "widgets/common/delete_alert_dialog.h"

#include <QApplication>
#include <QLabel>

namespace test_support {

// The question while it shows, else none.
inline DeleteAlertDialog* shownNoBatchQuestion()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (auto* dialog : top->findChildren<DeleteAlertDialog*>())
            if (dialog->isVisible())
                for (auto* label : dialog->findChildren<QLabel*>())
                    if (label->text() == loc("noBatchQuestionTitle"))
                        return dialog;
    return nullptr;
}

// Presses "Save without" (true) or "Pick batches" on the question when it shows; whether it showed.
inline bool answerNoBatchQuestion(bool saveWithout)
{
    DeleteAlertDialog* question = shownNoBatchQuestion();
    if (!question)
        return false;
    if (saveWithout)
        question->confirm();
    else
        question->cancel();
    return true;
}

} // namespace test_support
