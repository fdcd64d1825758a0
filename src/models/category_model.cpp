#include "models/category_model.h"

namespace jr = json_rules;

CategoryModel CategoryModel::fromJson(const OrderedJson& j)
{
    CategoryModel m;
    m.id = jr::text(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.name = jr::text(j, "name");
    m.version = jr::truncatedInteger(j, "version", 1);
    m.hasConflict = jr::conflictFlag(j);
    m.isSynced = jr::flag(j, "is_synced");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::requiredDateTime(j, "updated_at");
    m.deletedAt = jr::lenientDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson CategoryModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = jr::textValue(id);
    j["company_id"] = companyId.toStdString();
    j["name"] = name.toStdString();
    j["version"] = version;
    j["has_conflict"] = hasConflict;
    j["is_synced"] = isSynced ? 1 : 0;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

CategoryModel CategoryModel::copyWith(const Patch& p) const
{
    CategoryModel m = *this;
    applyPatch(m.deletedAt, p.deletedAt);
    applyPatch(m.hasConflict, p.hasConflict);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.name, p.name);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.version, p.version);
    return m;
}
