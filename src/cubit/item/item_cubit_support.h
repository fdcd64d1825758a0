#pragma once

#include "service_locator.h"

#include <QString>

#include <exception>
#include <memory>

// What the item holder's list and write parts both use.
namespace item_cubit_support {

// Clears a busy flag when the scope ends, however it ends.
struct BusyGuard {
    bool& flag;
    ~BusyGuard() { flag = false; }
};

template <typename T>
std::shared_ptr<T> repo()
{
    return getIt().get<T>();
}

inline QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

} // namespace item_cubit_support
