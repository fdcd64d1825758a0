#include "models/auth/staff_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;
namespace jf = json_fields;

namespace {

using Staff = StaffModel;
const auto kFields = jf::table<Staff>(
    jf::field("staff_id", &Staff::staffId, AuthJson::textOrEmpty),
    jf::field("user_id", &Staff::userId, AuthJson::optionalText),
    jf::field("name", &Staff::name, AuthJson::textOrEmpty),
    jf::field("phone", &Staff::phone, AuthJson::textOrEmpty),
    jf::field("role_id", &Staff::roleId, AuthJson::optionalText),
    jf::field("company_id", &Staff::companyId, AuthJson::textOrEmpty),
    jf::field("is_active", &Staff::isActive, AuthJson::truthy),
    jf::field("is_sync", &Staff::isSync, AuthJson::truthy),
    AuthJson::stamps<Staff>());

}  // namespace

StaffModel StaffModel::fromJson(const ordered_json& json) { return kFields.read(json); }

ordered_json StaffModel::toJson() const { return kFields.write(*this); }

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
    return AuthJson::hashStamps(h, v, seed);
}
