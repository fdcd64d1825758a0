#include "models/auth/user_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;

UserModel UserModel::fromMap(const ordered_json& map)
{
    UserModel u;
    u.id = AuthJson::optionalText(map, "id");
    u.userType = AuthJson::optionalText(map, "user_type").value_or(QStringLiteral("admin"));
    u.name = AuthJson::requiredText(map, "name");
    u.email = AuthJson::optionalText(map, "email");
    u.phone = AuthJson::requiredText(map, "phone");
    u.companyId = AuthJson::requiredText(map, "company_id");
    u.companyName = AuthJson::optionalText(map, "company_name");
    u.businessCategoryId = AuthJson::optionalText(map, "business_category_id");
    const auto synced = map.find("is_synced");
    u.isSynced = synced != map.end() && synced->is_number_integer() && synced->get<long long>() == 1;
    return u;
}

ordered_json UserModel::toMap() const
{
    ordered_json map = ordered_json::object();
    map["id"] = AuthJson::textJson(id);
    map["user_type"] = userType.toStdString();
    map["name"] = name.toStdString();
    map["email"] = AuthJson::textJson(email);
    map["phone"] = phone.toStdString();
    map["company_id"] = companyId.toStdString();
    map["company_name"] = AuthJson::textJson(companyName);
    map["business_category_id"] = AuthJson::textJson(businessCategoryId);
    map["is_synced"] = isSynced;
    return map;
}
