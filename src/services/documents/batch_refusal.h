#pragma once

#include "models/batch_model.h"
#include "models/batch_rule.h"
#include "models/item_model.h"
#include "models/write_refusal.h"

#include <vector>

class BatchRepository;

// The refusal of a document write whose batch picks take more than their batches hold, in the
// words the line-item grid uses before the save (batch_rule::shortfalls).
namespace batch_refusal {

// A pick of `inLineUnit` of the line's unit from `batch`, `base` of it in the item's base unit.
batch_rule::Pick pickOf(const BatchModel& batch, const ItemModel* item, double inLineUnit, double base);

// The refusal of the first batch short of what `picks` take of it, read from the batches as they
// stand inside the write's transaction (after the document gave back what it held before).
DocumentWriteRefused shortOf(const std::vector<batch_rule::Pick>& picks, BatchRepository& batches);

} // namespace batch_refusal
