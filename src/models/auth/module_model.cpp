#include "models/auth/module_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;
namespace jf = json_fields;

namespace {

using Module = ModuleModel;
const auto kFields = jf::table<Module>(
    jf::field("module_id", &Module::moduleId, AuthJson::textOrEmpty),
    jf::field("module_group_id", &Module::moduleGroupId, AuthJson::textOrEmpty),
    jf::field("name", &Module::name, AuthJson::textOrEmpty),
    jf::field("module_key", &Module::moduleKey, AuthJson::textOrEmpty),
    jf::field("is_active", &Module::isActive, AuthJson::truthy),
    jf::field("is_sync", &Module::isSync, AuthJson::truthy),
    AuthJson::stamps<Module>());

}  // namespace

ModuleModel ModuleModel::fromJson(const ordered_json& json) { return kFields.read(json); }

ordered_json ModuleModel::toJson() const { return kFields.write(*this); }

size_t qHash(const ModuleModel& v, size_t seed)
{
    size_t h = seed;
    h = h * 31 + qHash(v.moduleId, seed);
    h = h * 31 + qHash(v.moduleGroupId, seed);
    h = h * 31 + qHash(v.name, seed);
    h = h * 31 + qHash(v.moduleKey, seed);
    h = h * 31 + qHash(v.isActive, seed);
    h = h * 31 + qHash(v.isSync, seed);
    return AuthJson::hashStamps(h, v, seed);
}
