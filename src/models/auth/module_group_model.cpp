#include "models/auth/module_group_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;

ModuleGroupModel ModuleGroupModel::fromJson(const ordered_json& json)
{
    ModuleGroupModel v;
    v.moduleGroupId = AuthJson::textOrEmpty(json, "module_group_id");
    v.name = AuthJson::textOrEmpty(json, "name");
    v.isActive = AuthJson::truthy(json, "is_active");
    v.isSync = AuthJson::truthy(json, "is_sync");
    v.createdAt = AuthJson::dateTimeOrNow(json, "created_at");
    v.updatedAt = AuthJson::dateTimeOrNow(json, "updated_at");
    v.deletedAt = AuthJson::optionalDateTime(json, "deleted_at");
    return v;
}

ordered_json ModuleGroupModel::toJson() const
{
    ordered_json json = ordered_json::object();
    json["module_group_id"] = moduleGroupId.toStdString();
    json["name"] = name.toStdString();
    json["is_active"] = isActive;
    json["is_sync"] = isSync;
    json["created_at"] = AuthJson::toIso8601(createdAt).toStdString();
    json["updated_at"] = AuthJson::toIso8601(updatedAt).toStdString();
    json["deleted_at"] = AuthJson::dateTimeJson(deletedAt);
    return json;
}

size_t qHash(const ModuleGroupModel& v, size_t seed)
{
    size_t h = seed;
    h = h * 31 + qHash(v.moduleGroupId, seed);
    h = h * 31 + qHash(v.name, seed);
    h = h * 31 + qHash(v.isActive, seed);
    h = h * 31 + qHash(v.isSync, seed);
    h = h * 31 + qHash(v.createdAt.toMSecsSinceEpoch(), seed);
    h = h * 31 + qHash(v.updatedAt.toMSecsSinceEpoch(), seed);
    h = h * 31 + (v.deletedAt ? qHash(v.deletedAt->toMSecsSinceEpoch(), seed) : size_t(0x7f4a));
    return h;
}
