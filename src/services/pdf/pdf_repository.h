#pragma once

#include "models/pdf/pdf_document_data.h"
#include "models/transaction_model.h"
#include "pdf_designs/bill_ui/invoice_context.h"
#include "pdf_designs/kit/pdf_document.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AccountRepository;
class CompanyRepository;
class ItemRepository;
struct PdfTemplateSource;

// Where a generated PDF went: a file (temporary or where the user saved it) or nowhere because
// the user cancelled the save dialog. Failures are thrown, never reported as saved.
struct PdfOutput {
    enum class Status { Saved, Cancelled };
    Status status = Status::Saved;
    QString path; // empty when cancelled
    bool saved() const { return status == Status::Saved; }
};

// The invoice layouts by the stored preference: "theme1" classic, "theme2" modern, "theme3"
// dairy collection card.
enum class InvoiceLayout { classic, modern, dairyCard };

// The document output service: lays out invoice and receipt PDFs, writes them to the program's
// temporary folder or where the user chooses, prints and copies PDF files. Process-wide; holds
// no state. Failures are thrown as std::runtime_error whose text starts "Failed to generate
// PDF: ", "Failed to print PDF: " or "Failed to download PDF: ".
class PdfRepository {
public:
    // What an invoice or a receipt reads besides its document data. A missing part is read as
    // absent: no template settings (the default columns), no bank details, no dairy items, no
    // company block. Saving, printing and copying files need none of them.
    struct Parts {
        std::shared_ptr<PdfTemplateSource> templates;
        std::shared_ptr<AccountRepository> accounts;
        std::shared_ptr<ItemRepository> items;
        std::shared_ptr<CompanyRepository> companies;
    };
    PdfRepository() = default;
    explicit PdfRepository(Parts parts);

    // The invoice of one document in the layout the preference (or `theme`) chooses; temporary
    // files come back with their full path, others go through the save dialog.
    QCoro::Task<PdfOutput> generatePurchaseOrderPdf(PdfDocumentData data, std::optional<QString> prefix, DocumentKind kind,
                                                    bool isTemp = false);
    // The same with the kind's name in lower case as prefix ("salebill").
    QCoro::Task<PdfOutput> generateSaleOrderPdf(PdfDocumentData data, bool isTemp, DocumentKind kind);
    // The payment receipt of a payment (kind 2 out, else in).
    QCoro::Task<PdfOutput> generatePaymentPdf(TransactionModel payment, int kind, bool isTemp);
    // Hands the file to the installed print dialog.
    QCoro::Task<void> printPdf(QString filePath);
    // Copies the file where the user chooses, or into Downloads (name_1, name_2, ...) when the
    // dialog is cancelled; returns the copy's path.
    QCoro::Task<QString> downloadPdf(QString filePath);

    // --- synchronous parts (also used by the device driver and the previews) ---
    // Settings, sizes, bank details, logo and dairy items of a document as the layouts read them.
    InvoiceContext invoiceContext(const PdfDocumentData& data, DocumentKind kind);
    // The layout the preference chooses for this document (the dairy card only when every line
    // is one of its items; else classic).
    static InvoiceLayout chooseLayout(const std::optional<QString>& theme, const InvoiceContext& ctx);
    static pdfkit::PagedDocument layoutInvoice(const InvoiceContext& ctx, InvoiceLayout layout);
    // Renders to PDF bytes; throws "Failed to generate PDF: ..." on any failure.
    QByteArray renderInvoice(const PdfDocumentData& data, DocumentKind kind, std::optional<QString> theme = std::nullopt,
                             InvoiceLayout* used = nullptr);
    QByteArray renderPaymentReceipt(const TransactionModel& payment, int kind);

    // "sale_bill_INV_24-25_007_<ms>.pdf".
    static QString invoiceFileName(const std::optional<QString>& prefix, const PdfDocumentData& data, qint64 epochMs);
    // A file-name part: the nine reserved characters, control characters and leading dots
    // replaced, so the name stays inside its folder.
    static QString safeFileComponent(const QString& text);
    // Writes bytes under `fileName` inside `folder` (created); refuses names leaving it.
    static QString writeFileIn(const QString& folder, const QString& fileName, const QByteArray& bytes);
    // Writes into the temporary folder (isTemp) or through the save dialog.
    QCoro::Task<PdfOutput> savePdfFile(QByteArray bytes, QString fileName, bool isTemp);
    // The same for a file of any kind: the save dialog offers `extension` ("xlsx", "csv"). The
    // temporary folder is Utils::fileTempPath() (the documents folder when there is none).
    // Throws std::runtime_error when the file cannot be written.
    QCoro::Task<PdfOutput> saveFile(QByteArray bytes, QString fileName, QString extension, bool isTemp);
    // Where the user wants a file of `extension` saved (the save dialog, as saveFile asks); none
    // when the dialog was cancelled.
    static QCoro::Task<std::optional<QString>> askSavePath(QString fileName, QString extension);

    // The print dialog is a screen matter: the UI installs it. Without one printing fails.
    using PrintHandler = std::function<QCoro::Task<void>(QString filePath)>;
    static void setPrintHandler(PrintHandler handler);
    // The save dialog used for downloads (tests replace it); answers the chosen path or none.
    // Without one the installed file dialogs ask (FileDownloadHelper::showSaveFileDialog); an
    // empty dialog restores that.
    using SaveDialog = std::function<QCoro::Task<std::optional<QString>>(QString suggestedName)>;
    static void setSaveDialog(SaveDialog dialog);

private:
    // The first bank account of the session's company as the layouts print it; none on any failure.
    std::optional<PdfBankDetails> firstBankDetails() const;
    std::optional<PdfTemplateSettingsData> templateSettings(DocumentKind kind) const;
    ItemTableConfig itemTableConfig() const;

    const Parts m_parts;
};
// The company logo for printing: a file inside the program's image folder, or an https logo the
// logo cache holds. Anything else gives a null image.
QImage loadCompanyLogo(const QString& reference);
