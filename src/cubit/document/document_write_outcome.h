#pragma once

#include "sync/sync_outbox.h"
#include "models/write_refusal.h"

#include <QString>

#include <functional>
#include <vector>

// What a caller writes first inside a document's own transaction (the editor makes the items typed
// as new names there, so that the lines can name them), with the records to send before the
// document's bodies. A throw rolls the document back with it.
using FirstWrites = std::function<std::vector<StagedRecord>()>;
