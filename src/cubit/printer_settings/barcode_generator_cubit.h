#pragma once

#include "cubit/cubit.h"
#include "services/printing/barcode_label.h"

#include <QString>

#include <variant>
#include <vector>

struct ItemWithRelational;

// A snapshot of the barcode generator: its own copy of the label lines.
struct BarcodeGeneratorConfig {
    QString printerType;
    QString paperSize; // the chosen label-size name
    std::vector<BarcodeGeneratorItem> items;
    bool operator==(const BarcodeGeneratorConfig&) const = default;
};

struct BarcodeGeneratorInitial {
    bool operator==(const BarcodeGeneratorInitial&) const = default;
};
struct BarcodeGeneratorConfigUpdated {
    BarcodeGeneratorConfig config;
    bool operator==(const BarcodeGeneratorConfigUpdated&) const = default;
};
struct BarcodeGeneratorFailure {
    QString message;
    bool operator==(const BarcodeGeneratorFailure&) const = default;
};
using BarcodeGeneratorState = std::variant<BarcodeGeneratorInitial, BarcodeGeneratorConfigUpdated, BarcodeGeneratorFailure>;

// The label lines gathered by the barcode generator, at most one per item, with the chosen
// printer type and label size. One instance serves the process; nothing of it is stored.
class BarcodeGeneratorCubit : public Cubit<BarcodeGeneratorState> {
    Q_OBJECT
public:
    explicit BarcodeGeneratorCubit(QObject* parent = nullptr);

    // Adds the item's line, or replaces its line in place. Empty header and line 1 default to the
    // item name, an empty line 2 to "Sale Price: ₹" and the plain price.
    void addItemToBarcode(const QString& header, const ItemWithRelational& item, const QString& line1,
                          const QString& line2, int numberOfLabels);
    void removeBarcodeItem(const QString& itemId);
    // Changes the copies of the item's line; nothing (and nothing published) without a line.
    void updateItemBarcodeConfig(const QString& itemId, int numberOfLabels);
    void updatePaperSize(const QString& paperSize);
    void updatePrinterType(const QString& printerType);
    void resetConfiguration();

    BarcodeGeneratorConfig currentConfig() const;

private:
    QString m_printerType;
    QString m_paperSize;
    std::vector<BarcodeGeneratorItem> m_items;
};
