#pragma once

#include "utils/startup_wait.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>

// Awaits the next `ended` of a TaskEndSignal, or the time-out; true when the signal came.
//
// In place of qCoro(signal) for signals that may be emitted again before the waiter runs: the
// awaited-signal helper connects a queued call that points into the waiter's frame, and Qt still
// delivers a call already queued after the disconnection, so a second emission (or a time-out
// racing the signal) resumed a finished waiter or read its freed frame. Here every queued call
// holds the wait's own shared state and wakes the waiter at most once; a waiter destroyed while
// suspended is never woken.
class NextEnd {
public:
    explicit NextEnd(TaskEndSignal* signal, std::chrono::milliseconds timeout = std::chrono::milliseconds(-1))
        : m_signal(signal)
        , m_timeout(timeout)
        , m_state(std::make_shared<State>())
    {
    }
    NextEnd(const NextEnd&) = delete;
    NextEnd& operator=(const NextEnd&) = delete;
    ~NextEnd()
    {
        m_state->done = true; // a call still queued finds the wait over
        QObject::disconnect(m_state->connection);
        // Possibly inside the timer's own time-out: deleted once that is over.
        if (m_state->timer) {
            m_state->timer->stop();
            m_state->timer.release()->deleteLater();
        }
    }

    // The wait itself; the NextEnd must outlive it (a named local awaited in place).
    struct Awaiter {
        NextEnd* wait;
        bool await_ready() const noexcept { return wait->m_signal == nullptr; }
        void await_suspend(std::coroutine_handle<> waiter) { wait->start(waiter); }
        bool await_resume() const noexcept { return wait->m_state->signalled; }
    };
    Awaiter operator co_await() & { return Awaiter{this}; }

private:
    struct State {
        std::coroutine_handle<> waiter;
        QMetaObject::Connection connection;
        std::unique_ptr<QTimer> timer;
        bool done = false;
        bool signalled = false;
    };
    void start(std::coroutine_handle<> waiter)
    {
        m_state->waiter = waiter;
        std::shared_ptr<State> state = m_state;
        m_state->connection = QObject::connect(m_signal, &TaskEndSignal::ended, m_signal, [state] { wake(state, true); }, Qt::QueuedConnection);
        if (m_timeout.count() >= 0) {
            m_state->timer = std::make_unique<QTimer>();
            m_state->timer->setSingleShot(true);
            std::weak_ptr<State> weak = m_state;
            QObject::connect(m_state->timer.get(), &QTimer::timeout, m_state->timer.get(), [weak] {
                if (auto s = weak.lock())
                    wake(s, false);
            });
            m_state->timer->start(m_timeout);
        }
    }
    static void wake(const std::shared_ptr<State>& state, bool signalled)
    {
        if (state->done)
            return;
        state->done = true;
        state->signalled = signalled;
        QObject::disconnect(state->connection);
        if (state->timer)
            state->timer->stop();
        state->waiter.resume();
    }

    TaskEndSignal* m_signal;
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<State> m_state;
};
