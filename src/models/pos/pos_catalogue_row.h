#pragma once

#include "models/item_model.h"

// One row of the POS catalogue: the item with its category and unit, and its available quantity
// in the terminal's warehouse (0 without a stock row there).
struct PosCatalogueRow {
    ItemWithRelational item;
    double availableQuantity = 0.0;
};
