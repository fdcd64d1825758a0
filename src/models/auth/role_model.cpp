#include "models/auth/role_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;
namespace jf = json_fields;

namespace {

using Role = RoleModel;
const auto kFields = jf::table<Role>(
    jf::field("role_id", &Role::roleId, AuthJson::textOrEmpty),
    jf::field("name", &Role::name, AuthJson::textOrEmpty),
    jf::field("company_id", &Role::companyId, AuthJson::optionalText),
    jf::field("created_user_id", &Role::createdUserId, AuthJson::optionalText),
    jf::field("is_active", &Role::isActive, AuthJson::truthy),
    jf::field("is_sync", &Role::isSync, AuthJson::truthy),
    jf::field("is_system", &Role::isSystem, AuthJson::truthy),
    AuthJson::stamps<Role>());

}  // namespace

RoleModel RoleModel::fromJson(const ordered_json& json) { return kFields.read(json); }

ordered_json RoleModel::toJson() const { return kFields.write(*this); }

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
    return AuthJson::hashStamps(h, v, seed);
}
