#pragma once

#include "models/pdf/pdf_document_data.h"
#include "pdf_designs/kit/pdf_document.h"

#include <QWidget>

#include <optional>

// The on-screen invoice preview: the same pages the PDF gets (layout preference, template
// settings, columns and text sizes), drawn as white sheets one under the other, scaled to the
// widget's width. Read-only.
class PurchaseOrderWidget : public QWidget {
    Q_OBJECT
public:
    explicit PurchaseOrderWidget(PdfDocumentData data, DocumentKind kind, QWidget* parent = nullptr);

    // Lays the pages out again (after a settings change); `theme` overrides the preference.
    void rebuild(std::optional<QString> theme = std::nullopt);
    const pdfkit::PagedDocument& pages() const { return m_pages; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double scaleFor(int width) const;

    PdfDocumentData m_data;
    DocumentKind m_kind;
    pdfkit::PagedDocument m_pages;
    double m_zoom = 1.0;
};
