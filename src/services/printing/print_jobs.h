#pragma once

#include "services/printing/barcode_label.h"
#include "services/printing/thermal_receipt.h"
#include "services/printing/thermal_receipt_document.h"

#include <QCoro/QCoroTask>

class QObject;

// What a print came to: printed, nothing to do (the user closed the printer choice), or failed
// with a reason the caller shows.
struct PrintOutcome {
    bool printed = false;
    bool cancelled = false;
    QString error;
};

// The print entry points of receipts and labels: settings, printer choice, bytes, job.
class PrintJobs {
public:
    // The receipt of a document of the kind `typeKey` ("sale_bill", ...): the kind's thermal
    // settings, the stored receipt printer (or the user's choice), the layout of the stored
    // paper size, one raw job. A failure is shown as "Failed to print: " and the reason.
    static QCoro::Task<PrintOutcome> printThermalReceipt(QObject* context, ThermalReceiptInput document, QString typeKey);
    // The same for a document's printable data; the kind names the settings and the title.
    static QCoro::Task<PrintOutcome> printThermalReceipt(QObject* context, PdfDocumentData document, DocumentKind kind);
    // The receipt bytes of a document for a paper size ("2inch" or "3inch") with its stored
    // settings and the company's first bank account; none when they cannot be built.
    static QCoro::Task<std::optional<QByteArray>> receiptBytes(PdfDocumentData document, DocumentKind kind, QString paperSize);
    // The label pages of `items` on the stored label printer (or the user's choice). The caller
    // shows a failure.
    static QCoro::Task<PrintOutcome> printBarcodePdf(QObject* context, std::vector<BarcodeGeneratorItem> items,
                                                     QString labelSize);

    // The thermal settings of a document kind as stored (defaults where nothing is stored);
    // none when they cannot be read.
    static QCoro::Task<std::optional<ThermalReceiptSettings>> thermalSettingsFor(QString typeKey);
    // The company's first bank account (cash accounts left out); none when there is none or the
    // accounts cannot be read.
    static std::optional<ReceiptBankAccount> firstBankAccount();
};
