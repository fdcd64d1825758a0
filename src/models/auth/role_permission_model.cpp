#include "models/auth/role_permission_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;

RolePermissionModel RolePermissionModel::fromJson(const ordered_json& json)
{
    RolePermissionModel v;
    v.rolePermissionId = AuthJson::textOrEmpty(json, "role_permission_id");
    v.roleId = AuthJson::textOrEmpty(json, "role_id");
    v.moduleId = AuthJson::textOrEmpty(json, "module_id");
    v.isActive = AuthJson::truthy(json, "is_active");
    v.isSync = AuthJson::truthy(json, "is_sync");
    v.createdAt = AuthJson::dateTimeOrNow(json, "created_at");
    v.updatedAt = AuthJson::dateTimeOrNow(json, "updated_at");
    v.deletedAt = AuthJson::optionalDateTime(json, "deleted_at");
    return v;
}

ordered_json RolePermissionModel::toJson() const
{
    ordered_json json = ordered_json::object();
    json["role_permission_id"] = rolePermissionId.toStdString();
    json["role_id"] = roleId.toStdString();
    json["module_id"] = moduleId.toStdString();
    json["is_active"] = isActive;
    json["is_sync"] = isSync;
    json["created_at"] = AuthJson::toIso8601(createdAt).toStdString();
    json["updated_at"] = AuthJson::toIso8601(updatedAt).toStdString();
    json["deleted_at"] = AuthJson::dateTimeJson(deletedAt);
    return json;
}

size_t qHash(const RolePermissionModel& v, size_t seed)
{
    size_t h = seed;
    h = h * 31 + qHash(v.rolePermissionId, seed);
    h = h * 31 + qHash(v.roleId, seed);
    h = h * 31 + qHash(v.moduleId, seed);
    h = h * 31 + qHash(v.isActive, seed);
    h = h * 31 + qHash(v.isSync, seed);
    h = h * 31 + qHash(v.createdAt.toMSecsSinceEpoch(), seed);
    h = h * 31 + qHash(v.updatedAt.toMSecsSinceEpoch(), seed);
    h = h * 31 + (v.deletedAt ? qHash(v.deletedAt->toMSecsSinceEpoch(), seed) : size_t(0x7f4a));
    return h;
}
