#pragma once

#include "models/pdf/pdf_document_data.h"
#include "screens/document_lists/document_list_flows.h"

#include <QDialog>

#include <vector>

class QPdfDocument;

// The steps every PDF action of a document takes on the invoice PDF module, for any screen that
// holds the document's printable data. Each returns its own outcome; failures come back as not ok
// with their cause, never as success.
namespace DocumentPdfSteps {
// Renders a temporary file and hands it to the print dialog.
QCoro::Task<DocumentPdfResult> print(PdfDocumentData data, QString prefix, DocumentKind kind);
// Offers the PDF through the save dialog; ok with an empty path when the user cancelled.
QCoro::Task<DocumentPdfResult> download(PdfDocumentData data, QString prefix, DocumentKind kind);
// A temporary file of the PDF for a preview; throws what the PDF module throws.
QCoro::Task<QString> temporaryFile(PdfDocumentData data, QString prefix, DocumentKind kind);
} // namespace DocumentPdfSteps

// The row actions' PDF work on the invoice PDF module: the printable data of the row's document,
// a temporary file for preview and print, the save dialog for a download. Every call returns its
// own outcome; nothing is read back from a shared state holder.
class DocumentListPdfService : public DocumentPdfService {
public:
    QCoro::Task<DocumentPdfResult> preview(QWidget* context, DocumentKind kind, DocumentListRow row) override;
    QCoro::Task<DocumentPdfResult> print(QWidget* context, DocumentKind kind, DocumentListRow row) override;
    QCoro::Task<DocumentPdfResult> download(QWidget* context, DocumentKind kind, DocumentListRow row) override;
    QCoro::Task<DocumentPdfResult> thermalReceipt(QWidget* context, DocumentKind kind, DocumentListRow row) override;
    QCoro::Task<DocumentPdfResult> shareFile(QWidget* context, DocumentKind kind, DocumentListRow row) override;

    // Installs this service unless another one is installed.
    static void installDefault();
};

// The preview of one document's PDF page by page, with its buttons under it.
class DocumentPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // A footer button; an empty action closes the dialog without a choice.
    struct Button {
        QString text;
        QString action;
    };
    DocumentPreviewDialog(const QString& title, const QString& filePath, std::vector<Button> buttons, double heightFactor,
                          QWidget* parent = nullptr);
    // The lists' preview: "print", "thermal" and close, or for quotations "print" and "download".
    DocumentPreviewDialog(const QString& title, const QString& filePath, bool quotation, bool englishThermal, QWidget* parent = nullptr);
    // The chosen button's action, empty when closed.
    QString chosen() const { return m_chosen; }

private:
    QString m_chosen;
    QPdfDocument* m_document;
};
