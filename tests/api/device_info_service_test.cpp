#include "platform/credential_store.h"
#include "platform/device_info.h"
#include "platform/device_info_service.h"
#include "support/temp_app_folders.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>

using nlohmann::ordered_json;

namespace {

QString sha256(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

PlatformDeviceInfo fixedInfo()
{
    PlatformDeviceInfo info{.platform = QStringLiteral("linux"), .machineId = QStringLiteral("S1"), .hostName = QStringLiteral("billing-pc"),
                            .processorCount = 4, .memoryMegabytes = 512};
    return info;
}

// Platform layers with a credential store held in memory (or failing).
struct FakePlatform {
    QHash<QString, QString> values;
    bool failWrites = false;
    PlatformDeviceInfo info = fixedInfo();

    DeviceInfoService::Platform layers()
    {
        DeviceInfoService::Platform p;
        p.deviceInfo = [this] { return info; };
        p.readCredential = [this](const QString& key) -> std::optional<QString> {
            if (!values.contains(key))
                return std::nullopt;
            return values.value(key);
        };
        p.writeCredential = [this](const QString& key, const QString& value) {
            if (failWrites)
                return false;
            values.insert(key, value);
            return true;
        };
        return p;
    }
};

const QRegularExpression kDeviceId(QStringLiteral("^[0-9A-F]{16}$"));

} // namespace

TEST(DeviceInfoServiceTest, AStoredBaseGivesItsIdAndFingerprint)
{
    FakePlatform platform;
    platform.values.insert(DeviceInfoService::kPersistentIdKey, QStringLiteral("abc"));
    DeviceInfoService service(platform.layers());
    EXPECT_EQ(service.getDeviceId(), QStringLiteral("BA7816BF8F01CFEA"));
    EXPECT_EQ(service.getDeviceFingerprint(), sha256(QStringLiteral("fp:abc:linux")));
}

TEST(DeviceInfoServiceTest, StoredValuesAreTrimmedAndBlankOnesReplaced)
{
    FakePlatform padded;
    padded.values.insert(DeviceInfoService::kPersistentIdKey, QStringLiteral("  abc \n"));
    EXPECT_EQ(DeviceInfoService(padded.layers()).getDeviceId(), QStringLiteral("BA7816BF8F01CFEA"));

    FakePlatform blank;
    blank.values.insert(DeviceInfoService::kPersistentIdKey, QStringLiteral("   "));
    DeviceInfoService service(blank.layers());
    const QString id = service.getDeviceId();
    const QString made = blank.values.value(DeviceInfoService::kPersistentIdKey);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(made)
                    .hasMatch())
        << made.toStdString();
    EXPECT_EQ(id, DeviceInfoService::deviceIdOf(made));
}

TEST(DeviceInfoServiceTest, AFailingCredentialStoreFallsBackToTheHardware)
{
    FakePlatform platform;
    platform.failWrites = true;
    DeviceInfoService service(platform.layers());
    const QString expectedBase = QStringLiteral("hw:hardware_serial:S1|total_memory:512");
    EXPECT_EQ(service.getDeviceId(), DeviceInfoService::deviceIdOf(expectedBase));
    EXPECT_EQ(service.getDeviceFingerprint(), sha256(QStringLiteral("fp:") + expectedBase + QStringLiteral(":linux")));
    EXPECT_TRUE(platform.values.isEmpty());  // a fallback is never stored
}

TEST(DeviceInfoServiceTest, AnEmptyMachineIdGivesAHashSerial)
{
    FakePlatform platform;
    platform.info.machineId.reset();
    DeviceInfoService service(platform.layers());
    EXPECT_EQ(service.hardwareInfo()["hardware_serial"], sha256(QStringLiteral("billing-pc_4_512")).left(32).toStdString());
}

TEST(DeviceInfoServiceTest, TheDeviceStringSkipsPlaceholders)
{
    const ordered_json record = {{"hardware_serial", " S1 "}, {"motherboard_serial", "Unknown"}, {"cpu_id", "null"},
                                 {"mac_address", ""}, {"total_memory", 512}, {"locale", nullptr}, {"user_name", "asha"}};
    EXPECT_EQ(DeviceInfoService::createDeviceString(record), QStringLiteral("hardware_serial:S1|total_memory:512"));
}

TEST(DeviceInfoServiceTest, TheDeviceRecordNamesThisPlatform)
{
    FakePlatform platform;
    platform.values.insert(DeviceInfoService::kPersistentIdKey, QStringLiteral("abc"));
    DeviceInfoService service(platform.layers());
    const ordered_json info = service.getDeviceInfo();
    std::vector<std::string> keys;
    for (const auto& [k, v] : info.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"deviceId", "platform", "model", "hardwareSerial", "motherboardSerial",
                                              "manufacturer", "isPhysicalDevice", "deviceName", "deviceFingerprint",
                                              "qtVersion", "locale", "numberOfProcessors", "isDebugMode", "securityInfo"}));
    EXPECT_EQ(info["deviceId"], "BA7816BF8F01CFEA");
    EXPECT_EQ(info["platform"], "linux");
    EXPECT_EQ(info["hardwareSerial"], "S1");
    EXPECT_EQ(info["motherboardSerial"], "Unknown");
    EXPECT_TRUE(info["manufacturer"].is_null());
    EXPECT_EQ(info["deviceName"], "billing-pc");
    EXPECT_EQ(info["numberOfProcessors"], 4);
    EXPECT_EQ(info["securityInfo"]["path_separator"], "/");
    EXPECT_EQ(info["securityInfo"]["total_memory"], 512);
}

TEST(DeviceInfoServiceTest, TheIdPersistsInTheRealCredentialStore)
{
    TempAppFolders folders;
    const QString first = DeviceInfoService().getDeviceId();
    EXPECT_TRUE(kDeviceId.match(first).hasMatch()) << first.toStdString();
    EXPECT_EQ(DeviceInfoService().getDeviceId(), first);  // a later start reads the same base
    EXPECT_EQ(QFile::permissions(CredentialStore::storePath()).toInt() & 0x0077, 0);  // no group or other bits
    ASSERT_TRUE(CredentialStore::remove(DeviceInfoService::kPersistentIdKey));
    EXPECT_NE(DeviceInfoService().getDeviceId(), first);
}

TEST(DeviceInfoTest, ReadsThisComputersValues)
{
    const PlatformDeviceInfo info = DeviceInfo::read();
    EXPECT_EQ(info.platform, QStringLiteral("linux"));
    QFile machineId(QStringLiteral("/etc/machine-id"));
    if (machineId.open(QIODevice::ReadOnly) && !machineId.readAll().trimmed().isEmpty()) {
        machineId.seek(0);
        EXPECT_EQ(info.machineId, QString::fromUtf8(machineId.readAll()).trimmed());
    }
    if (std::thread::hardware_concurrency() > 0)
        EXPECT_EQ(info.processorCount, int(std::thread::hardware_concurrency()));
    ASSERT_TRUE(info.memoryMegabytes.has_value());
    EXPECT_GT(*info.memoryMegabytes, 0);
}
