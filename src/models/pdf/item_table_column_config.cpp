#include "models/pdf/item_table_column_config.h"

#include <algorithm>
#include <set>

namespace {

struct DefaultColumn {
    const char* key;
    const char* label;
    const char* category;
    bool enabled;
};

const DefaultColumn kDefaults[] = {
    {"sr_no", "Sr. No", "core", true},
    {"item_name", "Item Name", "core", true},
    {"item_description", "Item Description", "item", true},
    {"hsn_sac", "HSN / SAC Code", "core", true},
    {"quantity", "Quantity", "core", true},
    {"unit", "Unit (UQC)", "core", true},
    {"unit_price", "Unit Price (\u20B9)", "core", true},
    {"discount_pct", "Discount %", "core", true},
    {"discount_amt", "Discount Amount (\u20B9)", "core", true},
    {"gst_rate", "Tax %", "core", true},
    {"taxable_value", "Tax Amount (\u20B9)", "core", true},
    {"line_total", "Line Total (\u20B9)", "core", true},
    {"item_code_barcode", "SKU / Item Code", "item", false},
    {"batch_number", "Batch Number", "item", false},
    {"warehouse", "Warehouse", "item", false},
    {"cess_pct", "CESS %", "item", false},
    {"cess_amt", "CESS Amount (\u20B9)", "item", false},
    {"mrp", "MRP", "pricing", false},
    {"margin_pct", "Margin %", "pricing", false},
    {"price_type", "Price Type (Inclusive / Exclusive GST)", "pricing", false},
    {"cgst_pct", "CGST %", "pricing", false},
    {"cgst_amt", "CGST Amount (\u20B9)", "pricing", false},
    {"sgst_pct", "SGST %", "pricing", false},
    {"sgst_amt", "SGST Amount (\u20B9)", "pricing", false},
    {"igst_pct", "IGST %", "pricing", false},
    {"igst_amt", "IGST Amount (\u20B9)", "pricing", false},
};

} // namespace

ItemTableColumn ItemTableColumn::fromJson(const OrderedJson& json)
{
    if (!json.is_object())
        throw JsonReadError(JsonReadError::Kind::Type, "columns", "an item-table column must be an object");
    ItemTableColumn c;
    c.key = json_rules::requiredText(json, "key");
    c.label = json_rules::requiredText(json, "label");
    c.category = json_rules::text(json, "category", QStringLiteral("core"));
    c.isEnabled = json_rules::boolean(json, "isEnabled", false);
    c.isMandatory = json_rules::boolean(json, "isMandatory", false);
    c.order = int(json_rules::integer(json, "order", 0));
    return c;
}

OrderedJson ItemTableColumn::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["key"] = key.toStdString();
    j["label"] = label.toStdString();
    j["category"] = category.toStdString();
    j["isEnabled"] = isEnabled;
    j["isMandatory"] = isMandatory;
    j["order"] = order;
    return j;
}

ItemTableColumn ItemTableColumn::copyWith(const Patch& patch) const
{
    ItemTableColumn c = *this;
    applyPatch(c.category, patch.category);
    applyPatch(c.isEnabled, patch.isEnabled);
    applyPatch(c.isMandatory, patch.isMandatory);
    applyPatch(c.order, patch.order);
    return c;
}

ItemTableConfig ItemTableConfig::defaultConfig()
{
    ItemTableConfig config;
    int order = 0;
    for (const auto& d : kDefaults) {
        ItemTableColumn c;
        c.key = QString::fromUtf8(d.key);
        c.label = QString::fromUtf8(d.label);
        c.category = QString::fromUtf8(d.category);
        c.isEnabled = d.enabled;
        c.isMandatory = false;
        c.order = order++;
        config.columns.push_back(c);
    }
    return config;
}

ItemTableConfig ItemTableConfig::fromJson(const OrderedJson& json)
{
    if (!json.is_object())
        throw JsonReadError(JsonReadError::Kind::Type, "item_table_config", "the item-table configuration must be an object");
    std::vector<ItemTableColumn> stored;
    if (!json_rules::isAbsent(json, "columns")) {
        const auto& columns = json.at("columns");
        if (!columns.is_array())
            throw JsonReadError(JsonReadError::Kind::Type, "columns", "columns must be an array");
        for (const auto& c : columns)
            stored.push_back(ItemTableColumn::fromJson(c));
    }

    const ItemTableConfig defaults = defaultConfig();
    std::set<QString> storedKeys;
    for (const auto& c : stored)
        storedKeys.insert(c.key);

    ItemTableConfig result;
    for (const auto& c : stored) {
        const auto d = std::find_if(defaults.columns.begin(), defaults.columns.end(),
                                    [&](const ItemTableColumn& x) { return x.key == c.key; });
        if (d == defaults.columns.end())
            continue;
        ItemTableColumn merged = c;
        merged.category = d->category;
        merged.isMandatory = false;
        result.columns.push_back(merged);
    }
    for (const auto& d : defaults.columns) {
        if (storedKeys.count(d.key))
            continue;
        ItemTableColumn appended = d;
        appended.order = int(result.columns.size());
        result.columns.push_back(appended);
    }
    return result;
}

OrderedJson ItemTableConfig::toJson() const
{
    OrderedJson cols = OrderedJson::array();
    for (const auto& c : columns)
        cols.push_back(c.toJson());
    OrderedJson j = OrderedJson::object();
    j["columns"] = cols;
    return j;
}

std::vector<ItemTableColumn> ItemTableConfig::enabledColumns() const
{
    std::vector<ItemTableColumn> shown;
    for (const auto& c : columns)
        if (c.isEnabled || c.isMandatory)
            shown.push_back(c);
    std::stable_sort(shown.begin(), shown.end(), [](const ItemTableColumn& a, const ItemTableColumn& b) { return a.order < b.order; });
    return shown;
}
