/*
 * Carries a terminal's session from opening through its sales to closing, and decides which
 * session counts as the current one. Two places pick that session: newestActiveSession through the
 * query builder and addSale in raw SQL. Both use the same filter and order, so a sale lands on the
 * session that closing later reads. Rows received from the server go through applyPulled, which
 * weighs them against the local row and the sync queue before storing them. The service at the end
 * combines these look-ups with this device's id.
 */
#include "repositories/pos_terminal_session_repository.h"
#include "db/record_reads.h"
#include "repositories/sync_marks.h"

#include "utils/bounded_json.h"
#include "db/app_database.h"
#include "db/sync_queue_repository.h"
#include "db/tables/pos_terminal_sessions_columns.h"
#include "platform/device_info_service.h"
#include "sync/sync_helper.h"
#include "platform/logger/logger.h"

#include <stdexcept>

namespace {

const QString kTag = QStringLiteral("[PosTerminalSessionRepo] ");
// The type under which session bodies wait in the sync queue. applyPulled and dropQueuedSends find
// them by it, so it has to equal the type they were queued with.
const QString kQueueType = QStringLiteral("terminal_session");
// 12 * 60 * 60: a session started at 08:00 carries an expiry of 20:00. The look-ups here go by
// is_active and closed_at and do not test the expiry, so a session past it still counts as active.
constexpr qint64 kSessionSeconds = 43200; // 12 hours

QDateTime utcNowSeconds()
{
    // The table keeps whole seconds; the model keeps the same value, so what is sent matches what is stored.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Going through whole seconds drops the fraction: 10:00:00.900 becomes 10:00:00. Two sessions
    // opened within one second therefore tie on their times, and the rowid decides between them.
    return QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch(), Qt::UTC);
}

PosTerminalSessionModel mapToModel(const PosTerminalSessionData& r)
{
    return db::namedColumnsOf<PosTerminalSessionModel>(r);
}

PosTerminalSessionsCompanion allColumns(const PosTerminalSessionModel& m)
{
    return db::namedColumnsOf<PosTerminalSessionsCompanion>(m);
}

// Returns the error instead of throwing it, so addSale and closeSession share one text while the
// throw stays visible at the point where each gives up.
std::runtime_error noActiveSession(const QString& terminalId)
{
    return std::runtime_error(("No active session found for terminal: " + terminalId).toStdString());
}

// The newest active session row of the terminal (of one device when given).
const QString kActiveOfTerminal = QStringLiteral(
    "SELECT id FROM pos_terminal_sessions WHERE terminal_id = ? AND is_active = 1 AND closed_at IS NULL");

} // namespace

PosTerminalSessionRepository::PosTerminalSessionRepository(AppDatabase& database, std::shared_ptr<SyncQueueRepository> queue)
    : m_db(database)
    , m_queue(std::move(queue))
{
}

