#pragma once

#include <functional>
#include <memory>

class ApiClient;
class AppDatabase;
class ConflictsRepository;
class SyncQueueRepository;

// What the outbox (SyncOutbox), the queue helpers (SyncHelper) and the pending bodies
// (PendingBodies) work on: the database, its sync queue, the conflicts store and the server's
// client. Those entry points are called from everywhere without an object in hand, so the
// composition root hands them their parts once, when it registers the sync services. Each part is
// asked for when it is used: a database or client registered after the installation is the one used.
struct SyncStoreParts {
    std::function<std::shared_ptr<AppDatabase>()> database;
    std::function<std::shared_ptr<SyncQueueRepository>()> queue;
    std::function<std::shared_ptr<ConflictsRepository>()> conflicts;
    std::function<std::shared_ptr<ApiClient>()> api;
};

namespace sync_store {

void install(SyncStoreParts parts);

// The installed parts. Each throws std::runtime_error when nothing was installed, and passes on
// what the part's own source throws (a database that is not there).
std::shared_ptr<AppDatabase> database();
std::shared_ptr<SyncQueueRepository> queue();
std::shared_ptr<ConflictsRepository> conflicts();
std::shared_ptr<ApiClient> api();

} // namespace sync_store
