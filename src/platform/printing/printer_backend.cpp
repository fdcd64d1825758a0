#include "platform/printing/printer_backend.h"

#include <cups/cups.h>

#include <memory>
#include <stdexcept>

namespace {

PrinterBackend* g_installed = nullptr;

struct HttpCloser {
    void operator()(http_t* http) const
    {
        if (http)
            httpClose(http);
    }
};
using HttpPtr = std::unique_ptr<http_t, HttpCloser>;

// A connection to the scheduler of the client settings; only that scheduler's queues are listed
// (no network browsing while a screen waits).
HttpPtr connectScheduler()
{
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 10000, nullptr);
    if (!http)
        throw std::runtime_error(std::string("The print system cannot be reached: ") + cupsLastErrorString());
    return HttpPtr(http);
}

std::optional<QString> option(const cups_dest_t& dest, const char* key)
{
    const char* v = cupsGetOption(key, dest.num_options, dest.options);
    if (!v)
        return std::nullopt;
    return QString::fromUtf8(v);
}

PlatformPrinterInfo infoOf(const cups_dest_t& dest)
{
    PlatformPrinterInfo info;
    info.name = QString::fromUtf8(dest.name);
    info.isDefault = dest.is_default != 0;
    info.description = option(dest, "printer-info");
    info.location = option(dest, "printer-location");
    info.driverName = option(dest, "printer-make-and-model");
    info.portName = option(dest, "device-uri");
    // "Shared" means reached through another computer's share: a remote queue. Whether this
    // computer shares its own queue ("printer-is-shared") says nothing about where it prints.
    bool remote = false;
    if (const std::optional<QString> type = option(dest, "printer-type"))
        remote = (type->toLongLong() & CUPS_PRINTER_REMOTE) != 0;
    info.isShared = remote;
    info.isNetworkPrinter = remote || (info.portName && CupsPrinterBackend::isNetworkUri(*info.portName));
    if (const std::optional<QString> state = option(dest, "printer-state"))
        info.status = CupsPrinterBackend::statusText(*state, option(dest, "printer-state-reasons").value_or(QString()));
    return info;
}

} // namespace

PrinterBackend& PrinterBackend::instance()
{
    static CupsPrinterBackend cups;
    return g_installed ? *g_installed : cups;
}

void PrinterBackend::install(PrinterBackend* backend)
{
    g_installed = backend;
}

QString CupsPrinterBackend::statusText(const QString& state, const QString& reasons)
{
    const QStringList list = reasons.split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto has = [&list](const char* prefix) {
        for (const QString& r : list) {
            if (r.trimmed().startsWith(QLatin1String(prefix)))
                return true;
        }
        return false;
    };
    if (has("offline") || has("shutdown") || has("connecting-to-device"))
        return QStringLiteral("offline");
    if (has("media-jam"))
        return QStringLiteral("paper jam");
    if (has("media-empty") || has("media-needed"))
        return QStringLiteral("out of paper");
    if (has("toner-empty") || has("marker-supply-empty"))
        return QStringLiteral("out of toner");
    const int s = state.toInt();
    if (s == IPP_PSTATE_IDLE)
        return QStringLiteral("idle");
    if (s == IPP_PSTATE_PROCESSING)
        return QStringLiteral("printing");
    // A stopped queue keeps jobs but prints none until it is resumed.
    if (s == IPP_PSTATE_STOPPED)
        return QStringLiteral("not available");
    return state;
}

bool CupsPrinterBackend::isNetworkUri(const QString& deviceUri)
{
    static const char* const schemes[] = {"ipp:", "ipps:", "http:", "https:", "socket:", "lpd:", "dnssd:", "smb:"};
    for (const char* s : schemes) {
        if (deviceUri.startsWith(QLatin1String(s), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QStringList CupsPrinterBackend::printerNames()
{
    HttpPtr http = connectScheduler();
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        throw std::runtime_error(std::string("The printer list cannot be read: ") + cupsLastErrorString());
    m_cache.clear();
    QStringList names;
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance) // instances are option presets of a queue, not printers
            continue;
        m_cache.push_back(infoOf(dests[i]));
        names.append(m_cache.back().name);
    }
    cupsFreeDests(count, dests);
    return names;
}

PlatformPrinterInfo CupsPrinterBackend::properties(const QString& name)
{
    for (const PlatformPrinterInfo& p : m_cache) {
        if (p.name == name)
            return p;
    }
    printerNames();
    for (const PlatformPrinterInfo& p : m_cache) {
        if (p.name == name)
            return p;
    }
    throw std::runtime_error("No such printer: " + name.toStdString());
}

bool CupsPrinterBackend::setDefaultPrinter(const QString& name)
{
    HttpPtr http = connectScheduler();
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    const QByteArray wanted = name.toUtf8();
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const bool match = !dests[i].instance && wanted == dests[i].name;
        dests[i].is_default = match ? 1 : 0;
        found = found || match;
    }
    const bool ok = found && cupsSetDests2(http.get(), count, dests) == 0;
    cupsFreeDests(count, dests);
    m_cache.clear();
    return ok;
}

PrintJobResult CupsPrinterBackend::printRaw(const QString& printerName, const QByteArray& bytes, const QString& jobName)
{
    return submit(printerName, bytes, jobName, CUPS_FORMAT_RAW);
}

PrintJobResult CupsPrinterBackend::printPdf(const QString& printerName, const QByteArray& pdf, const QString& jobName)
{
    return submit(printerName, pdf, jobName, CUPS_FORMAT_PDF);
}

PrintJobResult CupsPrinterBackend::submit(const QString& printerName, const QByteArray& data, const QString& jobName,
                                          const char* format)
{
    PrintJobResult result;
    HttpPtr http;
    try {
        http = connectScheduler();
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
        return result;
    }
    const QByteArray printer = printerName.toUtf8();
    const QByteArray title = jobName.toUtf8();
    const int jobId = cupsCreateJob(http.get(), printer.constData(), title.constData(), 0, nullptr);
    if (jobId <= 0) {
        result.error = QString::fromUtf8(cupsLastErrorString());
        return result;
    }
    if (cupsStartDocument(http.get(), printer.constData(), jobId, title.constData(), format, 1) != HTTP_STATUS_CONTINUE) {
        result.error = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(http.get(), printer.constData(), jobId, 0);
        return result;
    }
    if (!data.isEmpty()
        && cupsWriteRequestData(http.get(), data.constData(), std::size_t(data.size())) != HTTP_STATUS_CONTINUE) {
        result.error = QString::fromUtf8(cupsLastErrorString());
        cupsFinishDocument(http.get(), printer.constData());
        cupsCancelJob2(http.get(), printer.constData(), jobId, 0);
        return result;
    }
    if (cupsFinishDocument(http.get(), printer.constData()) != IPP_STATUS_OK) {
        result.error = QString::fromUtf8(cupsLastErrorString());
        return result;
    }
    result.ok = true;
    result.jobId = jobId;
    return result;
}
