#include "models/auth/staff_device_model.h"

#include "models/auth/auth_json.h"

using nlohmann::ordered_json;

namespace {

qint64 requiredInteger(const ordered_json& json, const char* key)
{
    const auto it = json.find(key);
    if (it == json.end() || !(it->is_number_integer() || it->is_number_unsigned()))
        throw ModelParseError(std::string("\"") + key + "\" must be an integer");
    return it->get<qint64>();
}

QDateTime requiredDateTime(const ordered_json& json, const char* key)
{
    auto parsed = AuthJson::parseIso8601(AuthJson::requiredText(json, key));
    if (!parsed)
        throw ModelParseError(std::string("\"") + key + "\" is not an ISO-8601 date-time");
    return *parsed;
}

} // namespace

StaffDeviceModel StaffDeviceModel::fromJson(const ordered_json& json)
{
    if (!json.is_object())
        throw ModelParseError("a staff device must be a JSON object");
    StaffDeviceModel d;
    d.id = requiredInteger(json, "id");
    d.deviceType = requiredInteger(json, "device_type");
    d.deviceTypeName = AuthJson::requiredText(json, "device_type_name");
    d.deviceId = AuthJson::requiredText(json, "device_id");
    d.deviceName = AuthJson::optionalText(json, "device_name");
    d.deviceFingerprint = AuthJson::requiredText(json, "device_fingerprint");
    d.deviceInfo = AuthJson::optionalText(json, "device_info");
    d.isActive = AuthJson::truthy(json, "is_active");
    d.isSuspended = AuthJson::truthy(json, "is_suspended");
    d.suspensionReason = AuthJson::optionalText(json, "suspension_reason");
    if (auto text = AuthJson::optionalText(json, "suspended_at")) {
        d.suspendedAt = AuthJson::parseIso8601(*text);
        if (!d.suspendedAt)
            throw ModelParseError("\"suspended_at\" is not an ISO-8601 date-time");
    }
    d.createdAt = requiredDateTime(json, "created_at");
    d.updatedAt = requiredDateTime(json, "updated_at");
    return d;
}

ordered_json StaffDeviceModel::toJson() const
{
    ordered_json json = ordered_json::object();
    json["id"] = id;
    json["device_type"] = deviceType;
    json["device_type_name"] = deviceTypeName.toStdString();
    json["device_id"] = deviceId.toStdString();
    json["device_name"] = AuthJson::textJson(deviceName);
    json["device_fingerprint"] = deviceFingerprint.toStdString();
    json["device_info"] = AuthJson::textJson(deviceInfo);
    json["is_active"] = isActive;
    json["is_suspended"] = isSuspended;
    json["suspension_reason"] = AuthJson::textJson(suspensionReason);
    json["suspended_at"] = AuthJson::dateTimeJson(suspendedAt);
    json["created_at"] = AuthJson::toIso8601(createdAt).toStdString();
    json["updated_at"] = AuthJson::toIso8601(updatedAt).toStdString();
    return json;
}

StaffDeviceResponse StaffDeviceResponse::fromJson(const ordered_json& json)
{
    if (!json.is_object() || !json.contains("data") || !json["data"].is_object())
        throw ModelParseError("the staff-devices answer has no \"data\" object");
    const ordered_json& data = json["data"];
    AuthJson::requiredText(data, "staff_id");
    AuthJson::requiredText(data, "staff_name");
    const auto devices = data.find("devices");
    if (devices == data.end() || !devices->is_array())
        throw ModelParseError("the staff-devices answer has no \"devices\" list");
    StaffDeviceResponse r;
    for (const auto& d : *devices)
        r.devices.append(StaffDeviceModel::fromJson(d));
    return r;
}
