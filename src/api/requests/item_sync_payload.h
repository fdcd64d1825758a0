#pragma once

#include "models/batch_model.h"
#include "models/item_model.h"
#include "models/stock_transaction_model.h"
#include "models/unit_model.h"
#include "models/warehouse_model.h"

#include <optional>
#include <string>
#include <vector>

// The upload form of one item with what travels with it.
struct ItemSyncPayload {
    ItemModel item;
    std::vector<ItemWholesalePriceModel> wholesalePrices;
    std::optional<WarehousesItemsModel> warehouseItem;
    std::optional<StockTransactionModel> openingStockTransaction;
    std::optional<UnitConversationModel> unitConversation;
    std::vector<BatchModel> batches;

    // {"item", "wholesale_prices", "warehouse_item", "opening_stock_transaction",
    //  "unit_conversation", "batches"}; missing parts are null, lists possibly empty.
    OrderedJson toJson() const;
    // The compact text of toJson() with the item's "version" set to `itemVersion`, written at the
    // end of `out` without building the JSON first: byte for byte json_text::compact of that
    // JSON. Returns how deep the text nests (json_text::depth).
    int appendText(std::string& out, qint64 itemVersion) const;
};

// The upload form of one stock movement with its stock row and batch.
struct StockTransactionSyncPayload {
    StockTransactionModel stockTransaction;
    std::optional<WarehousesItemsModel> warehouseItem;
    std::vector<BatchModel> batches;

    // {"stock_transaction"}, plus "warehouse_item" when given and "batches" when not empty.
    OrderedJson toJson() const;
};
