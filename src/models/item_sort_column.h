#pragma once

// The column the item lists are ordered by.
enum class ItemSortColumn { name, sellingPrice, purchasePrice, updatedAt };
