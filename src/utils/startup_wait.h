#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QObject>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// Tells a waiting coroutine that a watched task has ended.
class TaskEndSignal : public QObject {
    Q_OBJECT
signals:
    void ended();
};

namespace startup_wait_detail {

template <typename T>
struct WaitState {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    TaskEndSignal signal;
};

template <typename T>
QCoro::Task<void> watch(QCoro::Task<T> task, std::shared_ptr<WaitState<T>> state)
{
    try {
        state->value = co_await std::move(task);
    } catch (...) {
        state->error = std::current_exception();
    }
    state->done = true;
    emit state->signal.ended();
}

template <typename T>
QCoro::Task<std::optional<T>> catchValue(QCoro::Task<T> task, std::exception_ptr* error)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
        co_return std::nullopt;
    }
}

inline QCoro::Task<void> catchVoid(QCoro::Task<void> task, std::exception_ptr* error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
}

} // namespace startup_wait_detail

// Runs a nested event loop until `task` ends and gives its result, rethrowing its failure.
// (QCoro::waitFor never returns when the task fails after its first suspension.)
template <typename T>
T waitForTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(startup_wait_detail::catchVoid(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result = QCoro::waitFor(startup_wait_detail::catchValue<T>(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}

// Waits for `task` at most `timeout`. The task's result, or none when the time ran out (the task
// then goes on by itself and its result is dropped); the task's failure is rethrown.
template <typename T>
QCoro::Task<std::optional<T>> awaitWithTimeout(QCoro::Task<T> task, std::chrono::milliseconds timeout)
{
    auto state = std::make_shared<startup_wait_detail::WaitState<T>>();
    // Started at once; dropping the handle leaves it running until it ends.
    auto watcher = startup_wait_detail::watch<T>(std::move(task), state);
    if (!state->done)
        co_await qCoro(&state->signal, &TaskEndSignal::ended, timeout);
    if (!state->done)
        co_return std::nullopt;
    if (state->error)
        std::rethrow_exception(state->error);
    co_return std::move(state->value);
}
