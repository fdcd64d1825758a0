#pragma once

#include <QList>

#include <memory>

// The platform's biometric service: whether this device can sign a user in by fingerprint.
class BiometricService {
public:
    enum class BiometricType { face, fingerprint, iris, strong, weak };

    virtual ~BiometricService() = default;
    virtual bool isDeviceSupported() const = 0;
    virtual QList<BiometricType> availableBiometrics() const = 0;

    // The process-wide service (on Linux one that reports no biometric hardware).
    static BiometricService& instance();
    // Replaces the process-wide service (tests); nullptr restores the platform's.
    static void setInstanceForTests(std::unique_ptr<BiometricService> service);
};

// True only on a device that supports local authentication and offers fingerprint or strong
// biometrics. The stored "fingerprint_enabled" switch is not consulted.
bool isFingerprintEnabled();
