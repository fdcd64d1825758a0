#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// One device registered to a staff member, as the server lists it. fromJson throws
// ModelParseError when a required value is missing or a value has the wrong kind.
struct StaffDeviceModel {
    qint64 id = 0;
    qint64 deviceType = 0;
    QString deviceTypeName;
    QString deviceId;
    std::optional<QString> deviceName;
    QString deviceFingerprint;
    // The server returns the device record as one text.
    std::optional<QString> deviceInfo;
    bool isActive = false;
    bool isSuspended = false;
    std::optional<QString> suspensionReason;
    std::optional<QDateTime> suspendedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    static StaffDeviceModel fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const StaffDeviceModel& other) const = default;
};

// The server's answer to the staff-devices request: only the devices are kept.
struct StaffDeviceResponse {
    QList<StaffDeviceModel> devices;

    // Takes the whole response object; "data" must hold text "staff_id" and "staff_name" and a
    // "devices" list. Throws ModelParseError otherwise.
    static StaffDeviceResponse fromJson(const nlohmann::ordered_json& json);
};
