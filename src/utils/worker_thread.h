#pragma once

#include <QCoro/QCoroTask>

#include <functional>

// Runs `work` on a thread of its own and resumes the caller when it is done, so the window keeps
// answering during a long build; what `work` throws is thrown here.
QCoro::Task<void> runOnWorkerThread(std::function<void()> work);
