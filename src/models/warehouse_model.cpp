#include "models/warehouse_model.h"

#include "models/json_fields.h"

namespace jf = json_fields;

namespace {

using Wh = WarehouseModel;
const auto kWarehouseFields = jf::table<Wh>(
    jf::field("id", &Wh::id, jf::requiredText),
    jf::field("company_id", &Wh::companyId, jf::requiredText),
    jf::field("name", &Wh::name, jf::requiredText),
    jf::field("type", &Wh::type, jf::requiredInteger),
    jf::field("phone_no", &Wh::phoneNo, jf::optText),
    jf::field("email_id", &Wh::emailId, jf::optText),
    jf::field("address", &Wh::address, jf::optText),
    jf::field("is_default", &Wh::isDefault, jf::flag),
    jf::field("is_synced", &Wh::isSynced, jf::flag),
    jf::versionMarks<Wh>(),
    jf::field("created_at", &Wh::createdAt, jf::requiredDate),
    jf::field("updated_at", &Wh::updatedAt, jf::requiredDate),
    jf::field("deleted_at", &Wh::deletedAt, jf::optDate));

using WhItem = WarehousesItemsModel;
const auto kWarehousesItemsFields = jf::table<WhItem>(
    jf::field("id", &WhItem::id, jf::requiredText),
    jf::field("warehouse_id", &WhItem::warehouseId, jf::requiredText),
    jf::field("item_id", &WhItem::itemId, jf::requiredText),
    jf::field("available_quantity", &WhItem::availableQuantity, jf::requiredReal),
    jf::field("is_synced", &WhItem::isSynced, jf::flag),
    jf::field("created_at", &WhItem::createdAt, jf::requiredDate),
    jf::field("updated_at", &WhItem::updatedAt, jf::requiredDate),
    jf::field("deleted_at", &WhItem::deletedAt, jf::optDate));

}  // namespace

WarehouseModel WarehouseModel::fromJson(const OrderedJson& j) { return kWarehouseFields.read(j); }

OrderedJson WarehouseModel::toJson() const { return kWarehouseFields.write(*this); }

WarehouseModel WarehouseModel::copyWith(const Patch& p) const
{
    WarehouseModel m = *this;
    applyPatch(m.address, p.address);
    applyStampPatch(m, p);
    applyPatch(m.emailId, p.emailId);
    applyPatch(m.isDefault, p.isDefault);
    applyPatch(m.name, p.name);
    applyPatch(m.phoneNo, p.phoneNo);
    applyPatch(m.type, p.type);
    return m;
}

QString WarehouseModel::typeNameFrom(qint64 type)
{
    switch (type) {
    case 1: return QStringLiteral("Main Godown");
    case 2: return QStringLiteral("Retail Store");
    case 3: return QStringLiteral("Wholesale Store");
    case 4: return QStringLiteral("Distributor");
    case 5: return QStringLiteral("Assembly Plant");
    case 6: return QStringLiteral("Others");
    default: return QStringLiteral("Unknown");
    }
}

WarehousesItemsModel WarehousesItemsModel::fromJson(const OrderedJson& j) { return kWarehousesItemsFields.read(j); }

OrderedJson WarehousesItemsModel::toJson() const { return kWarehousesItemsFields.write(*this); }

WarehousesItemsModel WarehousesItemsModel::copyWith(const Patch& p) const
{
    WarehousesItemsModel m = *this;
    applyPatch(m.availableQuantity, p.availableQuantity);
    applyStampPatch(m, p);
    return m;
}
