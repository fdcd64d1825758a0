#pragma once

// ItemModel and ItemWholesalePriceModel, declared in records/item_model.json.
#include "models/records/item_model.h"
#include "models/stored_codes.h"

#include "models/category_model.h"
#include "models/unit_model.h"

#include <QDateTime>
#include <QString>

#include <optional>

// An item with its category and primary unit, as item lists and pickers receive it.
struct ItemWithRelational {
    ItemModel item;
    std::optional<CategoryModel> category;
    std::optional<UnitModel> unit;
};
