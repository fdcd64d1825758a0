#pragma once

#include "services/printing/printer_service.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One label line of the barcode generator.
struct BarcodeGeneratorItem {
    QString itemId;
    QString itemName;
    QString code; // the item's serial number; empty when it has none
    std::optional<QString> categoryName;
    double price = 0;
    int numberOfLabels = 0;
    QString header;
    QString line1;
    QString line2;
    bool operator==(const BarcodeGeneratorItem&) const = default;
};

struct ThermalLabelPrintConfig {
    int barcodeHeight = 0; // quarter millimetres
    bool showHeader = true;
    bool showLine1 = true;
    bool showLine2 = true;
};

// The label-size names offered for 2-inch and 3-inch label printers and what each prints.
class ThermalLabelUtility {
public:
    static const QStringList& twoInchSizes();
    static const QStringList& threeInchSizes();
    static ThermalLabelPrintConfig getLabelConfig(const QString& labelSize, bool isThreeInch);
    // The label height in millimetres named by a size ("48 Lables (48*24 mm)" -> 24), none when
    // the name holds no size.
    static std::optional<double> labelHeightMm(const QString& labelSize);
};

// The label pages of item barcodes: one PDF page per copy, 80 mm (3-inch) or 67 mm (2-inch)
// wide, the content 40 mm wide against the right edge. The page is as high as the label size
// says and grows when the rows would not fit, so barcode, code, name and price always print.
class BarcodeDesign {
public:
    // The PDF document of the labels (standard Helvetica faces, nothing embedded).
    static QByteArray buildLabelPdf(const std::vector<BarcodeGeneratorItem>& items, const QString& labelSize,
                                    bool isThreeInch);
    // Builds the labels for the stored label paper size and sends them to `printer` without a
    // dialog (job "Document"). False, with the reason in `error` when given, on any failure.
    static bool printBarcodeLabels(const std::vector<BarcodeGeneratorItem>& items, const QString& labelSize,
                                   const PrinterModel& printer, QString* error = nullptr);
    // Helvetica text width in points (Latin-1; other characters print as "?").
    static double textWidth(const QString& text, double size, bool bold, double letterSpacing = 0);
};
