#include "models/pos/pos_json.h"

namespace jr = json_rules;

namespace pos_json {

namespace {

void requirePresent(const OrderedJson& j, const char* key)
{
    if (jr::isAbsent(j, key))
        throw JsonReadError(JsonReadError::Kind::Missing, key, std::string("Missing required value: ") + key);
}

} // namespace

void requireObject(const OrderedJson& j, const char* what)
{
    if (!j.is_object())
        throw JsonReadError(JsonReadError::Kind::Type, "", std::string("A ") + what + " must be a JSON object");
}

QString requiredText(const OrderedJson& j, const char* key)
{
    requirePresent(j, key);
    return jr::requiredText(j, key);
}

QDateTime requiredDateTime(const OrderedJson& j, const char* key)
{
    requirePresent(j, key);
    return jr::requiredDateTime(j, key);
}

bool requiredBoolean(const OrderedJson& j, const char* key)
{
    requirePresent(j, key);
    return jr::boolean(j, key);
}

OrderedJson utcValue(const std::optional<QDateTime>& value)
{
    if (!value || !value->isValid())
        return nullptr;
    return jr::isoText(value->toUTC()).toStdString();
}

OrderedJson utcValue(const QDateTime& value)
{
    return utcValue(std::optional<QDateTime>(value));
}

} // namespace pos_json
