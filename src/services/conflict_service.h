#pragma once

#include "db/tables/conflicts_table.h"
#include "db/tables/sync_queue_table.h"
#include "sync/sync_registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class ApiClient;
class AppDatabase;
class ConflictsRepository;
class SyncQueueRepository;

// Talks to the server about conflict records and settles them: the server's list is merged into
// the local table, and a resolution tells the server the choice and writes the winning record
// through the ConflictTypeRegistry handler of its type.
class ConflictService {
public:
    // A resolution writes the winning record, the record's queued bodies (`queue`) and the
    // conflict row in one transaction of `database`.
    ConflictService(std::shared_ptr<ApiClient> api, std::shared_ptr<ConflictsRepository> conflicts, std::shared_ptr<AppDatabase> database,
                    std::shared_ptr<SyncQueueRepository> queue);

    // With refreshRemote, first refreshRemoteConflicts (its failures fail the load); then the
    // pending rows, newest first.
    QCoro::Task<std::vector<Conflict>> loadPending(bool refreshRemote);
    // GET "/conflicts" and upsert each listed conflict. A refusal changes nothing; transport
    // failures, a body that is no envelope and a version that is not a number throw.
    QCoro::Task<void> refreshRemoteConflicts();
    // Tells the server the choice ("server"/"keep_server" or "client"/"keep_mine"), stores the
    // winning record and marks the row "resolved_<word>". Throws std::invalid_argument for an
    // unknown strategy (nothing sent) and std::runtime_error when the server refuses ("Failed to
    // resolve conflict" without a message) or when the winning record cannot be stored; in every
    // failure the row stays "pending". Keeping the device's version sends the device's current
    // copy as "client_data" (and fails before sending when the device no longer holds the record);
    // keeping the server's drops the record's queued bodies that the server's copy replaces.
    QCoro::Task<void> resolveConflict(Conflict conflict, QString strategy);

    // The change sets of a server list (entries without an id are dropped).
    static std::vector<ConflictsCompanion> extractConflicts(const SyncJson& data);
    // The record that wins: the first non-empty object of the server's answer under the known
    // keys, else the stored copy of the chosen side (an empty object when none).
    static SyncJson extractEntityPayload(const Conflict& conflict, const QString& word, const SyncJson& data);

private:
    // The device's copy of a conflict's record: the newest queued body of the record's sync type
    // when one waits, else the record as stored (ConflictTypeHandler::currentRecord). `known` is
    // false when the type gives no way to read the record.
    struct Mine {
        QString syncType;
        // Every kind of body of the record's family ("payment" and "payment_update").
        QStringList kinds;
        std::optional<SyncQueueData> pendingRow;
        std::optional<SyncJson> record;
        bool known = false;
    };
    static Mine currentCopy(const Conflict& conflict);
    // After a resolution: the record's queued bodies of its sync type go; when the device's copy
    // won they are queued again above the resolved `version` (what they carry beside the record
    // still has to reach the server).
    void settlePendingBodies(const Conflict& conflict, const QString& word, const Mine& mine, qint64 version);

    std::shared_ptr<ApiClient> m_api;
    std::shared_ptr<ConflictsRepository> m_conflicts;
    std::shared_ptr<AppDatabase> m_database;
    std::shared_ptr<SyncQueueRepository> m_queue;
};
