#pragma once

class ServiceLocator;

// Registers the transaction repositories (documents, lines, batch picks, charges, ledger,
// payments, cheques, accounts, expenses) with the locator, and their record types with the sync
// registries: the queue replay types, the company-pull lists and the conflict handlers.
void registerTransactionServices(ServiceLocator& locator);
