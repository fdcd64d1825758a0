#pragma once

#include "db/app_database.h"
#include "service_locator.h"
#include "services/activity_logger.h"
#include "services/money/record_handoff.h"
#include "services/sync/sync_conflict_support.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// Writes one record of a versioned master table with its activity-log row and its sync-queue row in
// one transaction, and sends it after the commit. `store` writes the row itself; the queue row goes
// to `endpoint` as `kind`, and the server's answer sets the stored version or the conflict mark
// through `repository`. Throws what the transaction throws (nothing is then kept).
template <typename Repository, typename Model>
QCoro::Task<void> writeMasterRecord(std::shared_ptr<Repository> repository, QString kind, QString endpoint, Model record,
                                    std::optional<Model> old, QString action, std::function<void()> store)
{
    std::vector<StagedRecord> staged;
    getIt().get<AppDatabase>()->transaction([&] {
        store();
        StagedRecord r;
        r.endpoint = endpoint;
        r.queueType = kind;
        r.conflictType = kind;
        const QString id = record.id.value_or(QString());
        r.recordId = id;
        r.onAccepted = [repository, id](std::optional<qint64> version) { repository->applySyncSuccess(id, version); };
        r.setConflictState = [repository, id](bool flag) { repository->setConflictState(id, flag); };
        staged.push_back(RecordHandoff::stage(SyncConflictSupport::versionedPayload(kind, record.toJson()), r));
        ActivityLogger::log(action, record.id, kind, record.toJson(), old ? std::optional(old->toJson()) : std::nullopt);
    });
    co_await RecordHandoff::send(std::move(staged));
}
