#pragma once

#include "models/item_model.h"
#include "models/tax_model.h"
#include "models/unit_model.h"

#include <optional>
#include <vector>

// One row of the document line grid: the item with its category, its stock in the asked
// warehouse, the units it can be counted in, its tax group and wholesale slabs.
struct ItemWithAvailableQuantity {
    ItemWithRelational item;
    double availableQuantity = 0.0;
    std::vector<UnitModel> units;
    std::optional<TaxGroupModel> taxGroup;
    std::vector<ItemWholesalePriceModel> wholesalePrices;
};
