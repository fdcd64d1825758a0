#pragma once

#include "cubit/cubit.h"
#include "cubit/master_data_sync/pulled_record_rules.h"
#include "sync/sync_registry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

class ApiClient;

struct MasterDataSyncInitial {
    bool operator==(const MasterDataSyncInitial&) const = default;
};
struct MasterDataSyncLoading {
    QString text;
    bool operator==(const MasterDataSyncLoading&) const = default;
};
struct MasterDataSyncSuccess {
    bool operator==(const MasterDataSyncSuccess&) const = default;
};
struct MasterDataSyncFailure {
    QString message;
    bool operator==(const MasterDataSyncFailure&) const = default;
};
using MasterDataSyncState =
    std::variant<MasterDataSyncInitial, MasterDataSyncLoading, MasterDataSyncSuccess, MasterDataSyncFailure>;

// The two pulls: reference data ("/sync/master-data", lists of ReferencePullRegistry) and company
// data ("/sync", lists of CompanyPullRegistry, then the last-sync stamp). Each publishes one
// Loading first and one Success or Failure last, and never throws. Records are stored one by
// one without a transaction: an error stops the pull and keeps what was stored. One pull of each
// kind runs at a time in the process; a second one waits for the first to end, then runs.
class MasterDataSyncCubit : public Cubit<MasterDataSyncState>, public std::enable_shared_from_this<MasterDataSyncCubit> {
public:
    static inline const QString kEpoch = QStringLiteral("1970-01-01T00:00:00Z");

    explicit MasterDataSyncCubit(std::shared_ptr<ApiClient> api);

    QCoro::Task<void> syncMasterDataForSyncQueue();
    QCoro::Task<void> syncMasterData();

    // Fetches an https image address into the images folder under a name made from the SHA-256
    // of the address (a cached file is reused) and yields its path; none for an empty or non-https
    // address, a failed or timed-out download. Never throws.
    static QCoro::Task<std::optional<QString>> downloadAndCacheCompanyLogo(std::optional<QString> url);
    // The cache file's path for an address (not checked for existence).
    static QString cachePathFor(const QString& url);

    // Stores data[handler.key] through the handler (the pulls' shared step). Throws what the
    // handler throws for unguarded lists, and std::runtime_error for a required value that is
    // missing or a value of the wrong kind.
    // With `skipped`, a record that cannot be stored is logged and skipped in every list (guarded
    // or not) and counted there with its list and cause; the caller then reports the pull as failed.
    // Without it, a refused record (pulled_records::refusalOf) fails the pull as any error does.
    using PullSkips = pulled_records::PullFailures;
    static QCoro::Task<void> storeList(PullListHandler handler, SyncJson data, PullSkips* skipped = nullptr);

private:
    const std::shared_ptr<ApiClient> m_api;
};
