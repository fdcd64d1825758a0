#include "utils/worker_thread.h"

#include <QCoro/QCoroThread>
#include <QThread>

#include <exception>
#include <memory>

QCoro::Task<void> runOnWorkerThread(std::function<void()> work)
{
    std::exception_ptr error;
    std::unique_ptr<QThread> worker(QThread::create([&work, &error] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
    }));
    worker->start();
    auto watched = qCoro(worker.get());
    auto finished = watched.waitForFinished(std::chrono::milliseconds(-1));
    co_await std::move(finished);
    worker->wait();
    if (error)
        std::rethrow_exception(error);
}
