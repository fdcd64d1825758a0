#pragma once

#include "models/auth/module_key.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

// The right to open a section of the reports, shared by the report state holders and the report
// files.
namespace reports {

// Whether the signed-in user may open the reports of `section`: the key `reports` opens every
// section. A program without the permission service (a headless tool) allows everything.
QCoro::Task<bool> mayOpen(ModuleKey section);
// The refusal shown for a report the user may not open.
QString refusedText();
// Tests replace the check of one key (for instance with one that answers later); an empty
// function restores the permission service's answer.
using RightCheck = std::function<QCoro::Task<bool>(ModuleKey)>;
void setRightCheckForTests(RightCheck check);

} // namespace reports
