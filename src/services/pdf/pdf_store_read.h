#pragma once

#include <memory>
#include <stdexcept>
#include <string>

// The store a printed document reads through, or the failure a missing one is: the caller logs
// it and leaves that part out, as it does for any failed read.
template <typename R>
R& requiredStore(const std::shared_ptr<R>& store, const char* name)
{
    if (!store)
        throw std::runtime_error(std::string("no ") + name + " store");
    return *store;
}
