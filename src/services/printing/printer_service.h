#pragma once

#include <QString>

#include <optional>
#include <vector>

enum class PrinterStatus { ready, offline, error, busy, unknown };

// The receipt and label paper widths: 58 mm ("2inch") and 80 mm ("3inch").
enum class ThermalPrinterSize { inch2, inch3 };

QString printerStatusName(PrinterStatus status);

// One installed printer; printing goes to its `name`.
struct PrinterModel {
    QString name;
    std::optional<QString> description;
    std::optional<QString> location;
    std::optional<QString> comment;
    bool isDefault = false;
    bool isShared = false;
    bool isNetworkPrinter = false;
    PrinterStatus status = PrinterStatus::unknown;
    std::optional<QString> driverName;
    std::optional<QString> portName;

    PrinterModel withDefault(bool value) const
    {
        PrinterModel copy = *this;
        copy.isDefault = value;
        return copy;
    }
    // The name, followed by " (Default)" for the default printer.
    QString displayName() const;
    QString toString() const;
    bool operator==(const PrinterModel&) const = default;
};

// The process-wide view of the installed printers over the platform's printer interface: the
// sorted list (default first, then by name), the default printer and which printers count as
// local (USB) printers. No operation throws: failures are logged and give an empty list or false.
class PrinterService {
public:
    static PrinterService& instance();

    void initialize();
    // Re-reads the printers. An unreadable printer is listed by name with status unknown.
    void refreshPrinters();
    // The printers on a USB port, or local, not shared and not offline, in list order.
    std::vector<PrinterModel> getUsbPrinters() const;
    bool hasUsbPrintersConnected();
    bool setDefaultPrinter(const QString& name);
    // The listed printer of that name, if any.
    std::optional<PrinterModel> findPrinter(const QString& name) const;

    const std::vector<PrinterModel>& printers() const { return m_printers; }
    const std::optional<PrinterModel>& defaultPrinter() const { return m_default; }
    bool isInitialized() const { return m_initialized; }

    static PrinterStatus parseStatus(const std::optional<QString>& status);
    // Drops the list and the initialised flag (tests).
    void resetForTests();

private:
    PrinterService() = default;
    std::vector<PrinterModel> m_printers;
    std::optional<PrinterModel> m_default;
    bool m_initialized = false;
};
