#pragma once

class ServiceLocator;

// The money and master-data state holders: the item, category, unit and unit-conversion holders
// as shared singletons (reset at logout and at a company switch), every other one as a factory.
// Needs the repositories of the transaction, master-data, sync and sign-in registrations.
void registerHolderServices(ServiceLocator& locator);
