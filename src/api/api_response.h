#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <vector>

// Raised when a server answer does not have the envelope's shape (a member of the wrong kind,
// or a body that is not a JSON object).
class ApiFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server's response envelope: {"status", "message", "data", "errors"}.
struct ApiResponse {
    bool status = false;
    std::optional<QString> message;
    // An object or a list; null for anything else.
    nlohmann::ordered_json data;
    // "errors" when it is an object (field key to message or list of messages).
    std::optional<nlohmann::ordered_json> errors;
    // "errors" when it is a list.
    std::optional<nlohmann::ordered_json> errorList;

    // Reads a decoded JSON object. Throws ApiFormatError when "status" is not a boolean (null and
    // absent read as false), "message" is not text, or "pagination" is neither absent nor an object.
    static ApiResponse fromJson(const nlohmann::ordered_json& object);
    // Decodes a response body and reads it. Throws ApiFormatError when the body is not a JSON object.
    static ApiResponse fromBody(const QByteArray& body);
    // An envelope with status false and the given message (for answers that never came).
    static ApiResponse failure(const QString& message);

    // Every error message: the list form when present, else the values of the object form in
    // order (list values contribute their elements).
    std::vector<QString> allErrors() const;
    // True when the object form of "errors" has the member `key` (for example "user.email").
    bool containsErrorKey(const QString& key) const;
};

// Decodes a body as JSON; std::nullopt when it is empty or not JSON.
std::optional<nlohmann::ordered_json> decodeJsonBody(const QByteArray& body);
// The JSON value's text for messages: strings unquoted, everything else as compact JSON.
QString jsonValueText(const nlohmann::ordered_json& value);
