#include "services/printing/printer_service.h"

#include "platform/printing/printer_backend.h"
#include "platform/logger/logger.h"

#include <algorithm>
#include <exception>

QString printerStatusName(PrinterStatus status)
{
    switch (status) {
    case PrinterStatus::ready: return QStringLiteral("ready");
    case PrinterStatus::offline: return QStringLiteral("offline");
    case PrinterStatus::error: return QStringLiteral("error");
    case PrinterStatus::busy: return QStringLiteral("busy");
    case PrinterStatus::unknown: break;
    }
    return QStringLiteral("unknown");
}

QString PrinterModel::displayName() const
{
    return isDefault ? name + QStringLiteral(" (Default)") : name;
}

QString PrinterModel::toString() const
{
    return QStringLiteral("PrinterModel(name: %1, isDefault: %2, status: %3)")
        .arg(name, isDefault ? QStringLiteral("true") : QStringLiteral("false"), printerStatusName(status));
}

PrinterService& PrinterService::instance()
{
    static PrinterService service;
    return service;
}

void PrinterService::resetForTests()
{
    m_printers.clear();
    m_default.reset();
    m_initialized = false;
}

PrinterStatus PrinterService::parseStatus(const std::optional<QString>& status)
{
    // The status is a word of the printer system's; one given as a number (a raw state code)
    // matches none of the words below and is unknown.
    if (!status)
        return PrinterStatus::unknown;
    const QString s = status->toLower();
    auto in = [&s](std::initializer_list<const char*> texts) {
        return std::any_of(texts.begin(), texts.end(), [&s](const char* t) { return s == QLatin1String(t); });
    };
    if (in({"ready", "idle", "online"}))
        return PrinterStatus::ready;
    if (in({"offline", "not available", "disconnected"}))
        return PrinterStatus::offline;
    if (in({"error", "fault", "paper jam", "out of paper", "out of toner"}))
        return PrinterStatus::error;
    if (in({"busy", "printing", "processing", "warming up"}))
        return PrinterStatus::busy;
    return PrinterStatus::unknown;
}

void PrinterService::initialize()
{
    loggerDavuveZaz().info(QStringLiteral("[WindowsPrinter] Initializing printer service..."));
    try {
        refreshPrinters();
        m_initialized = true;
        loggerDavuveZaz().info(QStringLiteral("[WindowsPrinter] Service initialized successfully"));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[WindowsPrinter] Failed to initialize: ") + QString::fromUtf8(e.what()));
        m_initialized = false;
    }
}

void PrinterService::refreshPrinters()
{
    try {
        loggerDavuveZaz().info(QStringLiteral("[WindowsPrinter] Refreshing printer list..."));
        PrinterBackend& backend = PrinterBackend::instance();
        const QStringList names = backend.printerNames();
        loggerDavuveZaz().info(QStringLiteral("[WindowsPrinter] Found %1 available printers").arg(names.size()));
        std::vector<PrinterModel> list;
        for (const QString& name : names) {
            PrinterModel m;
            m.name = name;
            try {
                const PlatformPrinterInfo p = backend.properties(name);
                m.isDefault = p.isDefault.value_or(false);
                m.isShared = p.isShared.value_or(false);
                m.isNetworkPrinter = p.isNetworkPrinter.value_or(false);
                m.status = parseStatus(p.status);
                m.description = p.description;
                m.location = p.location;
                m.comment = p.comment;
                m.driverName = p.driverName;
                m.portName = p.portName;
            } catch (const std::exception& e) {
                loggerDavuveZaz().warning(QStringLiteral("[WindowsPrinter] Failed to get properties for %1: %2")
                                              .arg(name, QString::fromUtf8(e.what())));
                m = PrinterModel{};
                m.name = name;
            }
            list.push_back(std::move(m));
        }
        const bool anyDefault = std::any_of(list.begin(), list.end(), [](const PrinterModel& p) { return p.isDefault; });
        if (!anyDefault && !list.empty())
            list.front() = list.front().withDefault(true);
        std::optional<PrinterModel> def;
        for (const PrinterModel& p : list) {
            if (p.isDefault) {
                def = p;
                break;
            }
        }
        std::stable_sort(list.begin(), list.end(), [](const PrinterModel& a, const PrinterModel& b) {
            if (a.isDefault != b.isDefault)
                return a.isDefault;
            return a.name < b.name; // UTF-16 code units, case-sensitive
        });
        m_printers = std::move(list);
        m_default = std::move(def);
        loggerDavuveZaz().info(QStringLiteral("[WindowsPrinter] Successfully loaded %1 printers").arg(m_printers.size()));
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[WindowsPrinter] Failed to refresh printers: ") + QString::fromUtf8(e.what()));
        m_printers.clear();
        m_default.reset();
    }
}

std::vector<PrinterModel> PrinterService::getUsbPrinters() const
{
    std::vector<PrinterModel> out;
    for (const PrinterModel& p : m_printers) {
        const QString port = p.portName.value_or(QString()).toLower();
        if (port.contains(QLatin1String("usb"))
            || (!p.isNetworkPrinter && !p.isShared && p.status != PrinterStatus::offline))
            out.push_back(p);
    }
    return out;
}

bool PrinterService::hasUsbPrintersConnected()
{
    try {
        refreshPrinters();
        const std::size_t count = getUsbPrinters().size();
        loggerDavuveZaz().info(QStringLiteral("[WindowsPrinter] Found %1 USB printers").arg(count));
        return count > 0;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[WindowsPrinter] Error checking USB printers: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool PrinterService::setDefaultPrinter(const QString& name)
{
    loggerDavuveZaz().info(QStringLiteral("[WindowsPrinter] Setting default printer: ") + name);
    try {
        if (PrinterBackend::instance().setDefaultPrinter(name)) {
            refreshPrinters();
            loggerDavuveZaz().info(QStringLiteral("[WindowsPrinter] Successfully set default printer: ") + name);
            return true;
        }
        loggerDavuveZaz().error(QStringLiteral("[WindowsPrinter] Failed to set default printer: ") + name);
        return false;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[WindowsPrinter] Error setting default printer: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

std::optional<PrinterModel> PrinterService::findPrinter(const QString& name) const
{
    for (const PrinterModel& p : m_printers) {
        if (p.name == name)
            return p;
    }
    return std::nullopt;
}
