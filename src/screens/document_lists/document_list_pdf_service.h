#pragma once

#include "screens/document_lists/document_list_flows.h"

#include <QDialog>

class QPdfDocument;

// The row actions' PDF work on the invoice PDF module: the printable data of the row's document,
// a temporary file for preview and print, the save dialog for a download. Every call returns its
// own outcome; nothing is read back from a shared state holder.
class DocumentListPdfService : public DocumentPdfService {
public:
    QCoro::Task<DocumentPdfResult> preview(QWidget* context, DocumentListKind kind, DocumentListRow row) override;
    QCoro::Task<DocumentPdfResult> print(QWidget* context, DocumentListKind kind, DocumentListRow row) override;
    QCoro::Task<DocumentPdfResult> download(QWidget* context, DocumentListKind kind, DocumentListRow row) override;
    QCoro::Task<DocumentPdfResult> thermalReceipt(QWidget* context, DocumentListKind kind, DocumentListRow row) override;

    // Installs this service unless another one is installed.
    static void installDefault();
};

// The preview of one document's PDF page by page, with the list's buttons under it.
class DocumentPreviewDialog : public QDialog {
    Q_OBJECT
public:
    DocumentPreviewDialog(const QString& title, const QString& filePath, bool quotation, bool englishThermal, QWidget* parent = nullptr);
    // "print", "thermal", "download" or empty when closed.
    QString chosen() const { return m_chosen; }

private:
    QString m_chosen;
    QPdfDocument* m_document;
};
