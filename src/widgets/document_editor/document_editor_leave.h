#pragma once

#include <QCoro/QCoroTask>

class QWidget;

// Asks whether to leave an editor that holds unsaved input ("Cancel" / "Leave"); completes with
// true for "Leave". The box is a child of `parent`, named "unsavedChangesDialog".
QCoro::Task<bool> askToLeaveUnsavedInput(QWidget* parent);
