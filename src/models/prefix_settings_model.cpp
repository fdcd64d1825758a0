#include "models/prefix_settings_model.h"

#include "models/json_fields.h"

namespace jf = json_fields;

namespace {

using Prefix = PrefixSettingsModel;
const auto kPrefixFields = jf::table<Prefix>(
    jf::field("id", &Prefix::id, jf::optText),
    jf::field("company_id", &Prefix::companyId, jf::text),
    jf::field("type", &Prefix::type, jf::integer<0>),
    jf::field("financial_year_id", &Prefix::financialYearId, jf::text),
    jf::field("prefix", &Prefix::prefix, jf::text),
    jf::field("last_number", &Prefix::lastNumber, jf::optInteger),
    jf::field("is_synced", &Prefix::isSynced, jf::flag),
    jf::stamps<Prefix>());

}  // namespace

PrefixSettingsModel PrefixSettingsModel::fromJson(const OrderedJson& j) { return kPrefixFields.read(j); }

OrderedJson PrefixSettingsModel::toJson() const
{
    if (!id) throw JsonWriteError("prefix settings without id cannot be written");
    return kPrefixFields.write(*this);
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
