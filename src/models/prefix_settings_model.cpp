#include "models/prefix_settings_model.h"

namespace {

void requirePrefixId(const PrefixSettingsModel& settings)
{
    if (!settings.id) throw JsonWriteError("prefix settings without id cannot be written");
}

}  // namespace

#include "models/records/prefix_settings_model_json.inc"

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
