/*
 * Builds the data of one item's stock workbook from the stores handed to the reader, in three
 * passes. First come the prices and the total stock, then a value worked out from one read of the
 * item's movements, then a second read, capped by the caller, that becomes the movement rows. Each
 * row looks up its party through the sale or purchase behind it, with two maps local to the call
 * remembering the answers. Errors of the stock and movement reads reach the caller, while those of
 * a party lookup are caught row by row.
 */
#include "services/reports/item_stock_workbook.h"

#include "repositories/party_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <QHash>

#include <utility>

namespace reports {

namespace {

using Party = std::pair<QString, QString>; // name, contact

// An empty id is answered without a query; a missing party gives two empty strings, the same as no
// party at all.
Party partyOf(const std::shared_ptr<PartyRepository>& parties, const QString& partyId)
{
    const std::optional<PartyModel> p = partyId.isEmpty() ? std::nullopt : parties->getById(partyId);
    if (!p)
        return {};
    return {p->name, p->mobileNo.value_or(QString())};
}

} // namespace

ItemStockWorkbookReader::ItemStockWorkbookReader(Stores stores)
    : m_stores(std::move(stores))
{
}

report_sheets::ItemStockWorkbook ItemStockWorkbookReader::read(const ItemWithRelational& item, int movementLimit) const
{
    report_sheets::ItemStockWorkbook w;
    w.itemName = item.item.name;
    w.salePrice = item.item.sellingPrice;
    w.purchasePrice = item.item.purchasePrice.value_or(0.0);
    const auto& stock = m_stores.movements;
    w.stockQuantity = m_stores.stock->getTotalAvailableStockForItem(item.item.id);
    const std::vector<StockTransactionWithRelational> valuation = stock->getTransactionsByItemId(item.item.id);
    // With no movements, or with stock at zero or below, the value keeps the workbook's default
    // and no lots are built.
    if (!valuation.empty() && w.stockQuantity > 0) {
        std::vector<StockValueLot> lots;
        lots.reserve(valuation.size());
        // Only the exact type "in" marks a lot as incoming; any other type is passed as false.
        for (const auto& m : valuation)
            lots.push_back({m.stockTransaction.quantity, m.stockTransaction.pricePerUnit, m.stockTransaction.type == QLatin1String("in")});
        w.stockValue = Utils::calculateStockValue(lots, w.stockQuantity);
    }
    const std::vector<StockTransactionWithRelational> movements = stock->getTransactionsByItemId(item.item.id, movementLimit, 0);
    loggerDavuveZaz().info(QStringLiteral("[Item] XlsxRepository generateItemStockInfo transactionsStock count>>") + QString::number(movements.size()));
    const auto& sales = m_stores.sales;
    const auto& purchases = m_stores.purchases;
    const auto& parties = m_stores.parties;
    // Many movements share a bill: each bill's party is read once.
    QHash<QString, Party> bySale, byPurchase;
    int failed = 0;
    w.movements.reserve(movements.size());
    for (const StockTransactionWithRelational& m : movements) {
        const StockTransactionModel& t = m.stockTransaction;
        report_sheets::ItemStockWorkbook::Movement row;
        row.type = t.displayType();
        row.date = t.transactionDate;
        row.quantity = t.quantity;
        row.pricePerUnit = t.pricePerUnit;
        // The catch sits inside the loop, so a throw costs only this row its party: the row is
        // still appended below with its type, date, quantity and price.
        try {
            // The sale id is tried first, so a movement carrying both ids takes the sale's
            // customer and its purchase is not read.
            if (t.saleId && !t.saleId->isEmpty()) {
                auto it = bySale.constFind(*t.saleId);
                if (it == bySale.constEnd()) {
                    const std::optional<SaleModel> sale = sales->getById(*t.saleId);
                    // A missing bill is stored as an empty party too, so it is not queried again.
                    // A throw stores nothing: three movements of a sale whose lookup keeps
                    // throwing make three attempts and add 3 to the failed count.
                    it = bySale.insert(*t.saleId, sale ? partyOf(parties, sale->customerId) : Party{});
                }
                std::tie(row.partyName, row.partyContact) = *it;
            } else if (t.purchaseId && !t.purchaseId->isEmpty()) {
                auto it = byPurchase.constFind(*t.purchaseId);
                if (it == byPurchase.constEnd()) {
                    const std::optional<PurchaseModel> purchase = purchases->getById(*t.purchaseId);
                    it = byPurchase.insert(*t.purchaseId, purchase ? partyOf(parties, purchase->vendorId) : Party{});
                }
                std::tie(row.partyName, row.partyContact) = *it;
            }
        } catch (const std::exception& e) {
            ++failed;
            loggerDavuveZaz().error(QStringLiteral("[Item] XlsxRepository party lookup failed for a movement: ") + QString::fromUtf8(e.what()));
        }
        w.movements.push_back(std::move(row));
    }
    if (failed > 0)
        loggerDavuveZaz().warning(QStringLiteral("[Item] XlsxRepository movements without their party: ") + QString::number(failed));
    return w;
}

} // namespace reports
