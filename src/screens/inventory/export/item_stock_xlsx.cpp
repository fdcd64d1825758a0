/*
 * Lays out one item and its stock movements as rows of text, has them written to a single-sheet
 * workbook and lets the user save it. build() formats the cells, writeSimpleXlsx() decides which
 * of them become numbers, and saveBytesForUser() asks for the place and writes the bytes.
 * saveForUser() runs these steps in order and turns a std::exception from them into a toast and an
 * empty path.
 */
#include "screens/inventory/export/item_stock_xlsx.h"

#include "db/repositories/stock_transaction_repository.h"
#include "db/repositories/warehouses_items_repository.h"
#include "screens/inventory/export/xlsx_sheet.h"
#include "service_locator.h"
#include "utils/logger/logger.h"
#include "utils/utills.h"
#include "widgets/common/common_snackbar.h"

#include <QDateTime>
#include <QRegularExpression>

QByteArray ItemStockXlsx::build(const ItemWithRelational& item, const std::vector<StockTransactionWithRelational>& movements)
{
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("Item Name"), item.item.name});
    rows.push_back({QStringLiteral("Item Code"), item.item.serialNo.value_or(QString())});
    rows.push_back({QStringLiteral("Category"), item.category ? item.category->name : QString()});
    rows.push_back({QStringLiteral("Unit"), item.unit ? item.unit->name : QString()});
    rows.push_back({});
    rows.push_back({QStringLiteral("Type"), QStringLiteral("Warehouse"), QStringLiteral("Date"), QStringLiteral("Quantity"), QStringLiteral("Unit"),
                    QStringLiteral("Price/Unit"), QStringLiteral("Total Amount")});
    // Index of the heading row just pushed, counted from zero: four detail rows and a blank one
    // put it at 5. Taking it from the size keeps the bold on the headings when detail rows are
    // added above.
    const int head = int(rows.size()) - 1;
    for (const auto& m : movements) {
        const auto& t = m.stockTransaction;
        rows.push_back({t.displayType(), m.warehouse ? m.warehouse->name : QString(),
                        Utils::formatDate(t.transactionDate.value_or(t.createdAt), QStringLiteral("dd/MM/yyyy")), Utils::toFixed(t.quantity, 2),
                        m.unit ? m.unit->shortName : QString(), Utils::toFixed(t.pricePerUnit, 2), Utils::toFixed(t.stockValue, 2)});
    }
    return writeSimpleXlsx(QStringLiteral("Item Details"), rows, {head});
}

QCoro::Task<QString> ItemStockXlsx::saveForUser(ItemWithRelational item)
{
    try {
        const auto movements = getIt().get<StockTransactionRepository>()->getTransactionsByItemId(item.item.id, 500, 0);
        loggerDavuveZaz().info(QStringLiteral("[Item] XlsxRepository generateItemStockInfo transactionsStock count>>%1").arg(movements.size()));
        const QByteArray bytes = build(item, movements);
        QString name = item.item.name;
        // The item name becomes part of a file name, so spaces turn into underscores and
        // characters that Windows forbids there are dropped: "Pipe 1/2" gives "Pipe_12".
        name.replace(u' ', u'_');
        name.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
        const QString fileName = QStringLiteral("item_details_") + name + u'_' + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".xlsx");
        const QString extension = QStringLiteral("xlsx");
        auto saving = saveBytesForUser(bytes, fileName, extension);
        // A failed write is rethrown by this co_await, inside the try, and so reaches the toast
        // below. A cancelled dialog is no error and just gives an empty path.
        const QString path = co_await std::move(saving);
        co_return path;
    } catch (const std::exception& e) {
        CommonSnackbar::showError(QStringLiteral("Failed to generate item details XLSX: ") + QString::fromUtf8(e.what()));
        co_return QString();
    }
}
