#pragma once

#include "models/pos/pos_terminal_model.h"
#include "sync/sync_registry.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

class ApiClient;
class AppDatabase;
class SyncQueueRepository;

// The `pos_terminals` table and the sender of terminal changes to the server. At most one live
// terminal of a company is its default: clearing the others and writing the terminal commit
// together, and the terminals that lost the flag are marked unsynced so that they are sent too.
// Local operations log and rethrow database errors (db::DatabaseException); the sync operations
// never throw for network failures or refusals: what was not accepted waits in the sync queue.
class PosTerminalRepository {
public:
    // `api` sends a staged terminal change; `queue` holds it until the server took it.
    PosTerminalRepository(AppDatabase& database, std::shared_ptr<ApiClient> api, std::shared_ptr<SyncQueueRepository> queue);

    // Stores a new terminal (an id is required) and returns its id.
    QString insert(const PosTerminalModel& terminal);
    // Rewrites the 14 columns of the terminal with the model's id (deleted or not). Throws
    // std::invalid_argument for a model without an id; an unknown id changes nothing.
    void update(const PosTerminalModel& terminal);
    // Server copy: update when a live row holds the id, else insert (throws on a soft-deleted id).
    void upsert(const PosTerminalModel& terminal);
    std::optional<PosTerminalModel> getById(const QString& id);
    // The company's terminals in storage order: live and active unless asked otherwise.
    std::vector<PosTerminalModel> getAll(const QString& companyId, bool includeDeleted = false, bool includeInactive = false);
    // The live, active default terminal; throws when the company has several.
    std::optional<PosTerminalModel> getDefaultTerminal(const QString& companyId);
    // Exact, case-sensitive match among the company's live terminals, leaving out excludeId.
    bool isNameExists(const QString& companyId, const QString& name, const std::optional<QString>& excludeId = std::nullopt);
    // Soft delete: deleted_at and updated_at now; nothing else changes.
    void remove(const QString& id);
    void markPosTerminalSynced(const QString& id);
    // The company's live terminals whose changes the server has not yet accepted, leaving out excludeId.
    std::vector<PosTerminalModel> unsyncedTerminals(const QString& companyId, const std::optional<QString>& excludeId = std::nullopt);

    // A queue row written inside the transaction of the change it carries, with what its send
    // after the commit needs.
    struct StagedTerminalSend {
        QString method;
        QString path;
        SyncJson payload;
        QString type;
        QString terminalId;
        QString rowId;
    };
    // Call inside the transaction that writes the terminal (or deletes it): its queue row for
    // POST "/pos-terminals", PUT "/pos-terminals/<id>" or DELETE "/pos-terminals/<id>". Throw when
    // the row cannot be written.
    StagedTerminalSend stageCreate(const PosTerminalModel& terminal);
    StagedTerminalSend stageUpdate(const PosTerminalModel& terminal);
    StagedTerminalSend stageDelete(const QString& id);
    // After the commit, online: sends a staged row. Accepted (envelope status true): the queue row
    // goes and the terminal is marked synced; otherwise the row waits for the replay. True when
    // the server accepted. Never throws.
    QCoro::Task<bool> sendStaged(StagedTerminalSend staged);

private:
    void unsetDefaultTerminals(const QString& companyId, const std::optional<QString>& excludeId);
    StagedTerminalSend stage(QString method, QString path, SyncJson payload, QString type, QString terminalId);

    AppDatabase& m_db;
    std::shared_ptr<ApiClient> m_api;
    std::shared_ptr<SyncQueueRepository> m_queue;
};
