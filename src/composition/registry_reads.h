#pragma once

#include "composition/service_locator.h"

#include <memory>

// The registered singleton of type `T`, or null where the program registers none (an optional
// store a holder or service is built without).
template <typename T>
std::shared_ptr<T> registeredOrNull()
{
    return getIt().isRegistered<T>() ? getIt().get<T>() : nullptr;
}
