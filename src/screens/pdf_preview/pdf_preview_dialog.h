#pragma once

#include <QPageLayout>
#include <QSizeF>

#include "models/pdf/pdf_document_data.h"

#include <QDialog>

#include <memory>

class PdfCubit;
class PurchaseOrderWidget;
class QLabel;
class QPushButton;
class QScrollArea;

// A dialog with the invoice preview and its print and download actions. It owns its PdfCubit
// and closes it with itself.
class PdfPreviewDialog : public QDialog {
    Q_OBJECT
public:
    PdfPreviewDialog(PdfDocumentData data, DocumentKind kind, QWidget* parent = nullptr);
    ~PdfPreviewDialog() override;

    PurchaseOrderWidget* preview() const { return m_preview; }

private:
    void retranslateUi();
    void render();
    void print();
    void download();

    PdfDocumentData m_data;
    DocumentKind m_kind;
    std::shared_ptr<PdfCubit> m_cubit;
    PurchaseOrderWidget* m_preview = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomOut = nullptr;
    QPushButton* m_close = nullptr;
    QLabel* m_status = nullptr;
};

// Installs the system print dialog as the PDF service's printer (once, by the program's start).
void installPdfPrinting();
// The paper a PDF is printed on: the size of its first page (A4 stays A4) and its orientation, so
// a landscape report fills a landscape sheet instead of shrinking onto a portrait one.
QPageLayout pdfPrintLayout(const QSizeF& firstPagePoints);
