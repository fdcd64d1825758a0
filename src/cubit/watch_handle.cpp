/*
 * Keeps a db::WatchSubscription behind a unique_ptr; constructors, moves and destructor are
 * defined here because the header only forward-declares that type, and deleting it needs the
 * complete one.
 */
#include "cubit/watch_handle.h"

#include "db/database_engine.h"

WatchHandle::WatchHandle() = default;

WatchHandle::WatchHandle(db::WatchSubscription subscription)
    : m_subscription(std::make_unique<db::WatchSubscription>(std::move(subscription)))
{
}

WatchHandle::WatchHandle(WatchHandle&&) noexcept = default;

WatchHandle& WatchHandle::operator=(WatchHandle&&) noexcept = default;

WatchHandle::~WatchHandle() = default;

void WatchHandle::cancel()
{
    if (m_subscription)
        m_subscription->cancel();
}
