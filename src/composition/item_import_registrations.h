#pragma once

class ServiceLocator;

// Registers the item import (the file wizard's and the bulk editor's save) over the master-data
// repositories.
void registerItemImportServices(ServiceLocator& locator);
