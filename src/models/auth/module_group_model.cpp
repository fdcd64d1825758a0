#include "models/auth/module_group_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;
namespace jf = json_fields;

namespace {

using Group = ModuleGroupModel;
const auto kFields = jf::table<Group>(
    jf::field("module_group_id", &Group::moduleGroupId, AuthJson::textOrEmpty),
    jf::field("name", &Group::name, AuthJson::textOrEmpty),
    jf::field("is_active", &Group::isActive, AuthJson::truthy),
    jf::field("is_sync", &Group::isSync, AuthJson::truthy),
    AuthJson::stamps<Group>());

}  // namespace

ModuleGroupModel ModuleGroupModel::fromJson(const ordered_json& json) { return kFields.read(json); }

ordered_json ModuleGroupModel::toJson() const { return kFields.write(*this); }

size_t qHash(const ModuleGroupModel& v, size_t seed)
{
    size_t h = seed;
    h = h * 31 + qHash(v.moduleGroupId, seed);
    h = h * 31 + qHash(v.name, seed);
    h = h * 31 + qHash(v.isActive, seed);
    h = h * 31 + qHash(v.isSync, seed);
    return AuthJson::hashStamps(h, v, seed);
}
