#include "models/company_model.h"

namespace jr = json_rules;

namespace {

[[noreturn]] void mapTypeError(const char* key, const char* expected)
{
    throw JsonReadError(JsonReadError::Kind::Type, key,
                        std::string("company key '") + key + "' is not " + expected);
}

bool mapAbsent(const QVariantMap& map, const char* key)
{
    const auto it = map.constFind(QLatin1String(key));
    return it == map.constEnd() || it->isNull() || !it->isValid();
}

std::optional<QString> mapText(const QVariantMap& map, const char* key)
{
    if (mapAbsent(map, key)) return std::nullopt;
    const QVariant v = map.value(QLatin1String(key));
    if (v.typeId() != QMetaType::QString) mapTypeError(key, "a text");
    return v.toString();
}

bool mapBool(const QVariantMap& map, const char* key)
{
    if (mapAbsent(map, key)) mapTypeError(key, "a boolean");
    const QVariant v = map.value(QLatin1String(key));
    if (v.typeId() != QMetaType::Bool) mapTypeError(key, "a boolean");
    return v.toBool();
}

std::optional<QDateTime> mapDateTime(const QVariantMap& map, const char* key)
{
    if (mapAbsent(map, key)) return std::nullopt;
    const QVariant v = map.value(QLatin1String(key));
    if (v.typeId() != QMetaType::QDateTime) mapTypeError(key, "a date-time");
    return v.toDateTime();
}

QVariant mapValue(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant mapValue(const std::optional<QDateTime>& v) { return v ? QVariant(*v) : QVariant(); }

void requireYearId(const FinancialYearModel& year)
{
    if (!year.id) throw JsonWriteError("financial year without id cannot be written");
}

}  // namespace

#include "models/records/company_model_json.inc"

CompanyModel CompanyModel::fromJson(const OrderedJson& j)
{
    CompanyModel m;
    m.id = jr::optText(j, "id");
    m.name = jr::text(j, "name");
    m.businessName = jr::text(j, "business_name");
    m.gstin = jr::text(j, "gstin");
    m.location = jr::text(j, "location");
    m.stateId = jr::text(j, "state_id");
    m.phoneNo = jr::text(j, "phone_no");
    m.email = jr::text(j, "email");
    m.logo = jr::text(j, "logo_path");
    m.businessCategoryId = jr::text(j, "business_category_id");
    m.isDefault = jr::boolean(j, "is_default");
    m.parentCompanyId = jr::text(j, "parent_company_id");
    m.isSynced = jr::flag(j, "is_synced");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    return m;
}

CompanyModel CompanyModel::fromMap(const QVariantMap& map)
{
    CompanyModel m;
    m.id = mapText(map, "id");
    m.name = mapText(map, "name");
    auto businessName = mapText(map, "business_name");
    if (!businessName) mapTypeError("business_name", "a text");
    m.businessName = *businessName;
    m.gstin = mapText(map, "gstin");
    m.location = mapText(map, "location");
    m.stateId = mapText(map, "state_id");
    m.phoneNo = mapText(map, "phone_no");
    m.email = mapText(map, "email");
    m.logo = mapText(map, "logo_path");
    m.businessCategoryId = mapText(map, "business_category_id");
    m.isDefault = mapBool(map, "is_default");
    m.parentCompanyId = mapText(map, "parent_company_id");
    m.isSynced = mapAbsent(map, "is_synced") ? true : mapBool(map, "is_synced");
    m.createdAt = mapDateTime(map, "created_at");
    m.updatedAt = mapDateTime(map, "updated_at");
    m.deletedAt = mapDateTime(map, "deleted_at");
    return m;
}

const QStringList& CompanyModel::mapKeys()
{
    static const QStringList keys = {
        QStringLiteral("id"),         QStringLiteral("name"),       QStringLiteral("business_name"),
        QStringLiteral("gstin"),      QStringLiteral("location"),   QStringLiteral("state_id"),
        QStringLiteral("phone_no"),   QStringLiteral("email"),      QStringLiteral("logo"),
        QStringLiteral("business_category_id"), QStringLiteral("is_default"), QStringLiteral("parent_company_id"),
        QStringLiteral("is_synced"),  QStringLiteral("created_at"), QStringLiteral("updated_at"),
        QStringLiteral("deleted_at"),
    };
    return keys;
}

QVariantMap CompanyModel::toMap() const
{
    QVariantMap map;
    map.insert(QStringLiteral("id"), mapValue(id));
    map.insert(QStringLiteral("name"), mapValue(name));
    map.insert(QStringLiteral("business_name"), businessName);
    map.insert(QStringLiteral("gstin"), mapValue(gstin));
    map.insert(QStringLiteral("location"), mapValue(location));
    map.insert(QStringLiteral("state_id"), mapValue(stateId));
    map.insert(QStringLiteral("phone_no"), mapValue(phoneNo));
    map.insert(QStringLiteral("email"), mapValue(email));
    map.insert(QStringLiteral("logo"), mapValue(logo));
    map.insert(QStringLiteral("business_category_id"), mapValue(businessCategoryId));
    map.insert(QStringLiteral("is_default"), isDefault);
    map.insert(QStringLiteral("parent_company_id"), mapValue(parentCompanyId));
    map.insert(QStringLiteral("is_synced"), isSynced);
    map.insert(QStringLiteral("created_at"), mapValue(createdAt));
    map.insert(QStringLiteral("updated_at"), mapValue(updatedAt));
    map.insert(QStringLiteral("deleted_at"), mapValue(deletedAt));
    return map;
}

FinancialYearModel FinancialYearModel::copyWith() const
{
    FinancialYearModel m = *this;
    m.isSynced = true;
    return m;
}
