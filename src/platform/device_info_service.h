#pragma once

#include "platform/device_info.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

// This installation's identity towards the server and in its own records. A random base is kept
// in the credential store under "davuvezaz_persistent_device_id" and read on every later start;
// the device id (16 upper-case hexadecimal digits) and the fingerprint (64 hexadecimal digits)
// are derived from it. No operation fails: when the credential store cannot be used, a base
// made from the hardware (or a fresh random one) serves for the life of the process.
class DeviceInfoService {
public:
    struct Platform {
        std::function<PlatformDeviceInfo()> deviceInfo = &DeviceInfo::read;
        std::function<std::optional<QString>(const QString&)> readCredential;
        std::function<bool(const QString&, const QString&)> writeCredential;
    };

    static inline const QString kPersistentIdKey = QStringLiteral("davuvezaz_persistent_device_id");

    // The platform's credential store and device information.
    DeviceInfoService();
    // Given platform layers (tests replace them to see the fallbacks).
    explicit DeviceInfoService(Platform platform);

    QString getDeviceId();
    QString getDeviceFingerprint();
    // The host name, or "Linux Device" when the platform gives none.
    QString getDeviceName();
    // The record sent as "device_info" at sign-in.
    nlohmann::ordered_json getDeviceInfo();
    nlohmann::ordered_json getDeviceSecurityInfo();
    bool isPhysicalDevice() const { return true; }

    // The hardware record: host, user, memory, cores, machine id and the serials derived from them.
    nlohmann::ordered_json hardwareInfo();
    // "key:value" of the identifying members of `record` joined with "|", skipping empty, "null"
    // and "Unknown" values.
    static QString createDeviceString(const nlohmann::ordered_json& record);
    // The device id of a base: the first 16 hexadecimal digits of its SHA-256, upper case.
    static QString deviceIdOf(const QString& base);

private:
    QString persistentBase();
    nlohmann::ordered_json platformRecord();

    Platform m_platform;
    QString m_base;
    // The id of m_idBase (every log row and checkout asks for it: its hash is taken once a base).
    QString m_idBase;
    QString m_id;
};
