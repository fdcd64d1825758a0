#include "api/requests/item_sync_payload.h"

#include "models/json_fields.h"

#include <utility>

OrderedJson ItemSyncPayload::toJson() const
{
    OrderedJson j = OrderedJson::object();
    json_fields::makeRoom(j, 6);
    j["item"] = item.toJson();
    OrderedJson prices = OrderedJson::array();
    for (const auto& p : wholesalePrices)
        prices.push_back(p.toJson());
    j["wholesale_prices"] = std::move(prices);
    j["warehouse_item"] = warehouseItem ? warehouseItem->toJson() : OrderedJson();
    j["opening_stock_transaction"] = openingStockTransaction ? openingStockTransaction->toJson() : OrderedJson();
    j["unit_conversation"] = unitConversation ? unitConversation->toJson() : OrderedJson();
    OrderedJson list = OrderedJson::array();
    for (const auto& b : batches)
        list.push_back(b.toJson());
    j["batches"] = std::move(list);
    return j;
}

OrderedJson StockTransactionSyncPayload::toJson() const
{
    OrderedJson j = OrderedJson::object();
    json_fields::makeRoom(j, 3);
    j["stock_transaction"] = stockTransaction.toJson();
    if (warehouseItem)
        j["warehouse_item"] = warehouseItem->toJson();
    if (!batches.empty()) {
        OrderedJson list = OrderedJson::array();
        for (const auto& b : batches)
            list.push_back(b.toJson());
        j["batches"] = std::move(list);
    }
    return j;
}
