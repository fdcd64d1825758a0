#include "models/warehouse_model.h"

namespace jr = json_rules;

WarehouseModel WarehouseModel::fromJson(const OrderedJson& j)
{
    WarehouseModel m;
    m.id = jr::requiredText(j, "id");
    m.companyId = jr::requiredText(j, "company_id");
    m.name = jr::requiredText(j, "name");
    m.type = jr::requiredInteger(j, "type");
    m.phoneNo = jr::optText(j, "phone_no");
    m.emailId = jr::optText(j, "email_id");
    m.address = jr::optText(j, "address");
    m.isDefault = jr::flag(j, "is_default");
    m.isSynced = jr::flag(j, "is_synced");
    m.version = jr::truncatedInteger(j, "version", 1);
    m.hasConflict = jr::conflictFlag(j);
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::requiredDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson WarehouseModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = id.toStdString();
    j["company_id"] = companyId.toStdString();
    j["name"] = name.toStdString();
    j["type"] = type;
    j["phone_no"] = jr::textValue(phoneNo);
    j["email_id"] = jr::textValue(emailId);
    j["address"] = jr::textValue(address);
    j["is_default"] = isDefault;
    j["is_synced"] = isSynced;
    j["version"] = version;
    j["has_conflict"] = hasConflict;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

WarehouseModel WarehouseModel::copyWith(const Patch& p) const
{
    WarehouseModel m = *this;
    applyPatch(m.address, p.address);
    applyPatch(m.deletedAt, p.deletedAt);
    applyPatch(m.emailId, p.emailId);
    applyPatch(m.hasConflict, p.hasConflict);
    applyPatch(m.isDefault, p.isDefault);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.name, p.name);
    applyPatch(m.phoneNo, p.phoneNo);
    applyPatch(m.type, p.type);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.version, p.version);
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

WarehousesItemsModel WarehousesItemsModel::fromJson(const OrderedJson& j)
{
    WarehousesItemsModel m;
    m.id = jr::requiredText(j, "id");
    m.warehouseId = jr::requiredText(j, "warehouse_id");
    m.itemId = jr::requiredText(j, "item_id");
    m.availableQuantity = jr::requiredReal(j, "available_quantity");
    m.isSynced = jr::flag(j, "is_synced");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::requiredDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson WarehousesItemsModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = id.toStdString();
    j["warehouse_id"] = warehouseId.toStdString();
    j["item_id"] = itemId.toStdString();
    j["available_quantity"] = availableQuantity;
    j["is_synced"] = isSynced;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

WarehousesItemsModel WarehousesItemsModel::copyWith(const Patch& p) const
{
    WarehousesItemsModel m = *this;
    applyPatch(m.availableQuantity, p.availableQuantity);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.updatedAt, p.updatedAt);
    return m;
}
