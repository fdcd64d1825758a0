#pragma once

#include "services/documents/document_stores.h"

#include <memory>

class PrefixSettingsRepository;
class SyncQueueRepository;
class TaxGroupRepository;
class TaxRateRepository;
class TransactionTypeRepository;

// What the sale and purchase holders read and write through: the stores of the document services
// (the side's header, lines and charges among them), the tax rates and groups a line is stored
// with, the ledger types of the document kinds, the sync queue a staged cheque replaces its older
// rows in and the number prefixes a purchase's payments are narrated with. The composition root
// fills them.
struct DocumentHolderStores {
    DocumentStores documents;
    std::shared_ptr<TaxRateRepository> taxRates;
    std::shared_ptr<TaxGroupRepository> taxGroups;
    std::shared_ptr<TransactionTypeRepository> transactionTypes;
    std::shared_ptr<SyncQueueRepository> syncQueue;
    std::shared_ptr<PrefixSettingsRepository> prefixes;
};
