#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

class QWidget;

// The question before a save whose lines of batch-kept items take no batch: "Pick batches" (the
// save stops, the lines stay as they are) or "Save without" (the lines are saved without batches;
// the items' stock moves and their batches do not).
namespace no_batch_question {

// Shows the question over the window of `context`; true for "Save without". No context, or the
// question closed from outside: false.
QCoro::Task<bool> ask(QWidget* context, QStringList itemNames);

} // namespace no_batch_question
