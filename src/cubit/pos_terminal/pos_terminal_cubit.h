#pragma once

#include "cubit/cubit.h"
#include "cubit/pos/pos_session_sync.h"
#include "models/pos/pos_terminal_model.h"
#include "services/staff_permission_service.h"
#include "models/pos/pos_terminal_session_model.h"
#include "models/warehouse_model.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class AppDatabase;
class DeviceInfoService;
class MasterDataSyncCubit;
class PosTerminalRepository;
class PosTerminalSessionRepository;
class TerminalSessionService;
class WarehouseRepository;

struct PosTerminalInitial {
    bool operator==(const PosTerminalInitial&) const { return false; }
};
struct PosTerminalLoading {
    bool operator==(const PosTerminalLoading&) const { return false; }
};
struct PosTerminalLoaded {
    std::vector<PosTerminalModel> terminals;
    std::optional<PosTerminalModel> defaultTerminal;
    // One id per active session of any company (an id may occur twice).
    std::vector<QString> occupiedTerminalIds;
    // This device's newest active session. Unsynced: the server has not accepted it yet, so the
    // screen offers "Waiting for the server" with Retry and Discard instead of "Open POS".
    std::optional<PosTerminalSessionModel> ownSession;
    bool isOccupied(const QString& terminalId) const;
    bool operator==(const PosTerminalLoaded&) const { return false; }
};
struct PosTerminalError {
    QString message;
    bool operator==(const PosTerminalError&) const { return false; }
};
struct PosTerminalCreated {
    PosTerminalModel terminal;
    QString message = QStringLiteral("Terminal created successfully");
    bool operator==(const PosTerminalCreated&) const { return false; }
};
struct PosTerminalUpdated {
    PosTerminalModel terminal;
    QString message = QStringLiteral("Terminal updated successfully");
    bool operator==(const PosTerminalUpdated&) const { return false; }
};
struct PosTerminalDeleted {
    QString message = QStringLiteral("Terminal deleted successfully");
    bool operator==(const PosTerminalDeleted&) const { return false; }
};
using PosTerminalState = std::variant<PosTerminalInitial, PosTerminalLoading, PosTerminalLoaded, PosTerminalError,
                                      PosTerminalCreated, PosTerminalUpdated, PosTerminalDeleted>;

// The terminal list of the selection screen with its default and occupied terminals; creates,
// edits and deletes terminals (rights add_terminal, edit_terminal, delete_terminal, and a
// connection) and opens sessions (right "pos", a connection). Online, loadTerminals first runs the
// company-data pull so that terminals held by other devices show as occupied. Publishes English
// texts only; never throws.
class PosTerminalCubit : public Cubit<PosTerminalState> {
public:
    struct Stores {
        std::shared_ptr<AppDatabase> database;
        std::shared_ptr<PosTerminalRepository> terminals;
        std::shared_ptr<TerminalSessionService> sessions;
        std::shared_ptr<PosTerminalSessionRepository> sessionRows;
        std::shared_ptr<WarehouseRepository> warehouses;
        std::shared_ptr<DeviceInfoService> device;
        std::shared_ptr<PosSessionSync> sessionSync;
        // A new company-data pull, asked for at each load; none when the program has no pull.
        std::function<std::unique_ptr<MasterDataSyncCubit>()> companyPull;
    };
    explicit PosTerminalCubit(Stores stores, QObject* parent = nullptr);
    ~PosTerminalCubit() override;

    QCoro::Task<void> loadTerminals();
    QCoro::Task<void> createTerminal(QString companyId, QString name, QString warehouseId, std::optional<QString> location,
                                     std::optional<QString> description, bool isActive, bool isDefault);
    // A location or description given as empty text (or blanks) clears it; none keeps it.
    QCoro::Task<void> updateTerminal(QString id, QString name, QString warehouseId, std::optional<QString> location,
                                     std::optional<QString> description, bool isActive, bool isDefault);
    // Refused while the terminal has an open session.
    QCoro::Task<void> deleteTerminal(QString id);
    std::optional<PosTerminalModel> getTerminalById(const QString& id);
    std::optional<PosTerminalModel> getCurrentOccupiedTerminal();
    // The company's default warehouse, the one a new terminal sells from. Throws when the
    // database fails.
    std::optional<WarehouseModel> defaultWarehouse(const QString& companyId) const;

    // Opens a session on the terminal for this device and sends it. Refused (message, nothing
    // stored) without the "pos" right, offline, for a negative or unusable amount, or when the
    // terminal is occupied. When the server refuses, the local session is removed. The callback
    // runs only once the server accepted the session. Reloads the list afterwards.
    struct StartResult {
        bool started = false; // a session row was stored (accepted or waiting)
        QString message;
        std::optional<PosTerminalSessionModel> session;
        SessionSyncResult sync;
    };
    QCoro::Task<StartResult> startSession(QString terminalId, double openingCash, std::function<void()> onAccepted);
    // Sends this device's unaccepted session again (Retry).
    QCoro::Task<SessionSyncResult> retrySession(QString sessionId, std::function<void()> onAccepted);
    // Removes this device's unaccepted session (Discard) and reloads the list.
    QCoro::Task<void> discardSession(QString sessionId);

private:
    // The loading state, then the right, the holder still open and the connection; publishes the
    // refusal and answers false when any is missing.
    QCoro::Task<bool> admitChange(ModuleKey key);
    // The refusal text of a blank name (already trimmed) or warehouse; none when both are given.
    static std::optional<QString> missingField(const QString& name, const QString& warehouseId);
    // One terminal write: stores the terminal (its name trimmed and given) and answers it, or
    // answers why it refused with nothing stored. A database error throws.
    using TerminalWrite = std::function<std::variant<PosTerminalModel, QString>(const QString& name)>;
    // The create and edit flows around their write: the right (add_terminal or edit_terminal) and
    // the connection, the name and warehouse, the published outcome, the send of the terminal and
    // of the terminals that lost the default flag to it, then the reload.
    QCoro::Task<void> saveTerminal(ModuleKey key, QString name, QString warehouseId, TerminalWrite write);

    const Stores m_stores;
    const std::shared_ptr<PosTerminalRepository> m_terminals;
    const std::shared_ptr<TerminalSessionService> m_sessions;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
