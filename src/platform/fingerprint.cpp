#include "platform/fingerprint.h"

namespace {

// Desktop Linux has no system biometric sign-in service the program can use.
class LinuxBiometricService : public BiometricService {
public:
    bool isDeviceSupported() const override { return false; }
    QList<BiometricType> availableBiometrics() const override { return {}; }
};

std::unique_ptr<BiometricService>& slot()
{
    static std::unique_ptr<BiometricService> service = std::make_unique<LinuxBiometricService>();
    return service;
}

} // namespace

BiometricService& BiometricService::instance()
{
    return *slot();
}

void BiometricService::setInstanceForTests(std::unique_ptr<BiometricService> service)
{
    slot() = service ? std::move(service) : std::make_unique<LinuxBiometricService>();
}

bool isFingerprintEnabled()
{
    const BiometricService& s = BiometricService::instance();
    if (!s.isDeviceSupported())
        return false;
    const auto kinds = s.availableBiometrics();
    return !kinds.isEmpty()
        && (kinds.contains(BiometricService::BiometricType::fingerprint)
            || kinds.contains(BiometricService::BiometricType::strong));
}
