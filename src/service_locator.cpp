#include "service_locator.h"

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
    m_entries.clear();
    m_pending.clear();
}

void ServiceLocator::shutdown()
{
    m_entries.clear();
    m_pending.clear();
}

std::string ServiceLocator::demangle(const char* mangled)
{
    int status = 0;
    char* name = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : mangled;
    std::free(name);
    return out;
}
