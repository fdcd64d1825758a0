#include "models/item_model.h"

namespace jr = json_rules;

ItemModel ItemModel::fromJson(const OrderedJson& j)
{
    ItemModel m;
    m.id = jr::requiredText(j, "id");
    m.itemType = jr::integer(j, "item_type", 1);
    m.companyId = jr::requiredText(j, "company_id");
    m.name = jr::requiredText(j, "name");
    m.categoryId = jr::text(j, "category_id");
    m.hsnCode = jr::optText(j, "hsn_code");
    m.description = jr::optText(j, "description");
    m.serialNo = jr::optText(j, "serial_no");
    m.purchasePrice = jr::requiredReal(j, "purchase_price");
    m.purchasePriceTaxType = jr::optText(j, "purchase_price_tax_type");
    m.sellingPrice = jr::requiredReal(j, "selling_price");
    m.sellingPriceTaxType = jr::optText(j, "selling_price_tax_type");
    m.discountOnPrice = jr::optReal(j, "discount_on_price");
    m.discountType = jr::optText(j, "discount_type");
    m.minStock = jr::optReal(j, "min_stock");
    m.unitId = jr::optText(j, "unit_id");
    m.unitConversationId = jr::optText(j, "unit_conversation_id");
    m.taxGroupId = jr::optText(j, "tax_group_id");
    m.version = jr::integer(j, "version", 1);
    m.hasConflict = jr::conflictFlag(j);
    m.isSynced = jr::flag(j, "is_synced");
    m.isLineItem = jr::integer(j, "is_line_item", 0);
    m.createdAt = jr::optDateTime(j, "created_at");
    m.updatedAt = jr::requiredDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson ItemModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = id.toStdString();
    j["item_type"] = jr::integerValue(itemType);
    j["company_id"] = companyId.toStdString();
    j["name"] = name.toStdString();
    j["category_id"] = jr::textValue(categoryId);
    j["hsn_code"] = jr::textValue(hsnCode);
    j["description"] = jr::textValue(description);
    j["serial_no"] = jr::textValue(serialNo);
    j["purchase_price"] = jr::realValue(purchasePrice);
    j["purchase_price_tax_type"] = jr::textValue(purchasePriceTaxType);
    j["selling_price"] = sellingPrice;
    j["selling_price_tax_type"] = jr::textValue(sellingPriceTaxType);
    j["discount_on_price"] = jr::realValue(discountOnPrice);
    j["discount_type"] = jr::textValue(discountType);
    j["min_stock"] = jr::realValue(minStock);
    j["unit_id"] = jr::textValue(unitId);
    j["unit_conversation_id"] = jr::textValue(unitConversationId);
    j["tax_group_id"] = jr::textValue(taxGroupId);
    j["version"] = version;
    j["has_conflict"] = hasConflict;
    j["is_synced"] = isSynced;
    j["is_line_item"] = jr::integerValue(isLineItem);
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

ItemModel ItemModel::copyWith(const Patch& p) const
{
    ItemModel m = *this;
    applyPatch(m.categoryId, p.categoryId);
    applyPatch(m.companyId, p.companyId);
    applyPatch(m.deletedAt, p.deletedAt);
    applyPatch(m.description, p.description);
    applyPatch(m.discountOnPrice, p.discountOnPrice);
    applyPatch(m.discountType, p.discountType);
    applyPatch(m.hasConflict, p.hasConflict);
    applyPatch(m.hsnCode, p.hsnCode);
    applyPatch(m.isLineItem, p.isLineItem);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.itemType, p.itemType);
    applyPatch(m.minStock, p.minStock);
    applyPatch(m.name, p.name);
    applyPatch(m.purchasePrice, p.purchasePrice);
    applyPatch(m.purchasePriceTaxType, p.purchasePriceTaxType);
    applyPatch(m.sellingPrice, p.sellingPrice);
    applyPatch(m.sellingPriceTaxType, p.sellingPriceTaxType);
    applyPatch(m.serialNo, p.serialNo);
    applyPatch(m.taxGroupId, p.taxGroupId);
    applyPatch(m.unitConversationId, p.unitConversationId);
    applyPatch(m.unitId, p.unitId);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.version, p.version);
    return m;
}

ItemWholesalePriceModel ItemWholesalePriceModel::fromJson(const OrderedJson& j)
{
    ItemWholesalePriceModel m;
    // Every price row needs its own key: a missing id must not become a shared placeholder text.
    m.id = jr::optAnyText(j, "id").value_or(newUuid());
    m.itemId = jr::optAnyText(j, "item_id");
    m.minQuantity = jr::requiredReal(j, "min_quantity");
    m.price = jr::requiredReal(j, "price");
    m.isSynced = jr::flag(j, "is_synced");
    m.createdAt = jr::optDateTime(j, "created_at");
    m.updatedAt = jr::requiredDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson ItemWholesalePriceModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = id.toStdString();
    j["item_id"] = jr::textValue(itemId);
    j["min_quantity"] = minQuantity;
    j["price"] = price;
    j["is_synced"] = isSynced;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}
