#include "db/database_lending.h"

#include "db/database_engine.h"
#include "db/sql_value.h"
#include "platform/logger/logger.h"

#include <QCoro/QCoroSignal>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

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
    // A loan that gives way: the lending thread stops its work instead of waiting for it.
    bool givesWay = false;
    std::atomic<bool> stopAsked{false};
    std::function<void()> interrupt; // the running statement's interruption; any thread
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
// The borrowing thread's flag that its loan is to give way (none for a loan that does not).
thread_local const std::atomic<bool>* t_stopAsked = nullptr;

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
void begin(DatabaseEngine& engine, std::function<void()> work, std::function<void()> handedOver, bool writes, bool givesWay = false)
{
    auto loan = std::make_shared<Loan>();
    loan->lender = std::this_thread::get_id();
    if (givesWay) {
        loan->givesWay = true;
        // The engine is open (checked by the caller): its connection stays for the engine's life.
        SqliteConnection& c = engine.connection();
        using Interrupt = void (*)(sqlite3*);
        const auto interrupt = reinterpret_cast<Interrupt>(c.library()->symbol("sqlite3_interrupt"));
        if (interrupt && c.handle())
            loan->interrupt = [interrupt, handle = c.handle()] { interrupt(handle); };
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_loans[&engine] = loan;
    }
    g_unjoined.fetch_add(1);
    HandOver* handOver = loan->handOver.get();
    loan->thread = std::thread([&engine, loan, handOver, writes, work = std::move(work), handedOver = std::move(handedOver)]() mutable {
        t_borrowed = &engine;
        t_writes = writes;
        t_stopAsked = loan->givesWay ? &loan->stopAsked : nullptr;
        const QString failed = writes ? QStringLiteral("[Database] The opening beside the first screen failed")
                                      : QStringLiteral("[Database] Reads on loan failed");
        try {
            if (work)
                work();
        } catch (const std::exception& e) {
            if (!loan->stopAsked.load())
                loggerDavuveZaz().warning(failed + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        } catch (...) {
            if (!loan->stopAsked.load())
                loggerDavuveZaz().warning(failed);
        }
        work = nullptr;
        t_borrowed = nullptr;
        t_writes = false;
        t_stopAsked = nullptr;
        {
            std::lock_guard<std::mutex> lock(loan->mutex);
            loan->running = false;
        }
        loan->ended.notify_all();
        // The hand-over holds the loan, so its object lives until the hand-over has run on the
        // lending thread, also when a later loan of the engine has taken this one's place (the
        // lending thread joined this one before it could begin another).
        QMetaObject::invokeMethod(
            handOver,
            [loan, handedOver = std::move(handedOver)] {
                join(*loan);
                if (handedOver)
                    handedOver();
                emit loan->handOver->handedOver();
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

QCoro::Task<ReadOutcome> readGivingWay(DatabaseEngine& engine, std::function<void()> read)
{
    if (!engine.isOpen() || engine.inTransaction() || lent(engine))
        co_return ReadOutcome::refused;
    struct Ending {
        ReadOutcome outcome = ReadOutcome::failed;
    };
    auto ending = std::make_shared<Ending>();
    std::shared_ptr<Loan> loan;
    begin(
        engine,
        [ending, read = std::move(read)] {
            try {
                read();
                ending->outcome = ReadOutcome::done;
            } catch (...) {
                ending->outcome = t_stopAsked && t_stopAsked->load() ? ReadOutcome::gaveWay : ReadOutcome::failed;
                if (ending->outcome == ReadOutcome::failed)
                    throw; // logged by the loan
            }
        },
        {}, false, true);
    loan = find(engine);
    if (loan && !loan->joined)
        co_await qCoro(loan->handOver.get(), &HandOver::handedOver);
    co_return ending->outcome;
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

bool askedToGiveWay()
{
    return t_stopAsked && t_stopAsked->load();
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
    if (t_borrowed == &engine) {
        // A loan that is to give way stops at its next statement.
        if (t_stopAsked && t_stopAsked->load())
            throw DatabaseException(QStringLiteral("The reads on loan gave way"));
        return;
    }
    if (g_unjoined.load(std::memory_order_acquire) == 0)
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
        if (loan->running && loan->givesWay) {
            // Asked again until the work has ended: an interruption between two statements
            // finds none running, and the next one sees the flag.
            ++loan->waits;
            loan->stopAsked.store(true);
            while (loan->running) {
                if (loan->interrupt)
                    loan->interrupt();
                loan->ended.wait_for(lock, std::chrono::milliseconds(1));
            }
        } else if (loan->running) {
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

void endLoans()
{
    std::vector<const DatabaseEngine*> engines;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const auto& [engine, loan] : g_loans)
            if (loan->lender == std::this_thread::get_id())
                engines.push_back(engine);
    }
    for (const DatabaseEngine* engine : engines)
        awaitReturn(*engine);
}

} // namespace db::lending
