#include "models/auth/role_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;

RoleModel RoleModel::fromJson(const ordered_json& json)
{
    RoleModel v;
    v.roleId = AuthJson::textOrEmpty(json, "role_id");
    v.name = AuthJson::textOrEmpty(json, "name");
    v.companyId = AuthJson::optionalText(json, "company_id");
    v.createdUserId = AuthJson::optionalText(json, "created_user_id");
    v.isActive = AuthJson::truthy(json, "is_active");
    v.isSync = AuthJson::truthy(json, "is_sync");
    v.isSystem = AuthJson::truthy(json, "is_system");
    v.createdAt = AuthJson::dateTimeOrNow(json, "created_at");
    v.updatedAt = AuthJson::dateTimeOrNow(json, "updated_at");
    v.deletedAt = AuthJson::optionalDateTime(json, "deleted_at");
    return v;
}

ordered_json RoleModel::toJson() const
{
    ordered_json json = ordered_json::object();
    json["role_id"] = AuthJson::textJson(roleId);
    json["name"] = name.toStdString();
    json["company_id"] = AuthJson::textJson(companyId);
    json["created_user_id"] = AuthJson::textJson(createdUserId);
    json["is_active"] = isActive;
    json["is_sync"] = isSync;
    json["is_system"] = isSystem;
    json["created_at"] = AuthJson::toIso8601(createdAt).toStdString();
    json["updated_at"] = AuthJson::toIso8601(updatedAt).toStdString();
    json["deleted_at"] = AuthJson::dateTimeJson(deletedAt);
    return json;
}

size_t qHash(const RoleModel& v, size_t seed)
{
    size_t h = seed;
    h = h * 31 + (v.roleId ? qHash(*v.roleId, seed) : size_t(0x9e37));
    h = h * 31 + qHash(v.name, seed);
    h = h * 31 + (v.companyId ? qHash(*v.companyId, seed) : size_t(0x9e37));
    h = h * 31 + (v.createdUserId ? qHash(*v.createdUserId, seed) : size_t(0x9e37));
    h = h * 31 + qHash(v.isActive, seed);
    h = h * 31 + qHash(v.isSync, seed);
    h = h * 31 + qHash(v.isSystem, seed);
    h = h * 31 + qHash(v.createdAt.toMSecsSinceEpoch(), seed);
    h = h * 31 + qHash(v.updatedAt.toMSecsSinceEpoch(), seed);
    h = h * 31 + (v.deletedAt ? qHash(v.deletedAt->toMSecsSinceEpoch(), seed) : size_t(0x7f4a));
    return h;
}
