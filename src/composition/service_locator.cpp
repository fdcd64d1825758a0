#include "composition/service_locator.h"

#include <cxxabi.h>

#include <cstdlib>

ServiceLocator& ServiceLocator::instance()
{
    static ServiceLocator locator;
    return locator;
}

QCoro::Task<void> ServiceLocator::allReady()
{
    // Tasks are started eagerly at registration; awaiting a finished task returns at once and
    // rethrows its failure.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto& task : pending)
        co_await task;
}

void ServiceLocator::resetForTests()
{
    // Before and after: an instance's destructor may look a type up while the entries go.
    registrationsChange();
    m_entries.clear();
    m_pending.clear();
    registrationsChange();
}

void ServiceLocator::shutdown()
{
    // Before and after: an instance's destructor may look a type up while the entries go.
    registrationsChange();
    m_entries.clear();
    m_pending.clear();
    registrationsChange();
}

std::string ServiceLocator::demangle(const char* mangled)
{
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : mangled;
    std::free(name);
    return out;
}
