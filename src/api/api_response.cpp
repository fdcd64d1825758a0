#include "api/api_response.h"

#include "utils/bounded_json.h"

using nlohmann::ordered_json;

std::optional<ordered_json> decodeJsonBody(const QByteArray& body)
{
    if (body.trimmed().isEmpty())
        return std::nullopt;
    return bounded_json::parse(body);
}

QString jsonValueText(const ordered_json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

ApiResponse ApiResponse::fromJson(const ordered_json& object)
{
    if (!object.is_object())
        throw ApiFormatError("the server answer is not a JSON object");
    ApiResponse r;
    if (auto it = object.find("status"); it != object.end() && !it->is_null()) {
        if (!it->is_boolean())
            throw ApiFormatError("the server answer's \"status\" is not a boolean");
        r.status = it->get<bool>();
    }
    if (auto it = object.find("message"); it != object.end() && !it->is_null()) {
        if (!it->is_string())
            throw ApiFormatError("the server answer's \"message\" is not text");
        r.message = QString::fromStdString(it->get<std::string>());
    }
    if (auto it = object.find("data"); it != object.end() && (it->is_object() || it->is_array()))
        r.data = *it;
    if (auto it = object.find("errors"); it != object.end()) {
        if (it->is_object())
            r.errors = *it;
        else if (it->is_array())
            r.errorList = *it;
    }
    if (auto it = object.find("pagination"); it != object.end() && !it->is_object())
        throw ApiFormatError("the server answer's \"pagination\" is not an object");
    return r;
}

ApiResponse ApiResponse::fromBody(const QByteArray& body)
{
    auto decoded = decodeJsonBody(body);
    if (!decoded || !decoded->is_object())
        throw ApiFormatError("the server answer is not a JSON object");
    return fromJson(*decoded);
}

ApiResponse ApiResponse::failure(const QString& message)
{
    ApiResponse r;
    r.status = false;
    r.message = message;
    return r;
}

std::vector<QString> ApiResponse::allErrors() const
{
    std::vector<QString> out;
    if (errorList) {
        for (const auto& e : *errorList)
            out.push_back(jsonValueText(e));
        return out;
    }
    if (!errors)
        return out;
    for (const auto& [key, value] : errors->items()) {
        (void)key;
        if (value.is_array()) {
            for (const auto& e : value)
                out.push_back(jsonValueText(e));
        } else {
            out.push_back(jsonValueText(value));
        }
    }
    return out;
}

bool ApiResponse::containsErrorKey(const QString& key) const
{
    return errors && errors->contains(key.toStdString());
}
