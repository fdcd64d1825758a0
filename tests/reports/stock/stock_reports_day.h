#pragma once

#include "stock_report_fixture.h"

#include "composition/document_registrations.h"
#include "repositories/item_repository.h"
#include "generated/app_localizations.h"
#include "services/money/holder_permissions.h"

#include <limits>

namespace stock_day {

template <typename T, typename State>
inline const T& as(const State& s)
{
    if (!std::holds_alternative<T>(s))
        throw std::runtime_error("unexpected state");
    return std::get<T>(s);
}

inline QDateTime endOfToday()
{
    return QDateTime(QDate::currentDate(), QTime(23, 59, 59, 999));
}
inline QDateTime startOfMonth()
{
    const QDate d = QDate::currentDate();
    return QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0));
}

} // namespace stock_day

// The stock fixture with a realistic day of a shop to report on.
class StockReportsTest : public StockReportTest {
protected:
    // A realistic day of a shop written through the document logic: purchases, sales, a sale
    // return, a purchase return, an order and a quotation (no stock), pieces of a box, a stock
    // adjustment, a transfer between godowns and a bill that was deleted.
    // By hand, in boxes: item-a 20 - 5 + 1 - 2 = 14 (the transfer moves 4 to wh-2; the deleted bill
    // of 7 counts nowhere); item-b 48 pcs (4) - 12 pcs (1) + 2 = 5.
    void writeTheDay()
    {
        PurchaseCubit purchases(documentHolderStoresOf(getIt()));
        SaleCubit sales(documentHolderStoresOf(getIt()));
        auto purchase = [&](qint64 type, std::vector<PurchaseItemModel> lines, double total, const char* no) {
            waitForTask(purchases.createPurchaseOrder({}, {}, std::move(lines), Json::array(), {}, purchaseHeader(type, total, QString::fromLatin1(no))));
            EXPECT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases.state())) << no << failureOfPurchase(purchases).toStdString();
            return purchases.lastSavedId().value_or(QString());
        };
        auto sale = [&](qint64 type, std::vector<SaleItemModel> lines, double total, const char* no) {
            waitForTask(sales.createSaleOrder(std::move(lines), Json::array(), {}, saleHeader(type, total, QString::fromLatin1(no))));
            EXPECT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << no << failureOf(sales).toStdString();
            return sales.lastSavedId().value_or(QString());
        };
        purchase(2, {purchaseLine(QStringLiteral("item-a"), 20, 50), purchaseLine(QStringLiteral("item-b"), 48, 5, QStringLiteral("u-pcs"))}, 1240, "PB-1");
        sale(2, {saleLine(QStringLiteral("item-a"), 5, 100), saleLine(QStringLiteral("item-b"), 12, 8, QStringLiteral("u-pcs"))}, 596, "INV-1");
        sale(3, {saleLine(QStringLiteral("item-a"), 1, 100)}, 100, "SR-1");
        purchase(3, {purchaseLine(QStringLiteral("item-a"), 2, 50)}, 100, "PR-1");
        sale(1, {saleLine(QStringLiteral("item-a"), 3, 100)}, 300, "SO-1");
        sale(4, {saleLine(QStringLiteral("item-b"), 1, 100)}, 100, "QT-1");
        purchase(1, {purchaseLine(QStringLiteral("item-b"), 9, 5)}, 45, "PO-1");
        adjust(QStringLiteral("item-b"), QStringLiteral("in"), 2);
        transfer(QStringLiteral("item-a"), 4);
        const QString removed = sale(2, {saleLine(QStringLiteral("item-a"), 7, 100)}, 700, "INV-2");
        EXPECT_TRUE(waitForTask(sales.deleteSaleOrder(removed)).has_value());
    }

    void setMinStock(const QString& item, double min)
    {
        database->customStatement(QStringLiteral("UPDATE items SET min_stock = ? WHERE id = ?"), {db::SqlValue(min), db::toSql(item)});
    }
};
