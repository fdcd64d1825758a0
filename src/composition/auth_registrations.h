#pragma once

class AppDatabase;
class ServiceLocator;
struct WarehouseModel;

// Registers the organisation and access repositories, the permission service, the sign-in,
// registration and passcode state holders, installs the database wipe of the session store, and
// fills the sync registries with the record types these repositories own. Safe to call again
// (registry entries already present are kept).
void registerAuthServices(ServiceLocator& locator);

