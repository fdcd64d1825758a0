#pragma once

#include "cubit/holder_support.h"
#include "db/app_database.h"
#include "services/activity_logger.h"
#include "sync/sync_conflict_support.h"
#include "sync/sync_outbox.h"
#include "sync/versioned_staging.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// Writes one record of a versioned master table with its activity-log row and its sync-queue row in
// one transaction of `database`, and sends it after the commit. `store` writes the row itself; the queue row goes
// to `endpoint` as `kind`, and the server's answer sets the stored version or the conflict mark
// through `repository`. Throws what the transaction throws (nothing is then kept).
template <typename Repository, typename Model>
QCoro::Task<void> writeMasterRecord(std::shared_ptr<AppDatabase> database, std::shared_ptr<Repository> repository, QString kind,
                                    QString endpoint, Model record, std::optional<Model> old, QString action,
                                    std::function<void()> store)
{
    std::vector<StagedRecord> staged;
    database->transaction([&] {
        store();
        staged.push_back(stageVersionedRecord(repository, SyncConflictSupport::versionedPayload(kind, record.toJson()),
                                              endpoint, kind, record.id.value_or(QString())));
        ActivityLogger::log(action, record.id, kind, record.toJson(), old ? std::optional(old->toJson()) : std::nullopt);
    });
    co_await SyncOutbox::sendAll(std::move(staged));
}
