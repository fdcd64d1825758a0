#pragma once

#include <QString>

#include <optional>

// What this computer tells about itself, for the device identity. A value the platform cannot
// give is absent (never made up).
struct PlatformDeviceInfo {
    // This platform's name as payloads send it ("linux").
    QString platform;
    // /etc/machine-id (or the D-Bus machine id).
    std::optional<QString> machineId;
    std::optional<QString> hostName;
    std::optional<QString> userName;
    std::optional<int> processorCount;
    std::optional<qint64> memoryMegabytes;
    // For example "Debian GNU/Linux 12 (bookworm)".
    std::optional<QString> productName;
    // The operating system's version, for example "12".
    std::optional<QString> osVersion;
    std::optional<QString> kernelVersion;
    // From the firmware tables when they are readable by this user.
    std::optional<QString> systemVendor;
    std::optional<QString> systemModel;
    std::optional<QString> boardSerial;
};

// The device-information layer of this platform.
class DeviceInfo {
public:
    // Reads the values afresh; never throws.
    static PlatformDeviceInfo read();
};
