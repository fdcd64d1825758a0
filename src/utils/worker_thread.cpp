#include "utils/worker_thread.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QThread>

#include <exception>
#include <memory>

QCoro::Task<void> runOnWorkerThread(std::function<void()> work)
{
    std::exception_ptr error;
    // The worker's end is a finished future: awaited after the start, it is seen however early the
    // work ends. (Waiting for the thread's own end after start() missed an end that came before the
    // wait was connected, and the caller then waited for ever.)
    QPromise<void> ended;
    QFuture<void> end = ended.future();
    ended.start();
    std::unique_ptr<QThread> worker(QThread::create([&work, &error, &ended] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        ended.finish();
    }));
    worker->start();
    co_await end;
    worker->wait();
    if (error)
        std::rethrow_exception(error);
}
