#pragma once

#include "services/printing/barcode_label.h"

#include <QCoro/QCoroTask>
#include <QWidget>

// The on-screen sketch of one CODE 128 symbol (bars only).
class BarcodeSymbolWidget : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeSymbolWidget(QString code = {}, QWidget* parent = nullptr);
    void setCode(const QString& code);
    QString code() const { return m_code; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_code;
};

// The card layout of the label sheet preview for a label-size name.
struct LabelLayoutConfig {
    int columns;
    int width;
    int height;
    int fontSize;
    int barcodeHeight;
    int innerMargin;
    static LabelLayoutConfig getLayoutConfig(const QString& labelSize);
};

// The label sheet: one card per copy of each line, in rows of the layout's columns, and "Print".
class BarcodePreviewDialog : public QWidget {
    Q_OBJECT
public:
    BarcodePreviewDialog(std::vector<BarcodeGeneratorItem> items, QString labelSize, QWidget* parent = nullptr);
    // Shows the dialog over the window of `context` until it closes.
    static QCoro::Task<void> open(QWidget* context, std::vector<BarcodeGeneratorItem> items, QString labelSize);
    int cardCount() const { return m_cards; }

signals:
    void done();

private:
    QCoro::Task<void> printBarcodes();
    std::vector<BarcodeGeneratorItem> m_items;
    QString m_labelSize;
    int m_cards = 0;
};
