#pragma once

// The process-wide state a test fills (stored preferences, session hooks, environment values, the
// service registry, the sync registries) and how a fixture starts from it empty and leaves it so.

#include "platform/connectivity.h"
#include "platform/encrypted_preferences.h"
#include "platform/env_file.h"
#include "composition/service_locator.h"
#include "services/documents/document_sync.h"
#include "session/session_manager.h"
#include "sync/sync_registry.h"

#include <chrono>

namespace test_support {

// Turns the event loop until the document sends handed over after their commits have ended
// (a save publishes Success before its bodies are sent); true when they all did.
inline bool documentSendsEnded()
{
    return document_sync::drainSends(std::chrono::seconds(15));
}

// The document sends handed over after their commits end first: their answers go to the
// registry's repositories. One that has not ended within the bound is dropped (its row stays
// queued) so that the next test starts with none.
inline void endDocumentSends()
{
    document_sync::drainSends(std::chrono::seconds(15));
    document_sync::forgetSendsForTests();
}

inline void clearSyncRegistries()
{
    SyncTypeRegistry::instance().clearForTests();
    CompanyPullRegistry::instance().clearForTests();
    ReferencePullRegistry::instance().clearForTests();
    ConflictTypeRegistry::instance().clearForTests();
    document_sync::forgetSendsForTests();
}

// The service registry and the sync registries emptied (the registry's repositories let go).
inline void clearRegistries()
{
    endDocumentSends();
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
