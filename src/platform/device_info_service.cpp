#include "platform/device_info_service.h"

#include "platform/credential_store.h"
#include "platform/logger/logger.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QUuid>

#include <stdexcept>

using nlohmann::ordered_json;

namespace {

const char* const kRuntimeVersionKey = "qt_version";
const char* const kHardwareInfoSource = "linux_sysinfo";

QString sha256Hex(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString deviceUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString nowMillis()
{
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

QString valueText(const ordered_json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

template <typename T>
void putIf(ordered_json& record, const char* key, const std::optional<T>& value)
{
    if (!value)
        return;
    if constexpr (std::is_same_v<T, QString>)
        record[key] = value->toStdString();
    else
        record[key] = *value;
}

std::string argumentsText()
{
    if (!QCoreApplication::instance())
        return {};
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')).toStdString();
}

} // namespace

DeviceInfoService::DeviceInfoService()
    : DeviceInfoService(Platform{})
{
}

DeviceInfoService::DeviceInfoService(Platform platform)
    : m_platform(std::move(platform))
{
    if (!m_platform.deviceInfo)
        m_platform.deviceInfo = &DeviceInfo::read;
    if (!m_platform.readCredential)
        m_platform.readCredential = [](const QString& key) -> std::optional<QString> {
            // A keyring that gave no definite answer may hold the id: the fallback is used, and
            // nothing is written over it.
            const CredentialRead kept = CredentialStore::lookup(key);
            if (kept.failed())
                throw std::runtime_error("the credential store gave no answer");
            return kept.found() ? std::optional<QString>(kept.value) : std::nullopt;
        };
    if (!m_platform.writeCredential)
        m_platform.writeCredential = [](const QString& key, const QString& value) { return CredentialStore::write(key, value); };
}

QString DeviceInfoService::persistentBase()
{
    if (!m_base.isEmpty())
        return m_base;
    try {
        const std::optional<QString> stored = m_platform.readCredential(kPersistentIdKey);
        if (stored && !stored->trimmed().isEmpty()) {
            m_base = stored->trimmed();
            return m_base;
        }
        const QString made = deviceUuid();
        if (!m_platform.writeCredential(kPersistentIdKey, made))
            throw std::runtime_error("the credential store cannot be written");
        m_base = made;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error accessing secure storage for device id: ") + QString::fromUtf8(e.what()));
        QString hardware;
        try {
            hardware = createDeviceString(hardwareInfo());
        } catch (const std::exception&) {
            hardware.clear();
        }
        // Kept for this process only; the next start tries the credential store again.
        m_base = hardware.isEmpty() ? QStringLiteral("uuid:") + deviceUuid() : QStringLiteral("hw:") + hardware;
    }
    return m_base;
}

QString DeviceInfoService::deviceIdOf(const QString& base)
{
    return sha256Hex(base).left(16).toUpper();
}

QString DeviceInfoService::getDeviceId()
{
    try {
        const QString base = persistentBase();
        if (m_id.isEmpty() || base != m_idBase) {
            m_id = deviceIdOf(base);
            m_idBase = base;
        }
        return m_id;
    } catch (const std::exception&) {
        return QStringLiteral("DEV_") + nowMillis();
    }
}

QString DeviceInfoService::getDeviceFingerprint()
{
    try {
        return sha256Hex(QStringLiteral("fp:") + persistentBase() + QLatin1Char(':') + m_platform.deviceInfo().platform);
    } catch (const std::exception&) {
        return sha256Hex(QStringLiteral("fallback_") + nowMillis());
    }
}

QString DeviceInfoService::getDeviceName()
{
    return m_platform.deviceInfo().hostName.value_or(QStringLiteral("Linux Device"));
}

ordered_json DeviceInfoService::hardwareInfo()
{
    ordered_json record = ordered_json::object();
    try {
        const PlatformDeviceInfo info = m_platform.deviceInfo();
        putIf(record, "computer_name", info.hostName);
        putIf(record, "user_name", info.userName);
        putIf(record, "system_memory_in_megabytes", info.memoryMegabytes);
        putIf(record, "number_of_cores", info.processorCount);
        putIf(record, "device_id", info.machineId);
        putIf(record, "product_name", info.productName);
        record["hardware_info_source"] = kHardwareInfoSource;
        if (info.machineId && !info.machineId->isEmpty()) {
            record["hardware_serial"] = info.machineId->toStdString();
        } else {
            const QString seed = info.hostName.value_or(QString()) + QLatin1Char('_')
                + (info.processorCount ? QString::number(*info.processorCount) : QString()) + QLatin1Char('_')
                + (info.memoryMegabytes ? QString::number(*info.memoryMegabytes) : QString());
            record["hardware_serial"] = sha256Hex(seed).left(32).toStdString();
        }
        putIf(record, "processor_cores", info.processorCount);
        putIf(record, "total_memory", info.memoryMegabytes);
        putIf(record, "motherboard_serial", info.boardSerial);
    } catch (const std::exception&) {
        record["hardware_serial"] = (QStringLiteral("error_") + nowMillis()).toStdString();
    }
    return record;
}

QString DeviceInfoService::createDeviceString(const ordered_json& record)
{
    static const char* const keys[] = {"platform", "hardware_serial", "motherboard_serial", "cpu_id", "mac_address",
                                       "system_uuid", "bios_serial", "processor_name", "total_memory", kRuntimeVersionKey,
                                       "locale", "number_of_processors", "device_name"};
    QStringList parts;
    for (const char* key : keys) {
        const auto it = record.find(key);
        if (it == record.end() || it->is_null())
            continue;
        const QString value = valueText(*it).trimmed();
        if (value.isEmpty() || value == QLatin1String("null") || value == QLatin1String("Unknown"))
            continue;
        parts << QString::fromLatin1(key) + QLatin1Char(':') + value;
    }
    return parts.join(QLatin1Char('|'));
}

ordered_json DeviceInfoService::platformRecord()
{
    try {
        const PlatformDeviceInfo info = m_platform.deviceInfo();
        ordered_json record = ordered_json::object();
        record["platform"] = info.platform.toStdString();
        putIf(record, "platform_version", info.productName);
        record[kRuntimeVersionKey] = qVersion();
        record["locale"] = QLocale::system().name().toStdString();
        putIf(record, "number_of_processors", info.processorCount);
        record["device_name"] = getDeviceName().toStdString();
        record["is_debug_mode"] = false;
        record["executable_arguments"] = argumentsText();
        return record;
    } catch (const std::exception& e) {
        return ordered_json{{"platform", "Error"}, {"error", e.what()}, {"device_name", "Error Device"}};
    }
}

ordered_json DeviceInfoService::getDeviceSecurityInfo()
{
    ordered_json record = ordered_json::object();
    try {
        const PlatformDeviceInfo info = m_platform.deviceInfo();
        const ordered_json hardware = hardwareInfo();
        record["platform"] = info.platform.toStdString();
        record[kRuntimeVersionKey] = qVersion();
        record["locale"] = QLocale::system().name().toStdString();
        putIf(record, "number_of_processors", info.processorCount);
        record["path_separator"] = "/";
        record["is_debug_mode"] = false;
        for (const auto& [key, value] : hardware.items())
            record[key] = value;
        for (const char* variable : {"HOME", "USER"}) {
            const QString value = qEnvironmentVariable(variable);
            if (!value.isEmpty())
                record[QString::fromLatin1(variable).toLower().toStdString() + "_hash"] = sha256Hex(value).left(8).toStdString();
        }
    } catch (const std::exception& e) {
        record["error"] = e.what();
    }
    return record;
}

ordered_json DeviceInfoService::getDeviceInfo()
{
    try {
        const ordered_json platform = platformRecord();
        const ordered_json security = getDeviceSecurityInfo();
        const QString deviceId = getDeviceId();
        const QString fingerprint = getDeviceFingerprint();
        const PlatformDeviceInfo info = m_platform.deviceInfo();
        auto member = [](const ordered_json& record, const char* key, const char* fallback) -> ordered_json {
            const auto it = record.find(key);
            if (it == record.end() || it->is_null())
                return fallback ? ordered_json(fallback) : ordered_json(nullptr);
            return *it;
        };
        ordered_json record = ordered_json::object();
        record["deviceId"] = deviceId.toStdString();
        record["platform"] = member(platform, "platform", "Unknown");
        record["model"] = info.hostName.value_or(QStringLiteral("Linux PC")).toStdString();
        record["hardwareSerial"] = member(security, "hardware_serial", "Unknown");
        record["motherboardSerial"] = member(security, "motherboard_serial", "Unknown");
        record["manufacturer"] = info.systemVendor ? ordered_json(info.systemVendor->toStdString()) : ordered_json(nullptr);
        record["isPhysicalDevice"] = true;
        record["deviceName"] = platform.contains("device_name") ? platform["device_name"] : ordered_json(getDeviceName().toStdString());
        record["deviceFingerprint"] = fingerprint.toStdString();
        record["qtVersion"] = member(platform, kRuntimeVersionKey, nullptr);
        record["locale"] = member(platform, "locale", nullptr);
        record["numberOfProcessors"] = member(platform, "number_of_processors", nullptr);
        record["isDebugMode"] = member(platform, "is_debug_mode", nullptr);
        record["securityInfo"] = security;
        return record;
    } catch (const std::exception& e) {
        return ordered_json{{"deviceId", "Unknown"},     {"platform", "linux"},           {"model", "Unknown"},
                            {"hardwareSerial", "Unknown"}, {"motherboardSerial", "Unknown"}, {"manufacturer", nullptr},
                            {"isPhysicalDevice", true},  {"deviceName", "Unknown Device"}, {"error", e.what()}};
    }
}
