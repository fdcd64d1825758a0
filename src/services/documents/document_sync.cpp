#include "services/documents/document_sync.h"

#include "sync/sync_outbox.h"
#include "sync/sync_outbox_stage.h"
#include "platform/logger/logger.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <coroutine>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <utility>

namespace {

// The bodies of one committed change, with its place in the order of hand-over.
struct HandedChange {
    std::uint64_t ticket = 0;
    std::vector<StagedRecord> sends;
};

// The sends handed over and not yet ended. One runner at a time sends them, so the order of
// hand-over is the order of the sends.
struct Registry {
    std::deque<HandedChange> changes;
    std::uint64_t lastHanded = 0;
    std::uint64_t lastEnded = 0;
    int bodies = 0;
    bool running = false;
    // Raised when tests start afresh: a runner of an older generation stops at its next step.
    std::uint64_t generation = 0;
    std::vector<std::pair<std::uint64_t, std::coroutine_handle<>>> waiters;
};

Registry& registry()
{
    static Registry r;
    return r;
}

// Runs `fn` on the event loop's next turn (at once when there is no application object).
void onNextTurn(std::function<void()> fn)
{
    if (auto* app = QCoreApplication::instance())
        QTimer::singleShot(0, app, std::move(fn));
    else
        fn();
}

// Resumes, each on a turn of its own, the waiters whose changes have all been sent.
void wakeEnded()
{
    auto& r = registry();
    std::vector<std::coroutine_handle<>> ready;
    std::erase_if(r.waiters, [&](const auto& w) {
        if (w.first > r.lastEnded)
            return false;
        ready.push_back(w.second);
        return true;
    });
    for (auto handle : ready)
        onNextTurn([handle] { handle.resume(); });
}

// Suspends until the change with `ticket` (and every one before it) has been sent.
struct ChangeSent {
    std::uint64_t ticket;
    bool await_ready() const noexcept { return registry().lastEnded >= ticket; }
    void await_suspend(std::coroutine_handle<> handle) { registry().waiters.emplace_back(ticket, handle); }
    void await_resume() const noexcept {}
};

QCoro::Task<void> runSends(std::uint64_t generation)
{
    auto& r = registry();
    while (r.generation == generation && !r.changes.empty()) {
        HandedChange change = std::move(r.changes.front());
        r.changes.pop_front();
        for (auto& one : change.sends) {
            try {
                auto sending = document_sync::send(std::move(one));
                co_await std::move(sending);
            } catch (const std::exception& e) {
                // The row stays queued; the replay sends it.
                loggerDavuveZaz().error(QStringLiteral("[Documents] send after the commit failed: ") + QString::fromUtf8(e.what()));
            }
            if (r.generation != generation)
                co_return;
            --r.bodies;
        }
        r.lastEnded = change.ticket;
        wakeEnded();
    }
    if (r.generation == generation)
        r.running = false;
}

void startRunner()
{
    auto& r = registry();
    if (r.running)
        return;
    r.running = true;
    const std::uint64_t generation = r.generation;
    onNextTurn([generation] {
        if (registry().generation != generation)
            return;
        // Left to run by itself: it ends when the last body handed over has been sent.
        auto running = runSends(generation);
    });
}

// The ticket of the change handed over; 0 when it had nothing to send.
std::uint64_t hand(std::vector<StagedRecord> sends)
{
    if (sends.empty())
        return 0;
    auto& r = registry();
    r.bodies += int(sends.size());
    r.changes.push_back({++r.lastHanded, std::move(sends)});
    startRunner();
    return r.lastHanded;
}

QCoro::Task<void> waitUntilSent(std::uint64_t ticket)
{
    ChangeSent sent{ticket};
    co_await sent;
}

struct DrainWait {
    QEventLoop* loop = nullptr;
};

QCoro::Task<void> quitWhenEnded(std::shared_ptr<DrainWait> wait)
{
    ChangeSent sent{registry().lastHanded};
    co_await sent;
    if (wait->loop)
        wait->loop->quit();
}

} // namespace

namespace document_sync {

QString stage(SyncJson body, const QString& type)
{
    return sync_outbox::stageTaken(std::move(body), type);
}

QString stage(const sync_outbox::WrittenBody& body, const QString& type)
{
    return sync_outbox::stageWritten(body, type);
}

QCoro::Task<void> send(StagedRecord send)
{
    send.logTag = QStringLiteral("[Documents]");
    auto sending = SyncOutbox::sendStaged(std::move(send));
    co_await std::move(sending);
}

void sendAfterCommit(std::vector<StagedRecord> sends)
{
    hand(std::move(sends));
}

QCoro::Task<void> sendInTurn(std::vector<StagedRecord> sends)
{
    const std::uint64_t ticket = hand(std::move(sends));
    if (ticket == 0)
        co_return;
    auto sent = waitUntilSent(ticket);
    co_await std::move(sent);
}

int sendsWaiting()
{
    return registry().bodies;
}

QCoro::Task<void> sendsEnded()
{
    auto sent = waitUntilSent(registry().lastHanded);
    co_await std::move(sent);
}

bool drainSends(std::chrono::milliseconds within)
{
    if (sendsWaiting() == 0)
        return true;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto wait = std::make_shared<DrainWait>();
    wait->loop = &loop;
    auto watching = quitWhenEnded(wait);
    if (sendsWaiting() > 0) {
        limit.start(within);
        loop.exec();
    }
    wait->loop = nullptr;
    return sendsWaiting() == 0;
}

void forgetSendsForTests()
{
    auto& r = registry();
    ++r.generation;
    r.changes.clear();
    r.bodies = 0;
    r.running = false;
    r.lastEnded = r.lastHanded;
    wakeEnded();
}

} // namespace document_sync
