#pragma once

#include "services/staff_permission_service.h"

#include <QCoro/QCoroTask>

class QWidget;

// The rights of the expense screens, checked where an action runs.
namespace expense_rights {

// True when the signed-in user may use `key`: the owner always, staff by their role (loaded first
// when not yet loaded). A program without the permission service allows everything.
QCoro::Task<bool> allows(ModuleKey key);
// allows(), with the refusal shown as an error toast; false also when `screen` went away meanwhile.
QCoro::Task<bool> allowsHere(ModuleKey key, QWidget* screen);
// The refusal as an error toast.
void showRefused();

} // namespace expense_rights
