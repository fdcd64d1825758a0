#pragma once

#include "generated/app_localizations.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

// The question of askToLeaveUnsavedInput shown for `scope`: the desktop's box (a child of the
// editor), or the phone layout's dialog in the modal layer of the editor's window; none while
// neither is shown.
inline QWidget* shownUnsavedQuestion(QWidget* scope)
{
    if (!scope)
        return nullptr;
    if (auto* box = scope->findChild<QMessageBox*>(QStringLiteral("unsavedChangesDialog")); box && box->isVisible())
        return box;
    if (QWidget* window = scope->window())
        for (QWidget* w : window->findChildren<QWidget*>(QStringLiteral("unsavedChangesDialog")))
            if (w->isVisible() && !qobject_cast<QMessageBox*>(w))
                return w;
    return nullptr;
}

// Presses "Leave" (or "Cancel") of a shown question; false when it has no such button.
inline bool answerUnsavedQuestion(QWidget* question, bool leave)
{
    if (!question)
        return false;
    const QString wanted = leave ? loc("saleEdLeave") : loc("cancel");
    for (QAbstractButton* b : question->findChildren<QAbstractButton*>())
        if (b->text() == wanted && b->isVisible()) {
            QTest::mouseClick(b, Qt::LeftButton);
            return true;
        }
    return false;
}
