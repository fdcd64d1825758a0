#include "models/prefix_settings_model.h"

namespace jr = json_rules;

PrefixSettingsModel PrefixSettingsModel::fromJson(const OrderedJson& j)
{
    PrefixSettingsModel m;
    m.id = jr::optText(j, "id");
    m.companyId = jr::text(j, "company_id");
    m.type = jr::integer(j, "type", 0);
    m.financialYearId = jr::text(j, "financial_year_id");
    m.prefix = jr::text(j, "prefix");
    m.lastNumber = jr::optInteger(j, "last_number");
    m.isSynced = jr::flag(j, "is_synced");
    m.createdAt = jr::requiredDateTime(j, "created_at");
    m.updatedAt = jr::optDateTime(j, "updated_at");
    m.deletedAt = jr::optDateTime(j, "deleted_at");
    m.serverMicroseconds = jr::serverMicroseconds(j);
    return m;
}

OrderedJson PrefixSettingsModel::toJson() const
{
    if (!id) throw JsonWriteError("prefix settings without id cannot be written");
    OrderedJson j = OrderedJson::object();
    j["id"] = id->toStdString();
    j["company_id"] = companyId.toStdString();
    j["type"] = type;
    j["financial_year_id"] = financialYearId.toStdString();
    j["prefix"] = prefix.toStdString();
    j["last_number"] = jr::integerValue(lastNumber);
    j["is_synced"] = isSynced;
    j["created_at"] = jr::dateTimeValue(createdAt);
    j["updated_at"] = jr::dateTimeValue(updatedAt);
    j["deleted_at"] = jr::dateTimeValue(deletedAt);
    jr::restoreServerMicroseconds(j, serverMicroseconds);
    return j;
}

QString formatDocumentNumber(const std::optional<QString>& prefix, const std::optional<QString>& number)
{
    return QStringLiteral("# ") + prefix.value_or(QString()) + number.value_or(QStringLiteral("N/A"));
}

QString formatDocumentNumber(const std::optional<QString>& prefixId, const std::optional<QString>& number,
                             const PrefixSettingsLookup& lookup)
{
    std::optional<QString> prefix;
    if (prefixId && lookup) {
        if (auto settings = lookup(*prefixId)) prefix = settings->prefix;
    }
    return formatDocumentNumber(prefix, number);
}
