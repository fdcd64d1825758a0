#include "sync/sync_store.h"

#include <stdexcept>

namespace {

SyncStoreParts& installedSyncParts()
{
    static SyncStoreParts parts;
    return parts;
}

template <typename T>
std::shared_ptr<T> syncPartOf(const std::function<std::shared_ptr<T>()>& source, const char* name)
{
    if (!source)
        throw std::runtime_error(std::string("the sync store has no ") + name);
    return source();
}

} // namespace

void sync_store::install(SyncStoreParts parts)
{
    installedSyncParts() = std::move(parts);
}

std::shared_ptr<AppDatabase> sync_store::database()
{
    return syncPartOf(installedSyncParts().database, "database");
}

std::shared_ptr<SyncQueueRepository> sync_store::queue()
{
    return syncPartOf(installedSyncParts().queue, "sync queue");
}

std::shared_ptr<ConflictsRepository> sync_store::conflicts()
{
    return syncPartOf(installedSyncParts().conflicts, "conflicts store");
}

std::shared_ptr<ApiClient> sync_store::api()
{
    return syncPartOf(installedSyncParts().api, "server client");
}
