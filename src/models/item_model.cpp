#include "models/item_model.h"

#include "models/json_fields.h"

namespace jr = json_rules;
namespace jf = json_fields;

namespace {

using It = ItemModel;
const auto kItemFields = jf::table<It>(
    jf::field("id", &It::id, jf::requiredText),
    jf::field("item_type", &It::itemType, jf::integer<1>),
    jf::field("company_id", &It::companyId, jf::requiredText),
    jf::field("name", &It::name, jf::requiredText),
    jf::field("category_id", &It::categoryId, jf::text),
    jf::field("hsn_code", &It::hsnCode, jf::optText),
    jf::field("description", &It::description, jf::optText),
    jf::field("serial_no", &It::serialNo, jf::optText),
    jf::field("purchase_price", &It::purchasePrice, jf::requiredReal),
    jf::field("purchase_price_tax_type", &It::purchasePriceTaxType, jf::optText),
    jf::field("selling_price", &It::sellingPrice, jf::requiredReal),
    jf::field("selling_price_tax_type", &It::sellingPriceTaxType, jf::optText),
    jf::field("discount_on_price", &It::discountOnPrice, jf::optReal),
    jf::field("discount_type", &It::discountType, jf::optText),
    jf::field("min_stock", &It::minStock, jf::optReal),
    jf::field("unit_id", &It::unitId, jf::optText),
    jf::field("unit_conversation_id", &It::unitConversationId, jf::optText),
    jf::field("tax_group_id", &It::taxGroupId, jf::optText),
    jf::field("version", &It::version, jf::integer<1>),
    jf::field("has_conflict", &It::hasConflict, jf::conflict),
    jf::field("is_synced", &It::isSynced, jf::flag),
    jf::field("is_line_item", &It::isLineItem, jf::integer<0>),
    jf::field("created_at", &It::createdAt, jf::optDate),
    jf::field("updated_at", &It::updatedAt, jf::requiredDate),
    jf::field("deleted_at", &It::deletedAt, jf::optDate));

// Every price row needs its own key: a missing id must not become a shared placeholder text.
QString readPriceId(const OrderedJson& j, const char* key) { return jr::optAnyText(j, key).value_or(newUuid()); }
std::optional<QString> readItemId(const OrderedJson& j, const char* key) { return jr::optAnyText(j, key); }

using Wholesale = ItemWholesalePriceModel;
const auto kWholesaleFields = jf::table<Wholesale>(
    jf::field("id", &Wholesale::id, readPriceId),
    jf::field("item_id", &Wholesale::itemId, readItemId),
    jf::field("min_quantity", &Wholesale::minQuantity, jf::requiredReal),
    jf::field("price", &Wholesale::price, jf::requiredReal),
    jf::field("is_synced", &Wholesale::isSynced, jf::flag),
    jf::field("created_at", &Wholesale::createdAt, jf::optDate),
    jf::field("updated_at", &Wholesale::updatedAt, jf::requiredDate),
    jf::field("deleted_at", &Wholesale::deletedAt, jf::optDate));

}  // namespace

ItemModel ItemModel::fromJson(const OrderedJson& j) { return kItemFields.read(j); }

OrderedJson ItemModel::toJson() const { return kItemFields.write(*this); }

ItemModel ItemModel::copyWith(const Patch& p) const
{
    ItemModel m = *this;
    applyPatch(m.categoryId, p.categoryId);
    applyPatch(m.companyId, p.companyId);
    applyStampPatch(m, p);
    applyPatch(m.description, p.description);
    applyPatch(m.discountOnPrice, p.discountOnPrice);
    applyPatch(m.discountType, p.discountType);
    applyPatch(m.hsnCode, p.hsnCode);
    applyPatch(m.isLineItem, p.isLineItem);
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
    return m;
}

ItemWholesalePriceModel ItemWholesalePriceModel::fromJson(const OrderedJson& j) { return kWholesaleFields.read(j); }

OrderedJson ItemWholesalePriceModel::toJson() const { return kWholesaleFields.write(*this); }
