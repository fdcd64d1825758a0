#include "models/unit_model.h"

namespace jr = json_rules;

UnitModel UnitModel::fromJson(const OrderedJson& j)
{
    UnitModel m;
    m.id = jr::optText(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.name = jr::text(j, "name");
    m.shortName = jr::text(j, "short_name");
    m.version = jr::truncatedInteger(j, "version", 1);
    m.hasConflict = jr::conflictFlag(j);
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.isSynced = jr::flag(j, "is_synced");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson UnitModel::toJson() const
{
    if (!id) throw JsonWriteError("unit without id cannot be written");
    OrderedJson j = OrderedJson::object();
    j["id"] = id->toStdString();
    j["company_id"] = companyId.toStdString();
    j["name"] = name.toStdString();
    j["short_name"] = shortName.toStdString();
    j["version"] = version;
    j["has_conflict"] = hasConflict;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    j["is_synced"] = isSynced ? 1 : 0;
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

UnitModel UnitModel::copyWith(const Patch& p) const
{
    UnitModel m = *this;
    applyPatch(m.deletedAt, p.deletedAt);
    applyPatch(m.hasConflict, p.hasConflict);
    applyPatch(m.isSynced, p.isSynced);
    applyPatch(m.name, p.name);
    applyPatch(m.shortName, p.shortName);
    applyPatch(m.updatedAt, p.updatedAt);
    applyPatch(m.version, p.version);
    return m;
}

UnitConversationModel UnitConversationModel::fromJson(const OrderedJson& j)
{
    UnitConversationModel m;
    m.id = jr::requiredText(j, "id");
    m.primaryUnitId = jr::requiredText(j, "primary_unit_id");
    m.secondaryUnitId = jr::requiredText(j, "secondary_unit_id");
    m.conversationRate = jr::real(j, "conversation_rate", 1.0);
    m.isSynced = jr::flag(j, "is_synced");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::requiredDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson UnitConversationModel::toJson() const
{
    OrderedJson j = OrderedJson::object();
    j["id"] = id.toStdString();
    j["primary_unit_id"] = primaryUnitId.toStdString();
    j["secondary_unit_id"] = secondaryUnitId.toStdString();
    j["conversation_rate"] = conversationRate;
    j["is_synced"] = isSynced ? 1 : 0;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}
