/*
 * Gathers label lines in memory and publishes a full copy of the configuration after a change. The
 * setters alter a member and then emit currentConfig(), while a reset goes back to the initial
 * state. Once the cubit is closed, the changing methods do nothing.
 */
#include "cubit/printer_settings/barcode_generator_cubit.h"

#include "models/item_model.h"

#include <QLocale>

#include <algorithm>
#include <exception>

BarcodeGeneratorCubit::BarcodeGeneratorCubit(QObject* parent)
    : Cubit(BarcodeGeneratorInitial{}, parent)
{
}

// The braces fill BarcodeGeneratorConfig by position; the first two are both QString, so swapping
// them would still compile.
BarcodeGeneratorConfig BarcodeGeneratorCubit::currentConfig() const
{
    return {m_printerType, m_paperSize, m_items};
}

// The line keeps copies of the item's name, code and price, so later edits of the item show only
// after it is added again.
void BarcodeGeneratorCubit::addItemToBarcode(const QString& header, const ItemWithRelational& item, const QString& line1,
                                             const QString& line2, int numberOfLabels)
{
    if (isClosed())
        return;
    try {
        BarcodeGeneratorItem line;
        line.itemId = item.item.id;
        line.itemName = item.item.name;
        line.code = item.item.serialNo.value_or(QString());
        if (item.category)
            line.categoryName = item.category->name;
        line.price = item.item.sellingPrice;
        line.numberOfLabels = numberOfLabels;
        line.header = header.isEmpty() ? line.itemName : header;
        line.line1 = line1.isEmpty() ? line.itemName : line1;
        // The shortest form that reads back as the same number, so 99.5 gives "99.5". A whole
        // price such as 120 gives "120" and becomes "120.0" below; exponent forms are left alone.
        QString plain = QString::number(line.price, 'g', QLocale::FloatingPointShortest);
        if (!plain.contains(QLatin1Char('.')) && !plain.contains(QLatin1Char('e')))
            plain += QStringLiteral(".0");
        line.line2 = line2.isEmpty() ? QStringLiteral("Sale Price: ₹") + plain : line2;
        // Matching by item id keeps one line per item, and overwriting in place keeps its position
        // in the list.
        auto it = std::find_if(m_items.begin(), m_items.end(), [&](const BarcodeGeneratorItem& x) { return x.itemId == line.itemId; });
        if (it != m_items.end())
            *it = line;
        else
            m_items.push_back(line);
        emitState(BarcodeGeneratorConfigUpdated{currentConfig()});
    } catch (const std::exception& e) {
        emitState(BarcodeGeneratorFailure{QString::fromUtf8(e.what())});
    }
}

// Unlike updateItemBarcodeConfig, this emits the configuration even when no line has the id.
void BarcodeGeneratorCubit::removeBarcodeItem(const QString& itemId)
{
    if (isClosed())
        return;
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [&](const BarcodeGeneratorItem& x) { return x.itemId == itemId; }),
                  m_items.end());
    emitState(BarcodeGeneratorConfigUpdated{currentConfig()});
}

void BarcodeGeneratorCubit::updateItemBarcodeConfig(const QString& itemId, int numberOfLabels)
{
    if (isClosed())
        return;
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](const BarcodeGeneratorItem& x) { return x.itemId == itemId; });
    if (it == m_items.end())
        return;
    it->numberOfLabels = numberOfLabels;
    emitState(BarcodeGeneratorConfigUpdated{currentConfig()});
}

void BarcodeGeneratorCubit::updatePaperSize(const QString& paperSize)
{
    if (isClosed())
        return;
    m_paperSize = paperSize;
    emitState(BarcodeGeneratorConfigUpdated{currentConfig()});
}

void BarcodeGeneratorCubit::updatePrinterType(const QString& printerType)
{
    if (isClosed())
        return;
    m_printerType = printerType;
    emitState(BarcodeGeneratorConfigUpdated{currentConfig()});
}

// Emits the initial state rather than an updated configuration with empty fields, so listeners can
// tell a reset from an emptied list.
void BarcodeGeneratorCubit::resetConfiguration()
{
    if (isClosed())
        return;
    m_printerType.clear();
    m_paperSize.clear();
    m_items.clear();
    emitState(BarcodeGeneratorInitial{});
}
