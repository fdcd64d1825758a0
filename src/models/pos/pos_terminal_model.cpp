#include "models/pos/pos_terminal_model.h"

#include "db/tables/pos_terminals_table.h"
#include "models/pos/pos_json.h"

namespace jr = json_rules;
namespace pj = pos_json;

PosTerminalModel PosTerminalModel::fromJson(const OrderedJson& j)
{
    pj::requireObject(j, "POS terminal");
    PosTerminalModel m;
    m.id = jr::optText(j, "id");
    m.companyId = pj::requiredText(j, "company_id");
    m.name = pj::requiredText(j, "name");
    m.location = jr::optText(j, "location");
    m.warehouseId = pj::requiredText(j, "warehouse_id");
    m.cashAccountId = jr::optText(j, "cash_account_id");
    m.bankAccountId = jr::optText(j, "bank_account_id");
    m.isActive = jr::boolean(j, "is_active", true);
    m.isDefault = jr::boolean(j, "is_default", false);
    m.description = jr::optText(j, "description");
    m.isSynced = jr::boolean(j, "is_synced", false);
    m.createdAt = pj::requiredDateTime(j, "created_at");
    m.updatedAt = pj::requiredDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    return m;
}

OrderedJson PosTerminalModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["company_id"] = companyId.toStdString();
    j["name"] = name.toStdString();
    j["location"] = jr::textValue(location);
    j["warehouse_id"] = warehouseId.toStdString();
    j["cash_account_id"] = jr::textValue(cashAccountId);
    j["bank_account_id"] = jr::textValue(bankAccountId);
    j["is_active"] = isActive;
    j["is_default"] = isDefault;
    j["description"] = jr::textValue(description);
    j["is_synced"] = isSynced;
    j["created_at"] = pj::utcValue(createdAt);
    j["updated_at"] = pj::utcValue(updatedAt);
    j["deleted_at"] = pj::utcValue(deletedAt);
    return j;
}

PosTerminalModel PosTerminalModel::fromDbRow(const PosTerminal& r)
{
    PosTerminalModel m;
    m.id = r.id;
    m.companyId = r.companyId;
    m.name = r.name;
    m.location = r.location;
    m.warehouseId = r.warehouseId;
    m.cashAccountId = r.cashAccountId;
    m.bankAccountId = r.bankAccountId;
    m.isActive = r.isActive;
    m.isDefault = r.isDefault;
    m.description = r.description;
    m.isSynced = r.isSynced;
    m.createdAt = r.createdAt;
    m.updatedAt = r.updatedAt;
    m.deletedAt = r.deletedAt;
    return m;
}

PosTerminalModel PosTerminalModel::copyWith(const Patch& p) const
{
    PosTerminalModel m = *this;
    applyPatch(m.name, p.name);
    if (p.location)
        m.location = p.location;
    applyPatch(m.warehouseId, p.warehouseId);
    if (p.description)
        m.description = p.description;
    applyPatch(m.isActive, p.isActive);
    applyPatch(m.isDefault, p.isDefault);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.updatedAt, p.updatedAt);
    return m;
}
