#include "models/batch_model.h"

namespace jr = json_rules;

BatchModel BatchModel::create(const NewBatch& f)
{
    BatchModel m;
    m.id = newUuid();
    m.companyId = f.companyId;
    m.itemId = f.itemId;
    m.batchNumber = f.batchNumber;
    m.manufacturingDate = f.manufacturingDate;
    m.expiryDate = f.expiryDate;
    m.quantity = f.quantity;
    m.mrp = f.mrp;
    m.costPrice = f.costPrice;
    m.sellingPrice = f.sellingPrice;
    m.warehouseId = f.warehouseId;
    m.notes = f.notes;
    m.isSynced = false;
    return m;
}

BatchModel BatchModel::fromJson(const OrderedJson& j)
{
    BatchModel m;
    m.id = jr::text(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.itemId = jr::text(j, "item_id");
    m.batchNumber = jr::text(j, "batch_number");
    m.manufacturingDate = jr::lenientDateTime(j, "manufacturing_date");
    m.expiryDate = jr::lenientDateTime(j, "expiry_date");
    m.quantity = jr::optNumericTextReal(j, "quantity").value_or(0.0);
    m.mrp = jr::optNumericTextReal(j, "mrp");
    m.costPrice = jr::optNumericTextReal(j, "cost_price");
    m.sellingPrice = jr::optNumericTextReal(j, "selling_price");
    m.warehouseId = jr::optText(j, "warehouse_id");
    m.notes = jr::optText(j, "notes");
    m.isSynced = jr::boolean(j, "is_synced");
    m.createdAt = jr::lenientDateTime(j, "created_at");
    m.updatedAt = jr::lenientDateTime(j, "updated_at");
    m.deletedAt = jr::lenientDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson BatchModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = id.toStdString();
    j["company_id"] = companyId.toStdString();
    j["item_id"] = itemId.toStdString();
    j["batch_number"] = batchNumber.toStdString();
    j["manufacturing_date"] = jr::dateTimeValue(manufacturingDate);
    j["expiry_date"] = jr::dateTimeValue(expiryDate);
    j["quantity"] = quantity;
    j["mrp"] = jr::realValue(mrp);
    j["cost_price"] = jr::realValue(costPrice);
    j["selling_price"] = jr::realValue(sellingPrice);
    j["warehouse_id"] = jr::textValue(warehouseId);
    j["notes"] = jr::textValue(notes);
    j["is_synced"] = isSynced;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

BatchModel BatchModel::copyWith(const Patch& p) const
{
    BatchModel m = *this;
    applyPatch(m.companyId, p.companyId);
    applyPatch(m.createdAt, p.createdAt);
    applyPatch(m.id, p.id);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.itemId, p.itemId);
    applyPatch(m.quantity, p.quantity);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.warehouseId, p.warehouseId);
    return m;
}