PosTerminalSessionModel PosTerminalSessionRepository::createSession(const QString& companyId, const QString& deviceId,
                                                                    const QString& terminalId, double openingCash)
{
    try {
        // One clock reading feeds all the times below, so start, heartbeat, creation and update
        // agree exactly and the expiry is a fixed distance from them.
        const QDateTime now = utcNowSeconds();
        PosTerminalSessionModel m;
        m.id = db::newUuidV4();
        m.terminalId = terminalId;
        m.companyId = companyId;
        m.deviceId = deviceId;
        m.startedAt = now;
        m.lastHeartbeat = now;
        m.expiresAt = now.addSecs(kSessionSeconds);
        m.isActive = true;
        m.openingCash = openingCash;
        m.createdAt = now;
        m.updatedAt = now;
        // While this is false, acceptedSession passes the session over and
        // discardUnacceptedSession may delete it.
        m.isSynced = false;
        insert(m);
        return m;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("Error creating session: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

std::optional<PosTerminalSessionModel> PosTerminalSessionRepository::getActiveSession(const QString& terminalId)
{
    return newestActiveSession(m_db.posTerminalSessions().terminalId().equals(terminalId),
                               QStringLiteral("Error getting active session: "));
}

std::optional<PosTerminalSessionModel> PosTerminalSessionRepository::getSessionByDeviceId(const QString& deviceId)
{
    return newestActiveSession(m_db.posTerminalSessions().deviceId().equals(deviceId),
                               QStringLiteral("Error getting session by device: "));
}

// A failed read and an empty result look the same to callers, so closeSession reports both as no
// active session.
std::optional<PosTerminalSessionModel> PosTerminalSessionRepository::newestActiveSession(const db::Expr& owner, const QString& failure)
{
    try {
        auto& t = m_db.posTerminalSessions();
        // Of sessions opened at the same moment, the one written first (the terminal's index
        // keeps them in that order, so the newest is its first entry and no sort is made).
        auto rows = m_db.select(t)
                        .where(owner && t.isActive().equals(true) && t.closedAt().isNull())
                        .orderBy({t.createdAt().desc(), t.startedAt().desc(),
                                  db::OrderTerm{db::Expr::raw(QStringLiteral("%1.rowid").arg(db::quoteIdentifier(t.aliasedName())))}})
                        .limit(1)
                        .get();
        if (rows.empty())
            return std::nullopt;
        return mapToModel(rows.front());
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + failure + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

std::vector<QString> PosTerminalSessionRepository::getActiveTerminalIds()
{
    try {
        std::vector<QString> out;
        for (const auto& r : m_db.customSelect(QStringLiteral(
                 "SELECT terminal_id FROM pos_terminal_sessions WHERE is_active = 1 AND closed_at IS NULL ORDER BY rowid")))
            out.push_back(r.readText(QStringLiteral("terminal_id")));
        return out;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("Error getting active terminals: ") + QString::fromUtf8(e.what()));
        return {};
    }
}

// Finds closed sessions too, and lets database errors through: applyPulled then fails as a whole
// instead of taking an unreadable row for a missing one.
std::optional<PosTerminalSessionModel> PosTerminalSessionRepository::getById(const QString& id)
{
    auto& t = m_db.posTerminalSessions();
    return record_reads::one(m_db.select(t).where(t.id().equals(id)), mapToModel);
}

void PosTerminalSessionRepository::updateSessionSales(const QString& terminalId, double cashAmount, double saleTotal, double upiAmount)
{
    // Without a device, the terminal's newest active session takes the sale, whichever device
    // opened it.
    addSale(terminalId, std::nullopt, cashAmount, saleTotal, upiAmount);
}

void PosTerminalSessionRepository::updateSessionSalesForDevice(const QString& terminalId, const QString& deviceId, double cashAmount,
                                                               double saleTotal, double upiAmount)
{
    addSale(terminalId, deviceId, cashAmount, saleTotal, upiAmount);
}

void PosTerminalSessionRepository::addSale(const QString& terminalId, const std::optional<QString>& deviceId, double cashAmount,
                                           double saleTotal, double upiAmount)
{
    try {
        // One statement: the increment happens in SQL, so overlapping sales are each counted.
        std::vector<db::SqlValue> args{db::toSql(saleTotal), db::toSql(cashAmount), db::toSql(upiAmount), db::toSql(utcNowSeconds()),
                                       db::toSql(terminalId)};
        // The arguments bind by position: four for the SET list, then the terminal id, then the
        // device id, whose condition is appended last. A new placeholder needs its argument at the
        // matching place.
        QString session = kActiveOfTerminal;
        if (deviceId) {
            session += QStringLiteral(" AND device_id = ?");
            args.push_back(db::toSql(*deviceId));
        }
        // The inner query yields one id, so of two active sessions only the newest is raised. A
        // sale of 500 paid with 300 cash and 200 UPI adds 500, 300 and 200 to the three totals and
        // 1 to the transactions. The order must stay that of newestActiveSession. is_synced is not
        // touched, so running totals do not turn an accepted session back into an unaccepted one.
        const int changed = m_db.customStatement(
            QStringLiteral("UPDATE pos_terminal_sessions SET total_sales = total_sales + ?, total_cash_sales = total_cash_sales + ?, "
                           "total_upi_sales = total_upi_sales + ?, total_transactions = total_transactions + 1, updated_at = ? "
                           "WHERE id = (")
                + session + QStringLiteral(" ORDER BY created_at DESC, started_at DESC, rowid LIMIT 1)"),
            args, {QStringLiteral("pos_terminal_sessions")});
        // No changed row means the sale was counted nowhere. The error is logged by the catch
        // below and passed on, so a caller's surrounding transaction can roll back with it.
        if (changed == 0)
            throw noActiveSession(terminalId);
        loggerDavuveZaz().info(kTag + QStringLiteral("Updated session sales for terminal: ") + terminalId);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("Error updating session sales: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

PosTerminalSessionModel PosTerminalSessionRepository::closeSession(const QString& terminalId, double closingCash,
                                                                   const std::optional<QString>& closedBy,
                                                                   const std::optional<QString>& notes)
{
    try {
        return m_db.transaction([&] {
            // Read and write in one transaction: the totals closed are the totals stored.
            auto session = getActiveSession(terminalId);
            if (!session)
                throw noActiveSession(terminalId);
            const QDateTime now = utcNowSeconds();
            // With 100 at opening, 250 in cash sales and 340 counted, 350 is expected and the
            // discrepancy is -10: negative means cash is short, positive means there is too much.
            // UPI sales do not enter the sum.
            const double expected = session->openingCash + session->totalCashSales;
            const double discrepancy = closingCash - expected;
            PosTerminalSessionsCompanion c;
            c.isActive = false;
            c.closingCash = std::optional<double>(closingCash);
            c.expectedCash = std::optional<double>(expected);
            c.cashDiscrepancy = std::optional<double>(discrepancy);
            c.closedAt = std::optional<QDateTime>(now);
            c.closedBy = closedBy;
            c.notes = notes;
            // Carried over, not cleared: the flag keeps telling whether the server accepted the
            // session. Whether the closing itself is still to be sent is read from the sync queue,
            // as applyPulled does.
            c.isSynced = session->isSynced;
            c.updatedAt = now;
            auto& t = m_db.posTerminalSessions();
            // Matched by session id, not by terminal, so another active session of the same
            // terminal stays open.
            m_db.update(t, c, t.id().equals(session->id));
            loggerDavuveZaz().info(kTag + QStringLiteral("Session closed for terminal: ") + terminalId);
            // The answer is the row as read plus the values just written, without a second read. A
            // field added to the update above has to be repeated here, or the caller gets a model
            // that differs from the table.
            PosTerminalSessionModel closed = *session;
            closed.isActive = false;
            closed.closingCash = closingCash;
            closed.expectedCash = expected;
            closed.cashDiscrepancy = discrepancy;
            closed.closedAt = now;
            closed.closedBy = closedBy;
            closed.notes = notes;
            closed.updatedAt = now;
            return closed;
        });
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(kTag + QStringLiteral("Error closing session: ") + QString::fromUtf8(e.what()));
        throw;
    }
}

void PosTerminalSessionRepository::upsert(const PosTerminalSessionModel& m)
{
    auto c = allColumns(m);
    // An unset value leaves the column out of the update, so the key is not rewritten. The insert
    // below builds its own columns from the model and still carries the id.
    c.id = db::Value<QString>();
    auto& t = m_db.posTerminalSessions();
    if (m_db.update(t, c, t.id().equals(m.id)) == 0)
        insert(m);
}

void PosTerminalSessionRepository::insert(const PosTerminalSessionModel& m)
{
    m_db.insert(m_db.posTerminalSessions(), allColumns(m));
}

void PosTerminalSessionRepository::markPosSessionSynced(const QString& id)
{
    sync_marks::markSynced(m_db, m_db.posTerminalSessions(), id);
}

bool PosTerminalSessionRepository::applyPulled(const PosTerminalSessionModel& incoming, const QString& thisDeviceId)
{
    // The read, the queue check and the write share one transaction, since a sale counted between
    // reading the local totals and storing the merged ones would be overwritten.
    return m_db.transaction([&] {
        const auto local = getById(incoming.id);
        if (!local) {
            insert(incoming);
            return true;
        }
        // The queue is asked, not is_synced, because closeSession leaves that flag as it was and
        // an accepted session can still have an unsent closing.
        const bool queued = SyncHelper::hasUnsentChanges(kQueueType, incoming.id);
        // A closing made here and not yet delivered is newer than anything the server holds.
        if (!local->isOpen() && queued) {
            loggerDavuveZaz().info(kTag + QStringLiteral("Kept the local closing of session ") + incoming.id);
            return false;
        }
        // Apart from the totals merged below, the incoming copy replaces the local one, its active
        // state and closing included.
        PosTerminalSessionModel stored = incoming;
        // Open sessions of other devices take the incoming totals as they are; only this device's
        // own sales can be ahead of the server.
        if (local->isOpen() && local->deviceId == thisDeviceId) {
            // Sales rung up here reach the server only with the closing: never lower them.
            stored.totalSales = std::max(local->totalSales, incoming.totalSales);
            // Each total is compared by itself: 500 here against 300 incoming stays 500, while 0
            // here against 300 becomes 300.
            stored.totalCashSales = std::max(local->totalCashSales, incoming.totalCashSales);
            stored.totalUpiSales = std::max(local->totalUpiSales, incoming.totalUpiSales);
            stored.totalTransactions = std::max(local->totalTransactions, incoming.totalTransactions);
        }
        upsert(stored);
        return true;
    });
}

void PosTerminalSessionRepository::dropQueuedSends(const QString& id)
{
    const std::shared_ptr<SyncQueueRepository> queue = m_queue;
    // The session rows only: the whole queue (every unsent bill's body) is not read at each close.
    for (const auto& row : queue->getByType(kQueueType)) {
        // A plain text search spares parsing bodies that do not mention the id. It is not proof,
        // since the id may stand elsewhere in the body, so the parsed field is compared exactly
        // below.
        if (!row.payload.contains(id))
            continue;
        const auto body = bounded_json::parseOrDiscarded(row.payload);
        // A body that does not parse cannot be tied to the session and stays in the queue.
        if (body.is_discarded())
            continue;
        if (SyncHelper::pluckId(body, QStringLiteral("pos_terminal_session.id")) == id)
            queue->deleteSyncQueue(row.id);
    }
}

void PosTerminalSessionRepository::discardUnacceptedSession(const QString& id)
{
    // Both removals commit together, so a failure cannot leave a queued send for a session that is
    // gone.
    m_db.transaction([&] {
        dropQueuedSends(id);
        auto& t = m_db.posTerminalSessions();
        // The is_synced condition keeps the row of a session that has been accepted in the
        // meantime; its queued sends are dropped either way.
        m_db.deleteWhere(t, t.id().equals(id) && t.isSynced().equals(false));
    });
}

TerminalSessionService::TerminalSessionService(std::shared_ptr<PosTerminalSessionRepository> sessions, std::shared_ptr<DeviceInfoService> device)
    : m_sessions(std::move(sessions))
    , m_device(std::move(device))
{
}

std::vector<QString> TerminalSessionService::getActiveTerminals()
{
    try {
        return m_sessions->getActiveTerminalIds();
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[TerminalSession] Error getting active terminals: ") + QString::fromUtf8(e.what()));
        return {};
    }
}

std::optional<PosTerminalSessionModel> TerminalSessionService::getCurrentSession()
{
    try {
        // Read inside the try, so a failure to get the device id also ends as no session instead
        // of reaching the caller.
        const QString deviceId = m_device->getDeviceId();
        return m_sessions->getSessionByDeviceId(deviceId);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[TerminalSession] Error getting current terminal: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

std::optional<PosTerminalSessionModel> TerminalSessionService::acceptedSession(const QString& terminalId)
{
    try {
        const QString deviceId = m_device->getDeviceId();
        auto session = m_sessions->getActiveSession(terminalId);
        // Only the terminal's newest active session is tested. If another device opened a later
        // one, the answer is none even while an older session of this device is still open.
        if (session && session->deviceId == deviceId && session->isSynced)
            return session;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[TerminalSession] Error getting active session: ") + QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

std::optional<QString> TerminalSessionService::getCurrentOccupiedTerminal()
{
    // Uses the session whether accepted or not, so a terminal counts as occupied here before the
    // server has confirmed it.
    const auto session = getCurrentSession();
    if (!session)
        return std::nullopt;
    return session->terminalId;
}
