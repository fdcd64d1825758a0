#include "services/printing/print_jobs.h"

#include "repositories/account_repository.h"
#include "repositories/thermal_printer_settings_repository.h"
#include "generated/app_localizations.h"
#include "models/account_model.h"
#include "platform/printing/printer_backend.h"
#include "platform/ui_host.h"
#include "services/printing/printer_dialog_helper.h"
#include "session/session_manager.h"
#include "platform/logger/logger.h"

#include <QPointer>

#include <exception>
#include <stdexcept>

PrintJobs::PrintJobs(std::shared_ptr<ThermalPrinterSettingsRepository> thermalSettings, std::shared_ptr<AccountRepository> accounts)
    : m_thermalSettings(std::move(thermalSettings))
    , m_accounts(std::move(accounts))
{
}

QCoro::Task<std::optional<ThermalReceiptSettings>> PrintJobs::thermalSettingsFor(QString typeKey)
{
    const std::shared_ptr<ThermalPrinterSettingsRepository> stored = m_thermalSettings;
    try {
        if (!stored)
            throw std::runtime_error("no thermal printer settings repository");
        const std::optional<QString> companyId = SessionManager::getCompanyId();
        if (!companyId) {
            loggerDavuveZaz().error(QStringLiteral("Company ID is null | loadThermalPrinterSettings"));
            co_return std::nullopt;
        }
        const std::map<QString, OrderedJson> settings =
            stored->getThermalPrinterSettingsWithDefaults(*companyId);
        auto it = settings.find(typeKey);
        if (it != settings.end())
            co_return ThermalReceiptSettings::fromJson(it->second);
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("Error loading template settings: ") + QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

std::optional<ReceiptBankAccount> PrintJobs::firstBankAccount() const { return firstBankAccountOf(m_accounts); }

std::optional<ReceiptBankAccount> PrintJobs::firstBankAccountOf(const std::shared_ptr<AccountRepository>& repository)
{
    try {
        if (!repository)
            return std::nullopt;
        const QString company = SessionManager::getCompanyId().value_or(QString());
        const std::vector<AccountModel> accounts = repository->getAll(company, false);
        if (accounts.empty())
            return std::nullopt;
        ReceiptBankAccount a;
        a.name = accounts.front().name;
        if (accounts.front().details && accounts.front().details->is_object())
            a.details = *accounts.front().details;
        return a;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QCoro::Task<PrintOutcome> PrintJobs::printThermalReceipt(QObject* context, ThermalReceiptInput document, QString typeKey)
{
    const std::shared_ptr<AccountRepository> accounts = m_accounts;
    QPointer<QObject> guard(context);
    PrintOutcome outcome;
    try {
        QCoro::Task<std::optional<ThermalReceiptSettings>> reading = thermalSettingsFor(typeKey);
        const std::optional<ThermalReceiptSettings> settings = co_await std::move(reading);
        const std::optional<PrinterModel> printer = co_await PrinterDialogHelper::showPrinterSelectionWithAutoDefault(
            guard.data(), true, PrinterDialogHelper::Purpose::receipt);
        if (!printer) {
            outcome.cancelled = true;
            co_return outcome;
        }
        const std::optional<QByteArray> bytes = ThermalPrintDesign::printThermalReceipt(
            document, settings, ThermalPrintDesign::titleOfTypeKey(typeKey), SessionManager::getThermalPaperSize(),
            firstBankAccountOf(accounts));
        if (!bytes) {
            outcome.error = QStringLiteral("The receipt could not be built");
        } else {
            const PrintJobResult job = PrinterBackend::instance().printRaw(printer->name, *bytes, QStringLiteral("Receipt"));
            outcome.printed = job.ok;
            if (!job.ok)
                outcome.error = job.error;
        }
    } catch (const std::exception& e) {
        outcome.error = QString::fromUtf8(e.what());
    }
    if (!outcome.printed && !outcome.error.isEmpty()) {
        loggerDavuveZaz().error(QStringLiteral("[WindowsThermalPrintDesign] Print failed: ") + outcome.error);
        if (UiHost::instance().hasCurrentScreen())
            UiHost::instance().showError(loc("printingFailedToPrint") + outcome.error);
    }
    co_return outcome;
}

QCoro::Task<PrintOutcome> PrintJobs::printBarcodePdf(QObject* context, std::vector<BarcodeGeneratorItem> items,
                                                     QString labelSize)
{
    loggerDavuveZaz().info(QStringLiteral("[BarcodeGenerator] PdfRepository printBarcodePdf"));
    QPointer<QObject> guard(context);
    PrintOutcome outcome;
    try {
        const std::optional<PrinterModel> printer = co_await PrinterDialogHelper::showPrinterSelectionWithAutoDefault(
            guard.data(), true, PrinterDialogHelper::Purpose::label);
        if (!printer) {
            outcome.cancelled = true;
            co_return outcome;
        }
        QString reason;
        outcome.printed = BarcodeDesign::printBarcodeLabels(items, labelSize, *printer, &reason);
        if (!outcome.printed)
            outcome.error = QStringLiteral("Failed to print barcode PDF: ") + reason;
    } catch (const std::exception& e) {
        loggerDavuveZaz().error(QStringLiteral("[BarcodeGenerator] PdfRepository printBarcodePdf e:") + QString::fromUtf8(e.what()));
        outcome.error = QStringLiteral("Failed to print barcode PDF: ") + QString::fromUtf8(e.what());
    }
    co_return outcome;
}

QCoro::Task<PrintOutcome> PrintJobs::printThermalReceipt(QObject* context, PdfDocumentData document, DocumentKind kind)
{
    // Named locals: the arguments of an awaited call must not be temporaries (g++ 12 destroys them twice).
    ThermalReceiptInput input = receiptInputOf(document);
    const QString typeKey = kind.textId();
    QCoro::Task<PrintOutcome> printing = printThermalReceipt(context, std::move(input), typeKey);
    co_return co_await std::move(printing);
}

QCoro::Task<std::optional<QByteArray>> PrintJobs::receiptBytes(PdfDocumentData document, DocumentKind kind, QString paperSize)
{
    const QString key = kind.textId();
    const std::shared_ptr<AccountRepository> accounts = m_accounts;
    QCoro::Task<std::optional<ThermalReceiptSettings>> reading = thermalSettingsFor(key);
    const std::optional<ThermalReceiptSettings> settings = co_await std::move(reading);
    co_return ThermalPrintDesign::printThermalReceipt(receiptInputOf(document), settings, ThermalPrintDesign::titleOfTypeKey(key),
                                                      paperSize, firstBankAccountOf(accounts));
}
