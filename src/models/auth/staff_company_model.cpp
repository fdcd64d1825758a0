#include "models/auth/staff_company_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;
namespace jf = json_fields;

namespace {

using Link = StaffCompanyModel;
const auto kFields = jf::table<Link>(
    jf::field("id", &Link::id, AuthJson::textOrEmpty),
    jf::field("staff_id", &Link::staffId, AuthJson::textOrEmpty),
    jf::field("company_id", &Link::companyId, AuthJson::textOrEmpty),
    jf::field("is_active", &Link::isActive, AuthJson::truthy),
    AuthJson::stamps<Link>());

}  // namespace

StaffCompanyModel StaffCompanyModel::fromJson(const ordered_json& json) { return kFields.read(json); }

ordered_json StaffCompanyModel::toJson() const { return kFields.write(*this); }

size_t qHash(const StaffCompanyModel& v, size_t seed)
{
    size_t h = seed;
    h = h * 31 + qHash(v.id, seed);
    h = h * 31 + qHash(v.staffId, seed);
    h = h * 31 + qHash(v.companyId, seed);
    h = h * 31 + qHash(v.isActive, seed);
    return AuthJson::hashStamps(h, v, seed);
}
