#pragma once

#include <memory>

namespace db {
class WatchSubscription;
}

// A store watch handed to a screen: the watch ends when the handle goes (or on cancel()).
// Movable, not copyable; an empty handle watches nothing.
class WatchHandle {
public:
    WatchHandle();
    explicit WatchHandle(db::WatchSubscription subscription);
    WatchHandle(WatchHandle&&) noexcept;
    WatchHandle& operator=(WatchHandle&&) noexcept;
    WatchHandle(const WatchHandle&) = delete;
    WatchHandle& operator=(const WatchHandle&) = delete;
    ~WatchHandle();

    void cancel();

private:
    std::unique_ptr<db::WatchSubscription> m_subscription;
};
