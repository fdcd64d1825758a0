#pragma once

#include "services/documents/document_stores.h"
#include "services/money/money_handoffs.h"

class ServiceLocator;

// The document stores as the registry holds them (every one registered by the master-data and
// transaction registrations). Throws ServiceLocatorError when one is missing.
DocumentStores documentStoresOf(ServiceLocator& locator);

// The stores a money record's body is staged from, as the registry holds them.
money_handoff::MoneyStores moneyStoresOf(ServiceLocator& locator);
