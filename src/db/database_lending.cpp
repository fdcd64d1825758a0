#include "db/database_lending.h"

#include "db/database_engine.h"
#include "db/sql_value.h"
#include "utils/logger/logger.h"

#include <QCoro/QCoroSignal>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace db::lending {

namespace {

struct Loan {
    std::thread thread;
    std::thread::id lender;
    std::mutex mutex;
    std::condition_variable ended;
    bool running = true; // under `mutex`
    bool joined = false; // the lending thread's alone
    int waits = 0;       // under `mutex`
    // Lives on the lending thread: the hand-over is queued to it.
    std::unique_ptr<HandOver> handOver = std::make_unique<HandOver>();
};

std::mutex g_mutex;
std::unordered_map<const DatabaseEngine*, std::shared_ptr<Loan>> g_loans;
// Loans begun and not yet joined, of any engine: while none, every check is one read.
std::atomic<int> g_unjoined{0};
// The engine the current thread has on loan, and whether it may write (the opening's thread).
thread_local const DatabaseEngine* t_borrowed = nullptr;
thread_local bool t_writes = false;

std::shared_ptr<Loan> find(const DatabaseEngine& engine)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_loans.find(&engine);
    return it == g_loans.end() ? nullptr : it->second;
}

// On the lending thread only.
void join(Loan& loan)
{
    if (loan.joined)
        return;
    if (loan.thread.get_id() == std::this_thread::get_id())
        loan.thread.detach();
    else if (loan.thread.joinable())
        loan.thread.join();
    loan.joined = true;
    g_unjoined.fetch_sub(1);
}

// Starts the loan's thread; the caller has checked that the engine may be lent.
void begin(DatabaseEngine& engine, std::function<void()> work, std::function<void()> handedOver, bool writes)
{
    auto loan = std::make_shared<Loan>();
    loan->lender = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_loans[&engine] = loan;
    }
    g_unjoined.fetch_add(1);
    HandOver* handOver = loan->handOver.get();
    loan->thread = std::thread([&engine, loan, handOver, writes, work = std::move(work), handedOver = std::move(handedOver)]() mutable {
        t_borrowed = &engine;
        t_writes = writes;
        const QString failed = writes ? QStringLiteral("[Database] The opening beside the first screen failed")
                                      : QStringLiteral("[Database] Reads on loan failed");
        try {
            if (work)
                work();
        } catch (const std::exception& e) {
            loggerDavuveZaz().warning(failed + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        } catch (...) {
            loggerDavuveZaz().warning(failed);
        }
        work = nullptr;
        t_borrowed = nullptr;
        t_writes = false;
        {
            std::lock_guard<std::mutex> lock(loan->mutex);
            loan->running = false;
        }
        loan->ended.notify_all();
        // The hand-over object goes only after this thread is joined; a queued call whose
        // receiver is gone by its turn is dropped.
        QMetaObject::invokeMethod(
            handOver,
            [&engine, handOver, handedOver = std::move(handedOver)] {
                const std::shared_ptr<Loan> current = find(engine);
                if (!current || current->handOver.get() != handOver)
                    return;
                join(*current);
                if (handedOver)
                    handedOver();
                emit handOver->handedOver();
            },
            Qt::QueuedConnection);
    });
}

} // namespace

bool lend(DatabaseEngine& engine, std::function<void()> work, std::function<void()> handedOver)
{
    if (!engine.isOpen() || engine.inTransaction() || lent(engine))
        return false;
    begin(engine, std::move(work), std::move(handedOver), false);
    return true;
}

QCoro::Task<void> openBeside(DatabaseEngine& engine)
{
    if (engine.isOpen() || lent(engine))
        co_return;
    // What the opening throws stays with the engine; the thread only logs it.
    begin(engine, [&engine] { engine.connection(); }, {}, true);
    auto opened = handedOver(engine);
    co_await std::move(opened);
}

bool lent(const DatabaseEngine& engine)
{
    const std::shared_ptr<Loan> loan = find(engine);
    return loan && !loan->joined;
}

int waits(const DatabaseEngine& engine)
{
    const std::shared_ptr<Loan> loan = find(engine);
    if (!loan)
        return 0;
    std::lock_guard<std::mutex> lock(loan->mutex);
    return loan->waits;
}

QCoro::Task<void> handedOver(const DatabaseEngine& engine)
{
    const std::shared_ptr<Loan> loan = find(engine);
    if (!loan || loan->joined)
        co_return;
    // The hand-over runs on this thread's loop, so it cannot have passed since the check above.
    co_await qCoro(loan->handOver.get(), &HandOver::handedOver);
}

void awaitReturn(const DatabaseEngine& engine)
{
    if (g_unjoined.load(std::memory_order_acquire) == 0 || t_borrowed == &engine)
        return;
    const std::shared_ptr<Loan> loan = find(engine);
    if (!loan)
        return;
    const bool lender = loan->lender == std::this_thread::get_id();
    // The engine belongs to the thread that lent it; no third thread may use it.
    Q_ASSERT_X(lender, "db::lending::awaitReturn", "a database on loan used by a thread that neither lent nor borrowed it");
    if (lender && loan->joined)
        return;
    {
        std::unique_lock<std::mutex> lock(loan->mutex);
        if (loan->running) {
            ++loan->waits;
            loggerDavuveZaz().warning(QStringLiteral("[Database] A statement waits for the reads on loan to end"));
            loan->ended.wait(lock, [&] { return !loan->running; });
        }
    }
    if (lender)
        join(*loan);
}

void awaitReturnToWrite(const DatabaseEngine& engine)
{
    if (t_borrowed == &engine && !t_writes)
        throw DatabaseException(QStringLiteral("A database on loan is only read"));
    awaitReturn(engine);
}

bool borrowing(const DatabaseEngine& engine)
{
    return t_borrowed == &engine;
}

void forget(const DatabaseEngine& engine)
{
    const std::shared_ptr<Loan> loan = find(engine);
    if (!loan)
        return;
    {
        std::unique_lock<std::mutex> lock(loan->mutex);
        loan->ended.wait(lock, [&] { return !loan->running || loan->thread.get_id() == std::this_thread::get_id(); });
    }
    join(*loan);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_loans.erase(&engine);
}

} // namespace db::lending
