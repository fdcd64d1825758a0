#include "models/auth/role_permission_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;
namespace jf = json_fields;

namespace {

using Permission = RolePermissionModel;
const auto kFields = jf::table<Permission>(
    jf::field("role_permission_id", &Permission::rolePermissionId, AuthJson::textOrEmpty),
    jf::field("role_id", &Permission::roleId, AuthJson::textOrEmpty),
    jf::field("module_id", &Permission::moduleId, AuthJson::textOrEmpty),
    jf::field("is_active", &Permission::isActive, AuthJson::truthy),
    jf::field("is_sync", &Permission::isSync, AuthJson::truthy),
    AuthJson::stamps<Permission>());

}  // namespace

RolePermissionModel RolePermissionModel::fromJson(const ordered_json& json) { return kFields.read(json); }

ordered_json RolePermissionModel::toJson() const { return kFields.write(*this); }

size_t qHash(const RolePermissionModel& v, size_t seed)
{
    size_t h = seed;
    h = h * 31 + qHash(v.rolePermissionId, seed);
    h = h * 31 + qHash(v.roleId, seed);
    h = h * 31 + qHash(v.moduleId, seed);
    h = h * 31 + qHash(v.isActive, seed);
    h = h * 31 + qHash(v.isSync, seed);
    return AuthJson::hashStamps(h, v, seed);
}
