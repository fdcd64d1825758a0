#include "models/auth/staff_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;

StaffModel StaffModel::fromJson(const ordered_json& json)
{
    StaffModel v;
    v.staffId = AuthJson::textOrEmpty(json, "staff_id");
    v.userId = AuthJson::optionalText(json, "user_id");
    v.name = AuthJson::textOrEmpty(json, "name");
    v.phone = AuthJson::textOrEmpty(json, "phone");
    v.roleId = AuthJson::optionalText(json, "role_id");
    v.companyId = AuthJson::textOrEmpty(json, "company_id");
    v.isActive = AuthJson::truthy(json, "is_active");
    v.isSync = AuthJson::truthy(json, "is_sync");
    v.createdAt = AuthJson::dateTimeOrNow(json, "created_at");
    v.updatedAt = AuthJson::dateTimeOrNow(json, "updated_at");
    v.deletedAt = AuthJson::optionalDateTime(json, "deleted_at");
    return v;
}

ordered_json StaffModel::toJson() const
{
    ordered_json json = ordered_json::object();
    json["staff_id"] = AuthJson::textJson(staffId);
    json["user_id"] = AuthJson::textJson(userId);
    json["name"] = name.toStdString();
    json["phone"] = phone.toStdString();
    json["role_id"] = AuthJson::textJson(roleId);
    json["company_id"] = companyId.toStdString();
    json["is_active"] = isActive;
    json["is_sync"] = isSync;
    json["created_at"] = AuthJson::toIso8601(createdAt).toStdString();
    json["updated_at"] = AuthJson::toIso8601(updatedAt).toStdString();
    json["deleted_at"] = AuthJson::dateTimeJson(deletedAt);
    return json;
}

size_t qHash(const StaffModel& v, size_t seed)
{
    size_t h = seed;
    h = h * 31 + (v.staffId ? qHash(*v.staffId, seed) : size_t(0x9e37));
    h = h * 31 + (v.userId ? qHash(*v.userId, seed) : size_t(0x9e37));
    h = h * 31 + qHash(v.name, seed);
    h = h * 31 + qHash(v.phone, seed);
    h = h * 31 + (v.roleId ? qHash(*v.roleId, seed) : size_t(0x9e37));
    h = h * 31 + qHash(v.companyId, seed);
    h = h * 31 + qHash(v.isActive, seed);
    h = h * 31 + qHash(v.isSync, seed);
    h = h * 31 + qHash(v.createdAt.toMSecsSinceEpoch(), seed);
    h = h * 31 + qHash(v.updatedAt.toMSecsSinceEpoch(), seed);
    h = h * 31 + (v.deletedAt ? qHash(v.deletedAt->toMSecsSinceEpoch(), seed) : size_t(0x7f4a));
    return h;
}
