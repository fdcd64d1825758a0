#include "platform/device_info.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <thread>

namespace {

std::optional<QString> firstLine(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString line = QString::fromUtf8(f.readLine()).trimmed();
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

std::optional<QString> nonEmpty(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.compare(QStringLiteral("unknown"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return trimmed;
}

std::optional<qint64> totalMemoryMegabytes()
{
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    static const QRegularExpression pattern(QStringLiteral(R"(^MemTotal:\s+(\d+)\s+kB)"), QRegularExpression::MultilineOption);
    const auto m = pattern.match(QString::fromUtf8(f.readAll()));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLongLong() / 1024;
}

// Firmware placeholders that name no real value.
std::optional<QString> firmwareValue(const QString& path)
{
    auto value = firstLine(path);
    if (!value)
        return std::nullopt;
    static const QStringList placeholders = {QStringLiteral("to be filled by o.e.m."), QStringLiteral("default string"),
                                             QStringLiteral("not specified"), QStringLiteral("none"),
                                             QStringLiteral("system serial number"), QStringLiteral("0")};
    if (placeholders.contains(value->toLower()))
        return std::nullopt;
    return value;
}

} // namespace

PlatformDeviceInfo DeviceInfo::read()
{
    PlatformDeviceInfo info;
    info.platform = QStringLiteral("linux");
    info.machineId = firstLine(QStringLiteral("/etc/machine-id"));
    if (!info.machineId)
        info.machineId = firstLine(QStringLiteral("/var/lib/dbus/machine-id"));
    info.hostName = nonEmpty(QSysInfo::machineHostName());
    info.userName = nonEmpty(qEnvironmentVariable("USER"));
    if (const unsigned n = std::thread::hardware_concurrency(); n > 0)
        info.processorCount = int(n);
    info.memoryMegabytes = totalMemoryMegabytes();
    info.productName = nonEmpty(QSysInfo::prettyProductName());
    info.osVersion = nonEmpty(QSysInfo::productVersion());
    info.kernelVersion = nonEmpty(QSysInfo::kernelVersion());
    info.systemVendor = firmwareValue(QStringLiteral("/sys/class/dmi/id/sys_vendor"));
    info.systemModel = firmwareValue(QStringLiteral("/sys/class/dmi/id/product_name"));
    info.boardSerial = firmwareValue(QStringLiteral("/sys/class/dmi/id/board_serial"));
    return info;
}
