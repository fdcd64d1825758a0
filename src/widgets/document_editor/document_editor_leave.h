#pragma once

#include <QCoro/QCoroTask>

class QWidget;

// Asks whether to leave an editor that holds unsaved input ("Cancel" / "Leave"); completes with
// true for "Leave". The box is a child of `parent`, named "unsavedChangesDialog"; in the phone
// layout the question is a dialog of that name inside the window's modal layer (a
// DeleteAlertDialog), which Back and Escape close as "Cancel".
QCoro::Task<bool> askToLeaveUnsavedInput(QWidget* parent);
