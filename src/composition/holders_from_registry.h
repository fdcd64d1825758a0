#pragma once

#include "cubit/item/item_cubit.h"
#include "cubit/item/item_holders.h"
#include "composition/service_locator.h"

#include <memory>

// A new instance of a factory registration, owned jointly (state holders keep themselves alive
// through weak_from_this while an operation runs).
template <typename T>
std::shared_ptr<T> makeShared()
{
    return std::shared_ptr<T>(getIt().create<T>().release());
}

// The stores the item holder reads and writes through, as `locator` registered them.
ItemCubit::Stores itemStoresOf(ServiceLocator& locator);

// The registry's shared item, unit, conversion and category holders and new warehouse, tax-group
// and movement holders. With `ownItems` the item holder is a new one too.
ItemHolders itemHoldersFromRegistry(bool ownItems = false);
