#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What the print spooler tells about one installed printer; every property may be missing.
struct PlatformPrinterInfo {
    QString name;
    std::optional<bool> isDefault;
    std::optional<QString> description;
    std::optional<QString> location;
    std::optional<QString> comment;
    std::optional<bool> isShared;
    std::optional<bool> isNetworkPrinter;
    // A status text such as "idle", "printing", "offline", "paper jam".
    std::optional<QString> status;
    std::optional<QString> driverName;
    std::optional<QString> portName;
};

// The answer of the spooler to a submitted job.
struct PrintJobResult {
    bool ok = false;
    int jobId = 0;
    QString error; // the spooler's reason when not ok
};

// The printer interface of the platform: the installed printers, the default printer, raw jobs
// and PDF jobs sent to a printer by name without any dialog. The process has one installed
// backend (the CUPS one unless a test installs its own).
class PrinterBackend {
public:
    virtual ~PrinterBackend() = default;

    // Names of the installed printers in the spooler's order. Throws std::runtime_error when the
    // spooler cannot be reached.
    virtual QStringList printerNames() = 0;
    // Properties of one printer; throws std::runtime_error when it is not known.
    virtual PlatformPrinterInfo properties(const QString& name) = 0;
    // Makes `name` the default printer of this user; false when the spooler refuses.
    virtual bool setDefaultPrinter(const QString& name) = 0;
    // Sends `bytes` unchanged (raw data type) as one job.
    virtual PrintJobResult printRaw(const QString& printerName, const QByteArray& bytes, const QString& jobName) = 0;
    // Sends a PDF document as one job with the printer's own settings.
    virtual PrintJobResult printPdf(const QString& printerName, const QByteArray& pdf, const QString& jobName) = 0;

    static PrinterBackend& instance();
    // Installs `backend` (not owned); nullptr restores the CUPS backend.
    static void install(PrinterBackend* backend);
};

// The backend over libcups: talks to the CUPS scheduler named by the usual client settings
// (CUPS_SERVER, client.conf), so a test can point it at a private scheduler.
class CupsPrinterBackend : public PrinterBackend {
public:
    QStringList printerNames() override;
    PlatformPrinterInfo properties(const QString& name) override;
    bool setDefaultPrinter(const QString& name) override;
    PrintJobResult printRaw(const QString& printerName, const QByteArray& bytes, const QString& jobName) override;
    PrintJobResult printPdf(const QString& printerName, const QByteArray& pdf, const QString& jobName) override;

    // The status text of a CUPS printer state ("3" idle, "4" processing, "5" stopped) and its
    // state reasons (comma separated); offline and media reasons win over the state.
    static QString statusText(const QString& state, const QString& reasons);
    // Whether a device URI names a printer reached over the network.
    static bool isNetworkUri(const QString& deviceUri);

private:
    PrintJobResult submit(const QString& printerName, const QByteArray& data, const QString& jobName, const char* format);
    std::vector<PlatformPrinterInfo> m_cache;
};
