#include "db/database_opener_thread.h"

#include "db/database_engine.h"
#include "utils/logger/logger.h"

#include <QCoro/QCoroSignal>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace db::opener_thread {

namespace {

struct Opening {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable ended;
    bool running = true; // under `mutex`
    bool joined = false; // the starting thread's alone
    int waits = 0;       // under `mutex`
    // Lives on the starting thread: the hand-over is queued to it.
    std::unique_ptr<HandOver> handOver = std::make_unique<HandOver>();
};

std::mutex g_mutex;
std::unordered_map<const DatabaseEngine*, std::shared_ptr<Opening>> g_openings;
// Openings started and not yet joined, in any engine: while none, every check is one read.
std::atomic<int> g_unjoined{0};
// The engine whose opening the current thread runs.
thread_local const DatabaseEngine* t_opening = nullptr;

std::shared_ptr<Opening> find(const DatabaseEngine& engine)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    const auto it = g_openings.find(&engine);
    return it == g_openings.end() ? nullptr : it->second;
}

void join(Opening& opening)
{
    if (opening.joined)
        return;
    // The opening thread's own work may hold the last reference to the engine: it then ends the
    // engine itself and cannot wait for itself.
    if (opening.thread.get_id() == std::this_thread::get_id())
        opening.thread.detach();
    else if (opening.thread.joinable())
        opening.thread.join();
    opening.joined = true;
    g_unjoined.fetch_sub(1);
}

} // namespace

bool start(DatabaseEngine& engine, std::function<void()> after, std::function<void()> handedOver)
{
    if (engine.isOpen() || find(engine))
        return false;
    auto opening = std::make_shared<Opening>();
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_openings[&engine] = opening;
    }
    g_unjoined.fetch_add(1);
    HandOver* handOver = opening->handOver.get();
    opening->thread = std::thread([&engine, opening, handOver, after = std::move(after),
                                   handedOver = std::move(handedOver)]() mutable {
        t_opening = &engine;
        try {
            engine.connection();
            if (after)
                after();
            after = nullptr;
        } catch (const std::exception& e) {
            loggerDavuveZaz().error(QStringLiteral("[Database] The opening failed: ") + QString::fromUtf8(e.what()));
        } catch (...) {
            loggerDavuveZaz().error(QStringLiteral("[Database] The opening failed"));
        }
        t_opening = nullptr;
        {
            std::lock_guard<std::mutex> lock(opening->mutex);
            opening->running = false;
        }
        opening->ended.notify_all();
        // The hand-over object outlives this call: it goes only after this thread is joined. A
        // queued call whose receiver is gone by its turn is dropped.
        QMetaObject::invokeMethod(
            handOver,
            [&engine, handOver, handedOver = std::move(handedOver)] {
                // An engine ended since is forgotten (a waiting task may keep this object).
                const std::shared_ptr<Opening> current = find(engine);
                if (!current || current->handOver.get() != handOver)
                    return;
                awaitEnd(engine);
                if (handedOver)
                    handedOver();
                emit handOver->handedOver();
            },
            Qt::QueuedConnection);
    });
    return true;
}

bool running(const DatabaseEngine& engine)
{
    const std::shared_ptr<Opening> opening = find(engine);
    return opening && !opening->joined;
}

int waits(const DatabaseEngine& engine)
{
    const std::shared_ptr<Opening> opening = find(engine);
    if (!opening)
        return 0;
    std::lock_guard<std::mutex> lock(opening->mutex);
    return opening->waits;
}

QCoro::Task<void> handedOver(const DatabaseEngine& engine)
{
    const std::shared_ptr<Opening> opening = find(engine);
    if (!opening || opening->joined)
        co_return;
    // The hand-over runs on this thread's loop, so it cannot have passed since the check above.
    co_await qCoro(opening->handOver.get(), &HandOver::handedOver);
}

void awaitEnd(const DatabaseEngine& engine)
{
    if (g_unjoined.load(std::memory_order_acquire) == 0 || t_opening == &engine)
        return;
    const std::shared_ptr<Opening> opening = find(engine);
    if (!opening || opening->joined)
        return;
    {
        std::unique_lock<std::mutex> lock(opening->mutex);
        if (opening->running) {
            ++opening->waits;
            loggerDavuveZaz().warning(QStringLiteral("[Database] A statement waits for the opening to end"));
            opening->ended.wait(lock, [&] { return !opening->running; });
        }
    }
    join(*opening);
}

void forget(const DatabaseEngine& engine)
{
    std::shared_ptr<Opening> opening = find(engine);
    if (!opening)
        return;
    join(*opening);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_openings.erase(&engine);
}

} // namespace db::opener_thread
