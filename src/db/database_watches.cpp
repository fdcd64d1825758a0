// The engine's watches: which tables a write touched, and re-running each query that reads them
// once the write is committed (on the loop's next turn when one runs, else as the commit returns).
#include "db/database_engine.h"
#include "db/database_lending.h"

#include "platform/logger/logger.h"

#include <QCoreApplication>
#include <QThread>

namespace db {

WatchSubscription& WatchSubscription::operator=(WatchSubscription&& o) noexcept
{
    if (this != &o) {
        cancel();
        m_engine = o.m_engine;
        m_alive = std::move(o.m_alive);
        m_id = o.m_id;
        o.m_engine = nullptr;
    }
    return *this;
}

void WatchSubscription::cancel()
{
    if (m_engine && !m_alive.expired())
        m_engine->cancelWatch(m_id);
    m_engine = nullptr;
}

void DatabaseEngine::markTablesUpdated(const QStringList& tables)
{
    lending::awaitReturn(*this);
    if (m_levels.empty()) {
        notify(QSet<QString>(tables.begin(), tables.end()));
        return;
    }
    // Into the open transaction's tables as they come: a statement names one or two.
    QSet<QString>& level = m_levels.back();
    for (const QString& table : tables)
        level.insert(table);
}

void DatabaseEngine::markTableUpdated(const QString& table)
{
    lending::awaitReturn(*this);
    if (!m_levels.empty())
        m_levels.back().insert(table);
    else
        notify(QSet<QString>{table});
}

void DatabaseEngine::suspendNotifications()
{
    lending::awaitReturn(*this);
    ++m_suspended;
}

void DatabaseEngine::resumeNotifications()
{
    lending::awaitReturn(*this);
    if (m_suspended > 0 && --m_suspended == 0 && !m_pendingWhileSuspended.isEmpty()) {
        QSet<QString> pending = std::move(m_pendingWhileSuspended);
        m_pendingWhileSuspended.clear();
        notify(pending);
    }
}

WatchSubscription DatabaseEngine::watchTables(const QStringList& tables, std::function<void()> rerun)
{
    lending::awaitReturn(*this);
    const int id = m_nextWatchId++;
    m_watches.emplace(id, Watch{QSet<QString>(tables.begin(), tables.end()), std::move(rerun)});
    return WatchSubscription(this, m_alive, id);
}

void DatabaseEngine::cancelWatch(int id)
{
    lending::awaitReturn(*this);
    m_watches.erase(id);
}

namespace {

// True while this thread runs an event loop that will come round to queued calls.
bool eventLoopRunning()
{
    return QCoreApplication::instance() && QThread::currentThread()->loopLevel() > 0;
}

} // namespace

bool DatabaseEngine::hasWatchOn(const QSet<QString>& tables) const
{
    for (const auto& [id, w] : m_watches)
        if (w.tables.intersects(tables))
            return true;
    return false;
}

void DatabaseEngine::notify(const QSet<QString>& tables)
{
    if (tables.isEmpty())
        return;
    if (m_suspended > 0) {
        m_pendingWhileSuspended.unite(tables);
        return;
    }
    // Nobody listens to these tables: nothing to re-run now or later.
    if (!hasWatchOn(tables))
        return;
    if (eventLoopRunning()) {
        // The committer returns at once; the loop's next turn re-runs each affected watch once.
        // A set is shared, not copied, when nothing waits yet (the common case: one commit a turn).
        if (m_pending.isEmpty())
            m_pending = tables;
        else
            m_pending.unite(tables);
        queueDelivery();
        return;
    }
    // No loop: the watches run as the commit returns, with anything a finished loop left waiting.
    QSet<QString> all = tables;
    if (!m_pending.isEmpty()) {
        all.unite(m_pending);
        m_pending.clear();
    }
    runWatches(all);
}

void DatabaseEngine::queueDelivery()
{
    if (m_deliveryQueued)
        return;
    m_deliveryQueued = true;
    QMetaObject::invokeMethod(
        m_deliveryContext.get(),
        [this] {
            m_deliveryQueued = false;
            deliverPendingNotifications();
        },
        Qt::QueuedConnection);
}

void DatabaseEngine::deliverPendingNotifications()
{
    lending::awaitReturn(*this);
    if (m_pending.isEmpty())
        return;
    if (!m_levels.empty()) {
        // A loop turned inside a transaction: try again on a later turn, after its commit.
        if (eventLoopRunning())
            queueDelivery();
        return;
    }
    QSet<QString> tables = std::move(m_pending);
    m_pending.clear();
    runWatches(tables);
}

void DatabaseEngine::deliverIfNoLoop()
{
    // A thread with the database on loan only reads: the watches are the lending thread's.
    if (lending::borrowing(*this))
        return;
    if (!m_pending.isEmpty() && m_levels.empty() && !eventLoopRunning())
        deliverPendingNotifications();
}

void DatabaseEngine::runWatches(const QSet<QString>& tables)
{
    // A watcher that writes from its callback queues its notification behind the current one.
    if (m_notifying) {
        m_queuedNotifications.push_back(tables);
        return;
    }
    m_notifying = true;
    std::vector<QSet<QString>> queue{tables};
    while (!queue.empty()) {
        const QSet<QString> current = queue.front();
        queue.erase(queue.begin());
        std::vector<int> ids;
        for (const auto& [id, w] : m_watches)
            if (w.tables.intersects(current))
                ids.push_back(id);
        for (int id : ids) {
            auto it = m_watches.find(id);
            if (it == m_watches.end())
                continue;
            auto rerun = it->second.rerun;
            try {
                rerun();
            } catch (const std::exception& e) {
                loggerDavuveZaz().error(QStringLiteral("A watched query failed"), QString::fromUtf8(e.what()));
            }
        }
        for (auto& q : m_queuedNotifications)
            queue.push_back(std::move(q));
        m_queuedNotifications.clear();
    }
    m_notifying = false;
}

} // namespace db
