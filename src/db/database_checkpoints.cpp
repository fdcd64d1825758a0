// The write-ahead log's checkpoint taken out of the commits: with the library's automatic
// checkpoint about every fourth 20-line bill copied the log into the file (and synced both)
// inside its own commit, 30-80 ms on the save's path. The copy now waits for a quiet moment of
// the event loop.
#include "db/database_engine.h"
#include "db/database_lending.h"

#include "platform/logger/logger.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace db {

namespace {

constexpr int kLaterPages = 1000;
constexpr int kAtOncePages = 16000;
constexpr int kQuietMs = 500;

} // namespace

void DatabaseEngine::installLogHook()
{
    if (!m_connection || !m_connection->isOpen())
        return;
    m_connection->setLogHook([this](int pages) {
        if (pages < kLaterPages)
            return false;
        // Only the loop of the engine's own thread comes round to the checkpoint left for later.
        const bool loopHere = QCoreApplication::instance() && QThread::currentThread() == m_deliveryContext->thread()
                              && QThread::currentThread()->loopLevel() > 0;
        if (pages >= kAtOncePages || !loopHere)
            return true;
        scheduleCheckpoint();
        return false;
    });
}

void DatabaseEngine::scheduleCheckpoint()
{
    m_checkpointDue = true;
    if (!m_checkpointTimer) {
        m_checkpointTimer = std::make_unique<QTimer>();
        m_checkpointTimer->setSingleShot(true);
        m_checkpointTimer->setInterval(kQuietMs);
        QObject::connect(m_checkpointTimer.get(), &QTimer::timeout, m_deliveryContext.get(), [this] { checkpointIfDue(); });
    }
    m_checkpointTimer->start();
}

void DatabaseEngine::checkpointIfDue()
{
    if (!m_checkpointDue)
        return;
    m_checkpointDue = false;
    if (m_checkpointTimer)
        m_checkpointTimer->stop();
    if (!m_connection || !m_connection->isOpen())
        return;
    if (inTransaction() || lending::lent(*this)) {
        // A loop turned inside a transaction, or a thread has the connection: later.
        scheduleCheckpoint();
        return;
    }
    try {
        m_connection->checkpoint();
    } catch (const std::exception& e) {
        // The log stays as it is (nothing is lost); the next commit past the mark asks again.
        loggerDavuveZaz().warning(QStringLiteral("The database log's checkpoint failed: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace db
