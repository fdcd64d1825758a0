#pragma once

#include "services/printing/barcode_label.h"
#include "services/printing/thermal_receipt.h"
#include "services/printing/thermal_receipt_document.h"

#include <QCoro/QCoroTask>

#include <memory>

class AccountRepository;
class QObject;
class ThermalPrinterSettingsRepository;

// What a print came to: printed, nothing to do (the user closed the printer choice), or failed
// with a reason the caller shows.
struct PrintOutcome {
    bool printed = false;
    bool cancelled = false;
    QString error;
};

// The print entry points of receipts and labels: settings, printer choice, bytes, job. A receipt
// reads the kind's stored thermal settings and the company's accounts; either may be absent
// (then the defaults of the layout, no bank block).
class PrintJobs {
public:
    PrintJobs(std::shared_ptr<ThermalPrinterSettingsRepository> thermalSettings, std::shared_ptr<AccountRepository> accounts);

    // The receipt of a document of the kind `typeKey` ("sale_bill", ...): the kind's thermal
    // settings, the stored receipt printer (or the user's choice), the layout of the stored
    // paper size, one raw job. A failure is shown as "Failed to print: " and the reason.
    QCoro::Task<PrintOutcome> printThermalReceipt(QObject* context, ThermalReceiptInput document, QString typeKey);
    // The same for a document's printable data; the kind names the settings and the title.
    QCoro::Task<PrintOutcome> printThermalReceipt(QObject* context, PdfDocumentData document, DocumentKind kind);
    // The receipt bytes of a document for a paper size ("2inch" or "3inch") with its stored
    // settings and the company's first bank account; none when they cannot be built.
    QCoro::Task<std::optional<QByteArray>> receiptBytes(PdfDocumentData document, DocumentKind kind, QString paperSize);
    // The label pages of `items` on the stored label printer (or the user's choice). The caller
    // shows a failure.
    static QCoro::Task<PrintOutcome> printBarcodePdf(QObject* context, std::vector<BarcodeGeneratorItem> items,
                                                     QString labelSize);

    // The thermal settings of a document kind as stored (defaults where nothing is stored);
    // none when they cannot be read.
    QCoro::Task<std::optional<ThermalReceiptSettings>> thermalSettingsFor(QString typeKey);
    // The company's first bank account (cash accounts left out); none when there is none or the
    // accounts cannot be read.
    std::optional<ReceiptBankAccount> firstBankAccount() const;

private:
    // The coroutines copy the parts before they first wait, so a job never reads through `this`
    // after the printer choice.
    static std::optional<ReceiptBankAccount> firstBankAccountOf(const std::shared_ptr<AccountRepository>& accounts);

    const std::shared_ptr<ThermalPrinterSettingsRepository> m_thermalSettings;
    const std::shared_ptr<AccountRepository> m_accounts;
};
