#pragma once

class ServiceLocator;

// Registers the master-data repositories (parties, items, units, categories, taxes, stock,
// batches, warehouses, number series, template settings) in the locator, and their sync types,
// company-pull lists and conflict handlers in the sync registries.
void registerMasterDataServices(ServiceLocator& locator);

// The sync-registry part alone (tests register the repositories themselves).
void registerMasterDataSyncTypes();
