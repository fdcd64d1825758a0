#include "sync/sync_registry.h"

#include <algorithm>
#include <stdexcept>

SyncTypeRegistry& SyncTypeRegistry::instance()
{
    static SyncTypeRegistry registry;
    return registry;
}

void SyncTypeRegistry::add(const QString& type, SyncConfig config)
{
    if (m_configs.count(type))
        throw std::logic_error("sync type registered twice: " + type.toStdString());
    m_configs.emplace(type, std::move(config));
}

const SyncConfig* SyncTypeRegistry::find(const QString& type) const
{
    const auto it = m_configs.find(type);
    return it == m_configs.end() ? nullptr : &it->second;
}

QStringList SyncTypeRegistry::types() const
{
    QStringList out;
    out.reserve(qsizetype(m_configs.size()));
    for (const auto& [type, config] : m_configs)
        out << type;
    return out;
}

void SyncTypeRegistry::clearForTests()
{
    m_configs.clear();
}

CompanyPullRegistry& CompanyPullRegistry::instance()
{
    static CompanyPullRegistry registry;
    return registry;
}

void CompanyPullRegistry::add(PullListHandler handler)
{
    for (const auto& h : m_handlers) {
        if (h.key == handler.key)
            throw std::logic_error("pull list registered twice: " + handler.key.toStdString());
    }
    m_handlers.push_back(std::move(handler));
}

std::vector<PullListHandler> CompanyPullRegistry::ordered() const
{
    auto out = m_handlers;
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    return out;
}

void CompanyPullRegistry::clearForTests()
{
    m_handlers.clear();
}

ReferencePullRegistry& ReferencePullRegistry::instance()
{
    static ReferencePullRegistry registry;
    return registry;
}

void ReferencePullRegistry::add(PullListHandler handler)
{
    for (const auto& h : m_handlers) {
        if (h.key == handler.key)
            throw std::logic_error("pull list registered twice: " + handler.key.toStdString());
    }
    m_handlers.push_back(std::move(handler));
}

std::vector<PullListHandler> ReferencePullRegistry::ordered() const
{
    auto out = m_handlers;
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
    return out;
}

void ReferencePullRegistry::clearForTests()
{
    m_handlers.clear();
}

ConflictTypeRegistry& ConflictTypeRegistry::instance()
{
    static ConflictTypeRegistry registry;
    return registry;
}

void ConflictTypeRegistry::add(ConflictTypeHandler handler)
{
    const QString key = handler.conflictType;
    if (m_handlers.count(key))
        throw std::logic_error("conflict type registered twice: " + key.toStdString());
    m_handlers.emplace(key, std::move(handler));
}

const ConflictTypeHandler* ConflictTypeRegistry::find(const QString& conflictType) const
{
    const auto it = m_handlers.find(conflictType);
    return it == m_handlers.end() ? nullptr : &it->second;
}

void ConflictTypeRegistry::clearForTests()
{
    m_handlers.clear();
}
