#pragma once

#include "db/expression.h"
#include "models/pos/pos_terminal_session_model.h"

#include <memory>
#include <optional>
#include <vector>

class AppDatabase;
class DeviceInfoService;
class SyncQueueRepository;

// The `pos_terminal_sessions` table: the only writer of its rows. A session is active while
// is_active is 1 and closed_at is NULL; queries are not scoped by company. Sale totals are added by
// SQL increment, so overlapping checkouts are each counted. Errors of the writes are logged and
// rethrown; the look-ups of active sessions log and answer none (or an empty list).
class PosTerminalSessionRepository {
public:
    // `queue`: the session bodies a discarded session drops.
    PosTerminalSessionRepository(AppDatabase& database, std::shared_ptr<SyncQueueRepository> queue);

    // Opens a session (now, 12 hours to expiry, totals 0, unsynced) and returns it.
    PosTerminalSessionModel createSession(const QString& companyId, const QString& deviceId, const QString& terminalId,
                                          double openingCash);
    // The newest active session of the terminal.
    std::optional<PosTerminalSessionModel> getActiveSession(const QString& terminalId);
    // The newest active session opened on the device.
    std::optional<PosTerminalSessionModel> getSessionByDeviceId(const QString& deviceId);
    // One terminal id per active session (a terminal with two is listed twice).
    std::vector<QString> getActiveTerminalIds();
    std::optional<PosTerminalSessionModel> getById(const QString& id);
    // Adds one sale to the terminal's active session by SQL increment. Throws std::runtime_error
    // "No active session found for terminal: <id>" when there is none. Safe inside the caller's
    // transaction (the checkout runs it within the sale's).
    void updateSessionSales(const QString& terminalId, double cashAmount, double saleTotal, double upiAmount);
    // As updateSessionSales, but only the active session of `deviceId` counts.
    void updateSessionSalesForDevice(const QString& terminalId, const QString& deviceId, double cashAmount,
                                     double saleTotal, double upiAmount);
    // Closes the terminal's active session: expected cash = opening cash + cash sales, discrepancy
    // = counted - expected. Throws "No active session found for terminal: <id>" when there is none.
    PosTerminalSessionModel closeSession(const QString& terminalId, double closingCash,
                                         const std::optional<QString>& closedBy = std::nullopt,
                                         const std::optional<QString>& notes = std::nullopt);
    // Writes every column of the model over the row with its id, or inserts it.
    void upsert(const PosTerminalSessionModel& session);
    void insert(const PosTerminalSessionModel& session);
    void markPosSessionSynced(const QString& id);
    // A session received from the server (pull): stored through upsert, except that it never lowers
    // the totals of a session active on this device, and never reopens a session closed here whose
    // closing still waits in the sync queue. Answers false when it left the local row alone.
    bool applyPulled(const PosTerminalSessionModel& session, const QString& thisDeviceId);
    // Removes a session the server never accepted, with its queued sends, in one transaction.
    void discardUnacceptedSession(const QString& id);
    // Removes the queued sends of the session (a newer body of it replaces them).
    void dropQueuedSends(const QString& id);

private:
    // The newest active session of those `owner` picks (a terminal or a device); a failure is
    // logged after `failure` and answers none.
    std::optional<PosTerminalSessionModel> newestActiveSession(const db::Expr& owner, const QString& failure);
    // The one increment both sale updates run; with a device, only that device's session counts.
    void addSale(const QString& terminalId, const std::optional<QString>& deviceId, double cashAmount, double saleTotal,
                 double upiAmount);

    AppDatabase& m_db;
    std::shared_ptr<SyncQueueRepository> m_queue;
};

// Which terminals are occupied, and which one this device occupies. Never throws.
class TerminalSessionService {
public:
    // `device` tells this device's id.
    TerminalSessionService(std::shared_ptr<PosTerminalSessionRepository> sessions, std::shared_ptr<DeviceInfoService> device);

    std::vector<QString> getActiveTerminals();
    // The terminal of this device's newest active session.
    std::optional<QString> getCurrentOccupiedTerminal();
    // This device's newest active session, accepted by the server or not.
    std::optional<PosTerminalSessionModel> getCurrentSession();
    // This device's active session of the terminal, only once the server has accepted it: the
    // counter sells and opens on nothing else.
    std::optional<PosTerminalSessionModel> acceptedSession(const QString& terminalId);

private:
    std::shared_ptr<PosTerminalSessionRepository> m_sessions;
    std::shared_ptr<DeviceInfoService> m_device;
};
