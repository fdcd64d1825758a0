#pragma once

#include "sync/sync_registry.h"

// Adds the transaction record types to the sync registries (queue replay, company pull, conflict
// centre). Looks the repositories up in the locator when a record is handled, not before.
void registerTransactionSyncTypes();

// The replay's preparation of a queued sale or purchase body: an account entry whose "type" is
// neither 1 (in) nor 2 (out) takes the direction of the document's transaction type, and the
// stored entry is rewritten with it. `queueType` is "sale_order" or "purchase_order".
SyncJson fixAccountTransactionTypes(const QString& queueType, SyncJson body);
