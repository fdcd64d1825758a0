#pragma once

// The process-wide state a test fills (stored preferences, session hooks, environment values, the
// service registry, the sync registries) and how a fixture starts from it empty and leaves it so.

#include "platform/connectivity.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "service_locator.h"
#include "sync/session_manager.h"
#include "sync/sync_registry.h"

namespace test_support {

inline void clearSyncRegistries()
{
    SyncTypeRegistry::instance().clearForTests();
    CompanyPullRegistry::instance().clearForTests();
    ReferencePullRegistry::instance().clearForTests();
    ConflictTypeRegistry::instance().clearForTests();
}

// The service registry and the sync registries emptied (the registry's repositories let go).
inline void clearRegistries()
{
    ServiceLocator::instance().resetForTests();
    clearSyncRegistries();
}

// No stored preferences, no session hooks, no environment values, empty registries.
inline void startFresh()
{
    EncryptedPreferences::resetForTests();
    SessionManager::resetHooksForTests();
    EnvFile::setValues({});
    clearRegistries();
}

// The registries emptied and the network back to what the machine says; the fixture then lets go
// of what it holds itself and calls forgetSession.
inline void endRegistrations()
{
    clearRegistries();
    NetworkHelper::setOverrideForTests(std::nullopt);
}

inline void forgetSession()
{
    EncryptedPreferences::resetForTests();
    SessionManager::resetHooksForTests();
}

} // namespace test_support
