#include "models/auth/staff_company_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;

StaffCompanyModel StaffCompanyModel::fromJson(const ordered_json& json)
{
    StaffCompanyModel v;
    v.id = AuthJson::textOrEmpty(json, "id");
    v.staffId = AuthJson::textOrEmpty(json, "staff_id");
    v.companyId = AuthJson::textOrEmpty(json, "company_id");
    v.isActive = AuthJson::truthy(json, "is_active");
    v.createdAt = AuthJson::dateTimeOrNow(json, "created_at");
    v.updatedAt = AuthJson::dateTimeOrNow(json, "updated_at");
    v.deletedAt = AuthJson::optionalDateTime(json, "deleted_at");
    return v;
}

ordered_json StaffCompanyModel::toJson() const
{
    ordered_json json = ordered_json::object();
    json["id"] = id.toStdString();
    json["staff_id"] = staffId.toStdString();
    json["company_id"] = companyId.toStdString();
    json["is_active"] = isActive;
    json["created_at"] = AuthJson::toIso8601(createdAt).toStdString();
    json["updated_at"] = AuthJson::toIso8601(updatedAt).toStdString();
    json["deleted_at"] = AuthJson::dateTimeJson(deletedAt);
    return json;
}

size_t qHash(const StaffCompanyModel& v, size_t seed)
{
    size_t h = seed;
    h = h * 31 + qHash(v.id, seed);
    h = h * 31 + qHash(v.staffId, seed);
    h = h * 31 + qHash(v.companyId, seed);
    h = h * 31 + qHash(v.isActive, seed);
    h = h * 31 + qHash(v.createdAt.toMSecsSinceEpoch(), seed);
    h = h * 31 + qHash(v.updatedAt.toMSecsSinceEpoch(), seed);
    h = h * 31 + (v.deletedAt ? qHash(v.deletedAt->toMSecsSinceEpoch(), seed) : size_t(0x7f4a));
    return h;
}
