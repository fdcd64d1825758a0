/*
 * Turns an item or a stock movement, with its accompanying records, into JSON for upload. An item
 * has two paths: toJson builds a tree, while appendText writes the same members straight into a
 * caller's string. Both must keep the same keys in the same order, or their texts stop matching.
 */
#include "api/requests/item_sync_payload.h"

#include "models/json_fields.h"
#include "models/json_text.h"
#include "models/record_text.h"

#include <algorithm>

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
    // An empty optional becomes a default-constructed value, which is null, so the key is still
    // present.
    j["warehouse_item"] = warehouseItem ? warehouseItem->toJson() : OrderedJson();
    j["opening_stock_transaction"] = openingStockTransaction ? openingStockTransaction->toJson() : OrderedJson();
    j["unit_conversation"] = unitConversation ? unitConversation->toJson() : OrderedJson();
    OrderedJson list = OrderedJson::array();
    for (const auto& b : batches)
        list.push_back(b.toJson());
    j["batches"] = std::move(list);
    return j;
}

namespace {

// A member "key": the record's text or null; returns its depth.
template <class M>
int appendMember(std::string& out, const char* key, const std::optional<M>& record)
{
    // The leading comma means another member must already stand in the object.
    out += ',';
    json_text::appendKey(out, key);
    if (!record) {
        out += "null";
        return 0;
    }
    return record_text::append(out, *record);
}

// A member "key": the list of the records' texts; returns its depth.
template <class M>
int appendList(std::string& out, const char* key, const std::vector<M>& records)
{
    out += ',';
    json_text::appendKey(out, key);
    out += '[';
    int deepest = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i > 0)
            out += ',';
        deepest = std::max(deepest, record_text::append(out, records[i]));
    }
    out += ']';
    // The array counts as one level even when empty: no records give 1, records of depth 1 give 2.
    return 1 + deepest;
}

} // namespace

int ItemSyncPayload::appendText(std::string& out, qint64 itemVersion) const
{
    out += '{';
    json_text::appendKey(out, "item");
    // The version is set on a copy, so the payload's own item keeps its version.
    ItemModel versioned = item;
    versioned.version = itemVersion;
    int deepest = record_text::append(out, versioned);
    deepest = std::max(deepest, appendList(out, "wholesale_prices", wholesalePrices));
    deepest = std::max(deepest, appendMember(out, "warehouse_item", warehouseItem));
    deepest = std::max(deepest, appendMember(out, "opening_stock_transaction", openingStockTransaction));
    deepest = std::max(deepest, appendMember(out, "unit_conversation", unitConversation));
    deepest = std::max(deepest, appendList(out, "batches", batches));
    out += '}';
    // The outer object adds one level: an item of depth 1 beside batches of depth 2 gives 3.
    return 1 + deepest;
}

OrderedJson StockTransactionSyncPayload::toJson() const
{
    OrderedJson j = OrderedJson::object();
    json_fields::makeRoom(j, 3);
    j["stock_transaction"] = stockTransaction.toJson();
    // Unlike in the item payload, an absent row leaves out the key instead of writing null.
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
