#pragma once

class ServiceLocator;

// Registers the sync queue, the conflicts repository and the synchronisation services, and sets
// the start-up hooks (queue replay, activity-log upload). setupLocator calls it once, after the
// database and the API client are registered.
void registerSyncServices(ServiceLocator& locator);
