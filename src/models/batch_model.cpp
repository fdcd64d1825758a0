#include "models/batch_model.h"

#include "models/json_fields.h"

namespace jf = json_fields;

namespace {

using B = BatchModel;
const auto kBatchFields = jf::table<B>(
    jf::field("id", &B::id, jf::text),
    jf::field("company_id", &B::companyId, jf::text),
    jf::field("item_id", &B::itemId, jf::text),
    jf::field("batch_number", &B::batchNumber, jf::text),
    jf::field("manufacturing_date", &B::manufacturingDate, jf::lenientDate),
    jf::field("expiry_date", &B::expiryDate, jf::lenientDate),
    jf::field("quantity", &B::quantity, jf::numericTextReal),
    jf::field("mrp", &B::mrp, jf::optNumericTextReal),
    jf::field("cost_price", &B::costPrice, jf::optNumericTextReal),
    jf::field("selling_price", &B::sellingPrice, jf::optNumericTextReal),
    jf::field("warehouse_id", &B::warehouseId, jf::optText),
    jf::field("notes", &B::notes, jf::optText),
    jf::field("is_synced", &B::isSynced, jf::boolean),
    jf::field("created_at", &B::createdAt, jf::lenientDate),
    jf::field("updated_at", &B::updatedAt, jf::lenientDate),
    jf::field("deleted_at", &B::deletedAt, jf::lenientDate));

}  // namespace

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

BatchModel BatchModel::fromJson(const OrderedJson& j) { return kBatchFields.read(j); }

OrderedJson BatchModel::toJson() const { return kBatchFields.write(*this); }

BatchModel BatchModel::copyWith(const Patch& p) const
{
    BatchModel m = *this;
    applyPatch(m.companyId, p.companyId);
    applyStampPatch(m, p);
    applyPatch(m.id, p.id);
    applyPatch(m.itemId, p.itemId);
    applyPatch(m.quantity, p.quantity);
    applyPatch(m.warehouseId, p.warehouseId);
    return m;
}
