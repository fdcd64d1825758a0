#include "services/printing/printer_dialog_helper.h"

#include "generated/app_localizations.h"
#include "platform/encrypted_preferences.h"
#include "platform/ui_host.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <exception>

namespace {

PrinterDialogHelper::DialogRunner& runner()
{
    static PrinterDialogHelper::DialogRunner r;
    return r;
}

const QString labelPrinterIdKey = QStringLiteral("default_label_printer_id");
const QString labelPrinterNameKey = QStringLiteral("default_label_printer_name");

} // namespace

void PrinterDialogHelper::installDialog(DialogRunner r)
{
    runner() = std::move(r);
}

std::optional<QString> PrinterDialogHelper::storedPrinterName(Purpose purpose)
{
    try {
        const SessionManager::DefaultPrinter p = SessionManager::getDefaultPrinter(purpose == Purpose::label);
        if (p.name && !p.name->isEmpty())
            return p.name;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[PrinterDialog] Stored printer cannot be read: ") + QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

void PrinterDialogHelper::storePrinter(Purpose purpose, const QString& name)
{
    if (purpose == Purpose::label) {
        EncryptedPreferences& prefs = EncryptedPreferences::init();
        prefs.setString(labelPrinterIdKey, QString());
        prefs.setString(labelPrinterNameKey, name);
        return;
    }
    SessionManager::setDefaultPrinter(QString(), name, QString());
}

QCoro::Task<std::optional<PrinterModel>> PrinterDialogHelper::showPrinterSelectionWithAutoDefault(QObject* context,
                                                                                                   bool autoDefault,
                                                                                                   Purpose purpose)
{
    QPointer<QObject> guard(context);
    try {
        PrinterService& service = PrinterService::instance();
        if (!service.isInitialized())
            service.initialize();
        if (!service.hasUsbPrintersConnected()) {
            if (guard && UiHost::instance().hasCurrentScreen())
                UiHost::instance().showError(QStringLiteral("USB printer not connected"));
            co_return std::nullopt;
        }
        if (autoDefault) {
            if (const std::optional<QString> stored = storedPrinterName(purpose)) {
                if (const std::optional<PrinterModel> printer = service.findPrinter(*stored)) {
                    loggerDavuveZaz().info(QStringLiteral("[PrinterDialog] Using the stored printer: ") + printer->name);
                    co_return printer;
                }
                loggerDavuveZaz().warning(QStringLiteral("[PrinterDialog] Stored printer is not installed: ") + *stored);
            }
        }
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[PrinterDialog] Error in auto-default selection: ") + QString::fromUtf8(e.what()));
    }
    co_return co_await showPrinterSelectionDialog(guard.data(), purpose);
}

QCoro::Task<std::optional<PrinterModel>> PrinterDialogHelper::showPrinterSelectionDialog(QObject* context, Purpose purpose)
{
    try {
        loggerDavuveZaz().info(QStringLiteral("[PrinterDialog] Showing printer selection dialog"));
        PrinterService& service = PrinterService::instance();
        if (!service.isInitialized())
            service.initialize();
        if (!runner())
            co_return std::nullopt;
        const std::optional<PrinterModel> picked = co_await runner()(context);
        if (!picked)
            co_return std::nullopt;
        loggerDavuveZaz().info(QStringLiteral("[PrinterDialog] User selected printer: ") + picked->name);
        storePrinter(purpose, picked->name);
        co_return picked;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[PrinterDialog] Error showing printer selection dialog: ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}
