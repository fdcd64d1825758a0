/*
 * Checks the figures of the stock reports against numbers worked out by hand and, for some,
 * against separate SQL over the same tables. Documents or plain movements are written first, then
 * a report is loaded through its holder or read from its repository, and the rows are compared in
 * boxes, with 12 pieces to a box. The tests cover agreement between the reports, periods that cut
 * months, paging and export, low stock, fixed past days and the thread the sums run on. The rows
 * are mostly held by reference into a holder's state, so they are read before that holder loads
 * again.
 */
#include "stock_reports_day.h"

#include "support/report_items.h"
#include "composition/document_registrations.h"

#include <functional>
#include <thread>

using stock_day::as;
using stock_day::endOfToday;
using stock_day::startOfMonth;

// Loads five reports over the same written day and compares them item by item with the hand count,
// with the stock of the movements and of the warehouses, and with the item detail. A rule that
// differs in one report, such as counting an order or a deleted bill, shows up as a difference
// here.
TEST_F(StockReportsTest, EveryStockReportShowsTheStockTheMovementsAddUpTo)
{
    writeTheDay();
    setMinStock(QStringLiteral("item-a"), 20);
    setMinStock(QStringLiteral("item-b"), 0);
    const std::map<QString, double> byHand{{QStringLiteral("item-a"), 14}, {QStringLiteral("item-b"), 5}};

    StockSummaryReportCubit summary(repo<StockSummaryReportRepository>(), repo<AppDatabase>());
    waitForTask(summary.fetchStockSummaryReport(std::nullopt, std::nullopt, std::nullopt));
    StockDetailReportCubit detail(repo<StockTransactionRepository>(), repo<AppDatabase>());
    waitForTask(detail.fetchStockDetailReport(startOfMonth(), endOfToday()));
    LowStockReportCubit low(repo<LowStockReportRepository>(), repo<AppDatabase>());
    waitForTask(low.fetchReport(startOfMonth(), endOfToday()));
    ProductPLReportCubit pl(repo<ProductPLReportRepository>(), getIt().get<AppDatabase>());
    waitForTask(pl.fetchReports(std::nullopt, startOfMonth(), endOfToday()));
    TodaysStockReportCubit today(repo<TodaysStockReportRepository>(), repo<AppDatabase>());
    waitForTask(today.fetchTodaysStockReport());

    // These refer into the states of the holders above, so the holders must stay alive and must
    // not load again while the rows are in use.
    const auto& s = as<StockSummaryReportLoaded>(summary.state());
    const auto& d = as<StockDetailReportLoaded>(detail.state());
    const auto& l = as<LowStockReportLoaded>(low.state());
    const auto& p = as<ProductPLReportLoaded>(pl.state());
    const auto& t = as<TodaysStockReportLoaded>(today.state());
    // Stops the test before the loop and the later checks index rows that are not there.
    ASSERT_EQ(s.rows.size(), 2u);
    ASSERT_EQ(d.rows.size(), 2u);
    ASSERT_EQ(p.rows.size(), 2u);
    ASSERT_EQ(t.rows.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        // The item is taken from the summary, and the other reports are read at the same index, so
        // they must list the products in the same order.
        const QString item = s.rows[i].itemId;
        SCOPED_TRACE(item.toStdString());
        // at() throws for an id the hand count does not hold, so an unexpected product cannot slip
        // through with a zero.
        const double expected = byHand.at(item);
        EXPECT_NEAR(movementStock(item), expected, 1e-9);
        EXPECT_NEAR(warehouseStock(item), expected, 1e-9) << "per-warehouse stock";
        EXPECT_NEAR(s.rows[i].currentStock, expected, 1e-9) << "stock summary";
        EXPECT_NEAR(d.rows[i].closingQuantity, expected, 1e-9) << "stock detail";
        EXPECT_NEAR(p.rows[i].currentStock, expected, 1e-9) << "profit and loss";
        EXPECT_NEAR(t.rows[i].closingBalance(), expected, 1e-9) << "today's stock";

        // With false as the last field the list covers the whole period: it starts on the first of
        // the month although the day's documents are of today. On the first of a month its first
        // and last row are the same.
        ItemDetailReportRowsCubit days(repo<StockTransactionRepository>(), getIt().get<AppDatabase>());
        waitForTask(days.load({item, {startOfMonth(), endOfToday()}, false}));
        const auto& rows = as<ItemDetailReportRowsLoaded>(days.state()).rows;
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front().date, startOfMonth().date());
        EXPECT_EQ(rows.back().date, QDate::currentDate());
        EXPECT_NEAR(rows.back().closingQuantity, expected, 1e-9) << "item detail";
    }
    // Low stock: item-a (14 against 20) is short by 6; item-b (5 against 0) is not listed.
    ASSERT_EQ(l.rows.size(), 1u);
    EXPECT_EQ(l.rows[0].itemId, QStringLiteral("item-a"));
    EXPECT_NEAR(l.rows[0].currentStock, 14, 1e-9);
    EXPECT_NEAR(l.rows[0].shortage, 6, 1e-9);
    EXPECT_NEAR(l.rows[0].lastPurchaseRate, 50, 1e-9) << "the purchase return's line is the latest purchase line";

    // Profit and loss by hand: item-a sold 5 and returned 1 at 100, bought 20 and returned 2 at 50;
    // item-b sold 12 pieces (1 box) for 96, bought 48 pieces for 240; the order, the quotation and
    // the deleted bill count nowhere.
    EXPECT_EQ(p.rows[0].itemName, QStringLiteral("item-a"));
    // Returns are taken off both sides: 5 - 1 = 4 boxes sold, 500 - 100 = 400 in sales and 1000 -
    // 100 = 900 in purchases.
    EXPECT_NEAR(p.rows[0].saleQuantity, 4, 1e-9);
    EXPECT_NEAR(p.rows[0].saleAmount, 400, 1e-9);
    EXPECT_NEAR(p.rows[0].purchaseCost, 900, 1e-9);
    // The profit sets sales against everything bought in the period, not against the cost of the
    // boxes sold: 400 - 900 = -500 while 14 boxes are still in stock.
    EXPECT_NEAR(p.rows[0].netProfit, -500, 1e-9);
    // Only the quantity is turned into boxes, 12 / 12 = 1. The amounts stay as entered: 12 pieces
    // at 8 are 96, and 48 pieces at 5 are 240.
    EXPECT_NEAR(p.rows[1].saleQuantity, 1, 1e-9);
    EXPECT_NEAR(p.rows[1].saleAmount, 96, 1e-9);
    EXPECT_NEAR(p.rows[1].purchaseCost, 240, 1e-9);
    // Independent SQL: the live bill and return lines of the company.
    EXPECT_NEAR(p.rows[0].saleAmount + p.rows[1].saleAmount,
                scalar(QStringLiteral("SELECT TOTAL(CASE s.type WHEN 2 THEN l.total_amount ELSE -l.total_amount END) FROM sale_items l "
                                      "JOIN sales s ON s.id = l.sale_id WHERE s.type IN (2, 3) AND s.deleted_at IS NULL AND l.deleted_at IS NULL")),
                1e-9);

    // Today's stock: item-a came in by the purchase (20), the return (1) and the transfer (4),
    // went out by the bill (5), the purchase return (2) and the transfer (4).
    EXPECT_EQ(t.rows[0].itemName, QStringLiteral("item-a"));
    EXPECT_NEAR(t.rows[0].openingBalance, 0, 1e-9);
    // Despite their names these two figures hold everything that came in and went out, both ends
    // of the transfer included, so the transfer cancels out in the balance: 0 + 25 - 11 = 14.
    EXPECT_NEAR(t.rows[0].purchaseQuantity, 25, 1e-9);
    EXPECT_NEAR(t.rows[0].saleQuantity, 11, 1e-9);
    // The 14 boxes of item-a and the 5 of item-b.
    EXPECT_NEAR(t.totalClosingBalance(), 19, 1e-9);

    // Item detail of item-a today: sold 5 less 1 returned, bought 20 less 2 returned, the transfer
    // nets to nothing.
    ItemDetailReportRowsCubit days(repo<StockTransactionRepository>(), getIt().get<AppDatabase>());
    // The period touches yesterday and today. With true as the last field the day without
    // movements is left out, so one row remains.
    waitForTask(days.load({QStringLiteral("item-a"), {endOfToday().addDays(-1), endOfToday()}, true}));
    const auto& rows = as<ItemDetailReportRowsLoaded>(days.state()).rows;
    ASSERT_EQ(rows.size(), 1u);
    // Unlike today's stock, a return is taken off its own side here: 5 - 1 = 4 and 20 - 2 = 18.
    // The stock is the same, 18 - 4 = 14.
    EXPECT_NEAR(rows[0].saleQuantity, 4, 1e-9);
    EXPECT_NEAR(rows[0].purchaseQuantity, 18, 1e-9);
    EXPECT_NEAR(rows[0].adjustmentQuantity, 0, 1e-9);
}

// Movements on either side of month ends, read for periods that cut months and periods that
// take whole months: the part-months come from the movements, the rest from the totals.
TEST_F(StockReportsTest, PeriodsThatCutMonthsCountEachMovementOnce)
{
    // Last year, so the dates are past and keep their place in the months whenever the test runs.
    const int year = QDate::currentDate().year() - 1;
    // Noon unless a time is given; the movements at the very edge of a month name theirs.
    auto at = [&](int month, int day, int h = 12, int m = 0, int s = 0) { return QDateTime(QDate(year, month, day), QTime(h, m, s)); };
    struct Movement {
        QDateTime when;
        const char* type;
        double quantity;
    };
    // Three movements sit right on an edge: the first second of February, the last second of
    // February 28 and the first second of March. An edge counted twice or not at all changes a
    // sum. Over all time 10 + 5 + 2 + 7 = 24 come in and 3 + 1 + 4 = 8 go out.
    const std::vector<Movement> movements = {
        {at(1, 10), "in", 10}, {at(2, 1, 0, 0, 0), "in", 5}, {at(2, 15), "out", 3}, {at(2, 28, 23, 59, 59), "out", 1},
        {at(3, 1, 0, 0, 0), "in", 2}, {at(3, 20), "out", 4}, {at(5, 5), "in", 7},
    };
    int n = 0;
    for (const auto& m : movements) {
        // The counter gives both the id and the price, so each movement has a price of its own and
        // the value shows which one was used.
        ++n;
        repo<StockTransactionRepository>()->upsertStockTransaction(movement(QStringLiteral("mv-%1").arg(n), QStringLiteral("item-a"),
                                                                            QString::fromLatin1(m.type), m.quantity, n,
                                                                            QStringLiteral("stock_adjustment"), m.when));
    }
    struct Case {
        const char* what;
        // An absent moment leaves that side of the period open.
        std::optional<QDateTime> from, to;
        double beginning, in, out;
    };
    // The beginning is everything before the start. For February 15 to March 1 that is 10 + 5 =
    // 15, then 2 come in and 3 + 1 = 4 go out. An end at 23:59:58 leaves out the movement one
    // second later, so 3 go out and not 4.
    const std::vector<Case> cases = {
        {"all time", std::nullopt, std::nullopt, 0, 24, 8},
        {"February, whole", at(2, 1, 0, 0, 0), QDateTime(QDate(year, 2, 28), QTime(23, 59, 59, 999)), 10, 5, 4},
        {"February 15 alone", at(2, 15, 0, 0, 0), QDateTime(QDate(year, 2, 15), QTime(23, 59, 59, 999)), 15, 0, 3},
        {"February 15 to March 1", at(2, 15, 0, 0, 0), QDateTime(QDate(year, 3, 1), QTime(23, 59, 59, 999)), 15, 2, 4},
        {"from January 11 on", at(1, 11, 0, 0, 0), std::nullopt, 10, 14, 8},
        {"up to February 28 23:59:58", std::nullopt, at(2, 28, 23, 59, 58), 0, 15, 3},
        {"January to March, whole months", at(1, 1, 0, 0, 0), QDateTime(QDate(year, 3, 31), QTime(23, 59, 59, 999)), 0, 17, 8},
        {"June on", at(6, 1, 0, 0, 0), std::nullopt, 16, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Read straight from the repository, so the sums are tested without a holder's checks or
        // defaults.
        const auto all = repo<StockTransactionRepository>()->getItemStockSummaries(c.from, c.to);
        // Only item-a has movements. It is listed even for "June on", where nothing moves, with
        // the 24 - 8 = 16 it brings along.
        ASSERT_EQ(all.size(), 1u);
        EXPECT_NEAR(all[0].beginningQuantity, c.beginning, 1e-9);
        EXPECT_NEAR(all[0].quantityIn, c.in, 1e-9);
        EXPECT_NEAR(all[0].quantityOut, c.out, 1e-9);
        // The last priced movement decides the value, even after the period: the 7 in May (price 7).
        if (all[0].closingQuantity > 0)
            EXPECT_NEAR(all[0].stockValue, all[0].closingQuantity * 7, 1e-9);
    }
}

// The profit and loss of periods that cut months (whole months from the line totals, the ends from
// the lines) counts each line of a bill or return once, as the lines themselves add up.
TEST_F(StockReportsTest, ProfitAndLossOfPeriodsThatCutMonthsCountsEachLineOnce)
{
    // The same plan as for the movements: a past year and documents on the edges of months, now
    // written through the document logic.
    const int year = QDate::currentDate().year() - 1;
    auto at = [&](int month, int day, int h = 12, int m = 0, int s = 0) { return QDateTime(QDate(year, month, day), QTime(h, m, s)); };
    SaleCubit sales(documentHolderStoresOf(getIt()));
    PurchaseCubit purchases(documentHolderStoresOf(getIt()));
    // What the lines of a sale or a purchase add up to.
    auto totalOf = [](const auto& lines) {
        double total = 0;
        for (const auto& l : lines)
            total += l.totalAmount;
        return total;
    };
    auto sale = [&](qint64 type, const QDateTime& when, std::vector<SaleItemModel> lines, const char* no) {
        // The total is taken from the lines before they are moved into the call below; after the
        // move they could not be summed.
        SaleModel header = saleHeader(type, totalOf(lines), QString::fromLatin1(no));
        // The given date replaces the one in the header, because the periods select documents by
        // their order date.
        header.orderDate = when;
        waitForTask(sales.createSaleOrder(std::move(lines), Json::array(), {}, header));
        // A failed assertion leaves only this lambda. The test is marked as failed, but the
        // documents after it are still written.
        ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state())) << no << failureOf(sales).toStdString();
    };
    auto purchase = [&](qint64 type, const QDateTime& when, std::vector<PurchaseItemModel> lines, const char* no) {
        PurchaseModel header = purchaseHeader(type, totalOf(lines), QString::fromLatin1(no));
        header.orderDate = when;
        waitForTask(purchases.createPurchaseOrder({}, {}, std::move(lines), Json::array(), {}, header));
        ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(purchases.state())) << no << failureOfPurchase(purchases).toStdString();
    };
    // Buys more than is sold below: 40 boxes of item-a, and 120 pieces or 10 boxes of item-b. The
    // cost is 2000 and 480.
    purchase(2, at(1, 5), {purchaseLine(QStringLiteral("item-a"), 40, 50), purchaseLine(QStringLiteral("item-b"), 120, 4, QStringLiteral("u-pcs"))}, "PB-1");
    sale(2, at(1, 10), {saleLine(QStringLiteral("item-a"), 2, 100)}, "INV-1");
    // Dated on the first second of February, it belongs to February and not to January. The 6
    // pieces of item-b are half a box and bring 60.
    sale(2, at(2, 1, 0, 0, 0), {saleLine(QStringLiteral("item-a"), 3, 100), saleLine(QStringLiteral("item-b"), 6, 10, QStringLiteral("u-pcs"))}, "INV-2");
    sale(2, at(2, 15), {saleLine(QStringLiteral("item-a"), 1, 110)}, "INV-3");
    // Dated on the last second of February 28, so the period ending at 23:59:58 has to leave it
    // out.
    sale(2, at(2, 28, 23, 59, 59), {saleLine(QStringLiteral("item-b"), 2, 100)}, "INV-4");
    // A return on the first second of March: outside "February, whole" but inside "February 15 to
    // March 1", where it takes back the one box sold.
    sale(3, at(3, 1, 0, 0, 0), {saleLine(QStringLiteral("item-a"), 1, 100)}, "SR-1");
    purchase(3, at(3, 20), {purchaseLine(QStringLiteral("item-a"), 4, 50)}, "PR-1");
    sale(1, at(3, 25), {saleLine(QStringLiteral("item-a"), 9, 100)}, "SO-1"); // an order: never counts
    sale(2, at(5, 5), {saleLine(QStringLiteral("item-a"), 4, 90)}, "INV-5");

    struct Case {
        const char* what;
        std::optional<QDateTime> from, to;
        double aQuantity, aSales, aCost; // item-a in boxes, by hand
    };
    // The sums are spelled out document by document. "February 15 to March 1" has 1 - 1 = 0 boxes
    // but 110 - 100 = 10 in sales, as the return is at another price. "From January 11 on" misses
    // the purchase of January 5 and keeps only its return, so the cost is -200.
    const std::vector<Case> cases = {
        {"all time", std::nullopt, std::nullopt, 2 + 3 + 1 - 1 + 4, 200 + 300 + 110 - 100 + 360, 2000 - 200},
        {"February, whole", at(2, 1, 0, 0, 0), QDateTime(QDate(year, 2, 28), QTime(23, 59, 59, 999)), 3 + 1, 300 + 110, 0},
        {"February 15 alone", at(2, 15, 0, 0, 0), QDateTime(QDate(year, 2, 15), QTime(23, 59, 59, 999)), 1, 110, 0},
        {"February 15 to March 1", at(2, 15, 0, 0, 0), QDateTime(QDate(year, 3, 1), QTime(23, 59, 59, 999)), 1 - 1, 110 - 100, 0},
        {"from January 11 on", at(1, 11, 0, 0, 0), std::nullopt, 3 + 1 - 1 + 4, 300 + 110 - 100 + 360, -200},
        {"up to February 28 23:59:58", std::nullopt, at(2, 28, 23, 59, 58), 2 + 3 + 1, 200 + 300 + 110, 2000},
        {"January to March, whole months", at(1, 1, 0, 0, 0), QDateTime(QDate(year, 3, 31), QTime(23, 59, 59, 999)), 2 + 3 + 1 - 1,
         200 + 300 + 110 - 100, 2000 - 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = repo<ProductPLReportRepository>()->getProductPLReport(std::nullopt, kCompany, c.from, c.to);
        // Independent sums of the lines of the period, per product, in base units (12 pieces a box).
        const qint64 first = c.from ? c.from->toSecsSinceEpoch() : std::numeric_limits<qint32>::min();
        // The query compares whole seconds and includes both ends, so an end at 23:59:59.999
        // becomes 23:59:59. An open side takes the widest 32-bit second instead.
        const qint64 last = c.to ? c.to->toMSecsSinceEpoch() / 1000 : std::numeric_limits<qint32>::max();
        // Adds up one figure of the lines, bills counted up and returns down. Table and column
        // names cannot be bound in SQL, so they are put into the text from the fixed names below;
        // the item and the two seconds are bound as values.
        auto lines = [&](const char* documents, const char* table, const char* key, const QString& item, const char* figure) {
            return scalar(QStringLiteral("SELECT TOTAL(CASE d.type WHEN 2 THEN 1 ELSE -1 END * %1) FROM %2 d JOIN %3 l ON l.%4 = d.id "
                                         "WHERE d.type IN (2, 3) AND d.deleted_at IS NULL AND l.deleted_at IS NULL AND l.product_id = ? "
                                         "AND d.order_date BETWEEN ? AND ?")
                              .arg(QString::fromLatin1(figure), QString::fromLatin1(documents), QString::fromLatin1(table), QString::fromLatin1(key)),
                          {db::toSql(item), db::SqlValue(first), db::SqlValue(last)});
        };
        for (const QString& item : {QStringLiteral("item-a"), QStringLiteral("item-b")}) {
            SCOPED_TRACE(item.toStdString());
            // Found by id and not by position, since a product may be absent from a period.
            const auto found = std::find_if(rows.begin(), rows.end(), [&](const ProductPLReportRow& r) { return r.itemId == item; });
            const double sold = lines("sales", "sale_items", "sale_id", item, "l.total_amount");
            const double bought = lines("purchases", "purchase_items", "purchase_id", item, "l.total_amount");
            // Brings pieces to boxes by itself, without the report's conversion: 6 pieces give
            // 0.5. The divisor is written 12.0 so that no fraction is cut off.
            const double quantity = lines("sales", "sale_items", "sale_id", item, "(CASE l.unit_id WHEN 'u-pcs' THEN l.quantity / 12.0 ELSE l.quantity END)");
            // A product may be left out only if its lines add up to nothing, as item-b on February
            // 15. TOTAL gives 0.0 and not NULL when no line matches, so the sums can be compared
            // directly.
            if (found == rows.end()) {
                EXPECT_EQ(sold, 0.0);
                EXPECT_EQ(bought, 0.0);
                continue;
            }
            EXPECT_NEAR(found->saleAmount, sold, 1e-6);
            EXPECT_NEAR(found->purchaseCost, bought, 1e-6);
            EXPECT_NEAR(found->saleQuantity, quantity, 1e-9);
            EXPECT_NEAR(found->netProfit, sold - bought, 1e-6);
            // The hand figures are for item-a; item-b is held against the separate sums alone.
            if (item == QLatin1String("item-a")) {
                EXPECT_NEAR(found->saleQuantity, c.aQuantity, 1e-9);
                EXPECT_NEAR(found->saleAmount, c.aSales, 1e-6);
                EXPECT_NEAR(found->purchaseCost, c.aCost, 1e-6);
            }
        }
    }
}

// The stock summary pages through every row; the count and totals are those of all rows, and an
// export gets every row with the period the report was loaded with.
TEST_F(StockReportsTest, TheStockSummaryPagesThroughEveryRowAndExportsThemAll)
{
    // 120 products need three pages of 50. The ids are padded, p-000 to p-119, so they sort as
    // text in the order they are made. Stocks run from 1 to 120, all at a price of 2.
    for (int i = 0; i < 120; ++i) {
        ItemModel item = report_items::product(kCompany, QStringLiteral("p-%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Product %1").arg(i),
                                               QStringLiteral("u-box"), QDateTime::currentDateTimeUtc());
        // The code the search below looks for; it does not occur in the product's name.
        item.serialNo = QStringLiteral("SKU-%1").arg(i);
        repo<ItemRepository>()->insertItem(item);
        repo<StockTransactionRepository>()->upsertStockTransaction(
            movement(QStringLiteral("open-%1").arg(i), item.id, QStringLiteral("in"), i + 1, 2, QStringLiteral("opening_stock"), QDateTime::currentDateTime()));
    }
    StockSummaryReportCubit cubit(repo<StockSummaryReportRepository>(), repo<AppDatabase>());
    waitForTask(cubit.fetchStockSummaryReport(startOfMonth(), std::nullopt, endOfToday()));
    EXPECT_EQ(as<StockSummaryReportLoaded>(cubit.state()).rows.size(), 50u);
    // The count and both totals already cover all 120 products while only the first 50 rows are
    // loaded.
    EXPECT_EQ(as<StockSummaryReportLoaded>(cubit.state()).totalCount, 120);
    // The sum of 1 to 120 is 120 * 121 / 2 = 7260; at a price of 2 the value is 14520.
    EXPECT_NEAR(as<StockSummaryReportLoaded>(cubit.state()).totalCurrentStock, 120 * 121 / 2, 1e-9);
    EXPECT_NEAR(as<StockSummaryReportLoaded>(cubit.state()).totalStockValue, 120 * 121, 1e-9);
    // Each call adds the next page to the rows already shown, so 50 become 100.
    waitForTask(cubit.loadMore());
    EXPECT_EQ(as<StockSummaryReportLoaded>(cubit.state()).rows.size(), 100u);
    // The second call brings the last 20 rows. The third finds nothing more and must neither
    // repeat rows nor lose any.
    waitForTask(cubit.loadMore());
    waitForTask(cubit.loadMore());
    // Taken after the last page, since a reference from before would point into a state that has
    // been replaced.
    const auto& loaded = as<StockSummaryReportLoaded>(cubit.state());
    ASSERT_EQ(loaded.rows.size(), 120u);
    EXPECT_EQ(loaded.rows.back().itemId, QStringLiteral("p-119"));

    // A search narrows by code as well as by name, in any case, literally.
    StockSummaryReportCubit search(repo<StockSummaryReportRepository>(), repo<AppDatabase>());
    waitForTask(search.fetchStockSummaryReport(std::nullopt, QStringLiteral("sku-11"), std::nullopt));
    EXPECT_EQ(as<StockSummaryReportLoaded>(search.state()).totalCount, 11) << "SKU-11 and SKU-110 to SKU-119";
    // The percent sign is a wildcard in a LIKE pattern. Passed on as it is, it would match every
    // product; taken literally it matches none.
    waitForTask(search.fetchStockSummaryReport(std::nullopt, QStringLiteral("%"), std::nullopt));
    EXPECT_EQ(as<StockSummaryReportLoaded>(search.state()).totalCount, 0);

    // Exports the paged holder, not the one that searched, and no flags means a PDF.
    waitForTask(cubit.generateExport({}));
    ASSERT_EQ(writer->written.size(), 1u) << host.errors.join(QLatin1Char('|')).toStdString();
    const reports::ReportDocument& doc = writer->written.front();
    ASSERT_EQ(doc.tables.size(), 1u);
    EXPECT_EQ(doc.tables[0].rows.size(), 120u);
    EXPECT_EQ(doc.from, std::optional<QDateTime>(startOfMonth()));
    EXPECT_EQ(doc.to, std::optional<QDateTime>(endOfToday()));
    EXPECT_EQ(host.successes, QStringList{QStringLiteral("PDF generated successfully")});
}

// Every listed product gets the rate and date of its own latest purchase line; a product that is
// not listed is not looked up.
TEST_F(StockReportsTest, LowStockGivesEachListedProductItsOwnLastPurchase)
{
    writeTheDay();
    // Both minimums lie above the stock, 20 over 14 and 10 over 5, so both products are listed.
    setMinStock(QStringLiteral("item-a"), 20);
    setMinStock(QStringLiteral("item-b"), 10);
    LowStockReportCubit low(repo<LowStockReportRepository>(), repo<AppDatabase>());
    waitForTask(low.fetchReport(std::nullopt, std::nullopt));
    const auto& rows = as<LowStockReportLoaded>(low.state()).rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].itemId, QStringLiteral("item-a"));
    EXPECT_NEAR(rows[0].lastPurchaseRate, 50, 1e-9);
    EXPECT_EQ(rows[1].itemId, QStringLiteral("item-b"));
    // Both purchase lines of item-b are at 5, so a rate of 50 here would be that of item-a.
    EXPECT_NEAR(rows[1].lastPurchaseRate, 5, 1e-9);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.itemId.toStdString());
        // The latest date straight from the tables, over live purchases of any type, so orders and
        // returns count as well as bills.
        const auto latest = database->customSelect(
            QStringLiteral("SELECT MAX(p.order_date) AS d FROM purchase_items l JOIN purchases p ON p.id = l.purchase_id "
                           "WHERE l.product_id = ? AND l.deleted_at IS NULL AND p.deleted_at IS NULL"),
            {db::toSql(row.itemId)});
        // Stops before an empty date is read.
        ASSERT_TRUE(row.lastPurchaseDate.has_value());
        EXPECT_EQ(*row.lastPurchaseDate, latest.front().readDateTime(QStringLiteral("d")));
    }

    // With a minimum of 0 item-a drops out, and item-b moves from the second place to the first.
    setMinStock(QStringLiteral("item-a"), 0);
    waitForTask(low.fetchReport(std::nullopt, std::nullopt));
    const auto& one = as<LowStockReportLoaded>(low.state()).rows;
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].itemId, QStringLiteral("item-b"));
    // The number starts again at 1, and the rate must still be item-b's own: one matched by its
    // old place in the list would be wrong here.
    EXPECT_EQ(one[0].srNo, 1);
    EXPECT_NEAR(one[0].lastPurchaseRate, 5, 1e-9);
}

// Today's stock and low stock on movements of fixed days: an opening-stock entry of the day is
// stock the day starts with; low stock is the stock at the end of the period's last day.
TEST_F(StockReportsTest, TodaysStockAndLowStockOnFixedDays)
{
    // Forty days back is always in an earlier month, and the day after it is past as well.
    const QDate day = QDate::currentDate().addDays(-40);
    int n = 0;
    // Writes one movement with the next id. The price is 1 throughout, as only quantities are
    // checked here.
    auto move = [&](const QString& item, const QDateTime& when, const char* type, double quantity, const char* kind,
                    const QString& unit = QStringLiteral("u-box")) {
        ++n;
        repo<StockTransactionRepository>()->upsertStockTransaction(
            movement(QStringLiteral("mv-%1").arg(n), item, QString::fromLatin1(type), quantity, 1, QString::fromLatin1(kind), when, unit));
    };
    const QString a = QStringLiteral("item-a");
    const QString b = QStringLiteral("item-b");
    // The day before, so these 10 boxes are what item-a starts the day with.
    move(a, QDateTime(day.addDays(-1), QTime(10, 0)), "in", 10, "purchase");
    move(a, QDateTime(day, QTime(9, 0)), "out", 4, "sale");
    move(a, QDateTime(day, QTime(23, 59, 59)), "in", 24, "sale_return", QStringLiteral("u-pcs")); // 2 boxes
    move(a, QDateTime(day.addDays(1), QTime(0, 0)), "out", 100, "sale");                           // the next day
    move(a, QDateTime(day, QTime(11, 0)), "out", 3, "sale_order");                                 // an order: nothing
    // Lies within the day at 8:00, yet it counts as opening balance and not as stock that came in.
    move(b, QDateTime(day, QTime(8, 0)), "in", 20, "opening_stock");
    move(b, QDateTime(day, QTime(12, 0)), "out", 5, "sale");

    TodaysStockReportCubit today(repo<TodaysStockReportRepository>(), repo<AppDatabase>());
    // Only the date of the given moment counts. At 15:00 the return of 23:59:59 is still part of
    // the day, while the sale at the next midnight is not.
    waitForTask(today.fetchTodaysStockReport(QDateTime(day, QTime(15, 0))));
    const auto& t = as<TodaysStockReportLoaded>(today.state());
    ASSERT_EQ(t.rows.size(), 2u);
    struct Expected {
        const char* item;
        double opening, in, out, closing;
    };
    // Closing is opening plus in less out: 10 + 2 - 4 = 8 and 20 + 0 - 5 = 15.
    const Expected expected[] = {{"item-a", 10, 2, 4, 8}, {"item-b", 20, 0, 5, 15}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].item);
        EXPECT_EQ(t.rows[i].itemId, QString::fromLatin1(expected[i].item));
        EXPECT_EQ(t.rows[i].srNo, int(i) + 1);
        EXPECT_NEAR(t.rows[i].openingBalance, expected[i].opening, 1e-9);
        EXPECT_NEAR(t.rows[i].purchaseQuantity, expected[i].in, 1e-9);
        EXPECT_NEAR(t.rows[i].saleQuantity, expected[i].out, 1e-9);
        EXPECT_NEAR(t.rows[i].closingBalance(), expected[i].closing, 1e-9);
    }
    EXPECT_NEAR(t.totalOpeningBalance(), 30, 1e-9);
    EXPECT_NEAR(t.totalClosingBalance(), 23, 1e-9);

    // A minimum equal to the day's closing stock tries the limit itself: a product at its minimum
    // is listed.
    database->customStatement(QStringLiteral("UPDATE items SET min_stock = 8 WHERE id = 'item-a'"));
    // Without a minimum the limit is 0, so item-b is listed only while it has no stock.
    database->customStatement(QStringLiteral("UPDATE items SET min_stock = NULL WHERE id = 'item-b'"));
    struct LowCase {
        const char* what;
        QDate last;
        std::vector<std::pair<const char*, double>> listed; // item, stock
    };
    // The same two products at the end of three days. Before the day item-a has 10 and stays out,
    // while item-b has 0 and is listed. A day later item-a has 8 - 100 = -92, so a negative stock
    // is listed too.
    const std::vector<LowCase> cases = {
        {"the day: a at its minimum (8), b above none (15)", day, {{"item-a", 8}}},
        {"the day before: a 10 above 8, b without movements", day.addDays(-1), {{"item-b", 0}}},
        {"the next day: a at -92", day.addDays(1), {{"item-a", -92}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LowStockReportCubit low(repo<LowStockReportRepository>(), repo<AppDatabase>());
        // The start of the period does not matter: the stock is the stock at its end.
        waitForTask(low.fetchReport(QDateTime(c.last, QTime(0, 0)), QDateTime(c.last, QTime(0, 0))));
        // The period given ends at midnight of its last day but is read to the end of that day.
        // Otherwise item-a would still have 10 on the day itself and not 8.
        const auto& rows = as<LowStockReportLoaded>(low.state()).rows;
        ASSERT_EQ(rows.size(), c.listed.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].itemId, QString::fromLatin1(c.listed[i].first));
            EXPECT_NEAR(rows[i].currentStock, c.listed[i].second, 1e-9);
            // The shortage is 0 for a product right at its minimum, and 8 + 92 = 100 for item-a on
            // the next day.
            EXPECT_NEAR(rows[i].shortage, rows[i].minStockLevel - c.listed[i].second, 1e-9);
            EXPECT_EQ(rows[i].srNo, int(i) + 1);
        }
    }
}

// Listens to the statements the database runs, keeps the thread of each one that names the totals
// table, and requires that none ran on the thread of the test, which stands for the window's.
TEST_F(StockReportsTest, EachStockReportReadsItsMovementsBesideTheWindow)
{
    writeTheDay();
    // Where every statement that sums the movements ran (the loan runs them one thread at a time).
    std::vector<std::thread::id> sums;
    // Set after the day is written, so only statements of the reports are recorded. The check
    // relies on the observer being called on the thread that runs the statement.
    database->connection().setStatementObserver([&](const QString& sql, const std::vector<db::SqlValue>&) {
        if (sql.contains(QLatin1String("stock_movement_totals")))
            sums.push_back(std::this_thread::get_id());
    });
    struct Case {
        const char* report;
        std::function<bool()> loads; // loads the report; true when it is shown
    };
    // Each case builds its own holder and waits for the load before the holder goes away. Rows are
    // required as well, so a report that shows nothing does not pass.
    const Case cases[] = {
        {"stock summary",
         [&] {
             StockSummaryReportCubit c(repo<StockSummaryReportRepository>(), repo<AppDatabase>());
             waitForTask(c.fetchStockSummaryReport(std::nullopt, std::nullopt, std::nullopt));
             return std::holds_alternative<StockSummaryReportLoaded>(c.state()) && !std::get<StockSummaryReportLoaded>(c.state()).rows.empty();
         }},
        {"stock detail",
         [&] {
             StockDetailReportCubit c(repo<StockTransactionRepository>(), repo<AppDatabase>());
             waitForTask(c.fetchStockDetailReport(startOfMonth(), endOfToday()));
             return std::holds_alternative<StockDetailReportLoaded>(c.state()) && !std::get<StockDetailReportLoaded>(c.state()).rows.empty();
         }},
        {"today's stock",
         [&] {
             TodaysStockReportCubit c(repo<TodaysStockReportRepository>(), repo<AppDatabase>());
             waitForTask(c.fetchTodaysStockReport());
             return std::holds_alternative<TodaysStockReportLoaded>(c.state()) && !std::get<TodaysStockReportLoaded>(c.state()).rows.empty();
         }},
        {"low stock",
         [&] {
             // Puts item-a, with 14, below its minimum so that there is a row to show. The
             // statement does not name the totals table and is not recorded.
             setMinStock(QStringLiteral("item-a"), 20);
             LowStockReportCubit c(repo<LowStockReportRepository>(), repo<AppDatabase>());
             waitForTask(c.fetchReport(startOfMonth(), endOfToday()));
             return std::holds_alternative<LowStockReportLoaded>(c.state()) && !std::get<LowStockReportLoaded>(c.state()).rows.empty();
         }},
        {"product profit and loss",
         [&] {
             ProductPLReportCubit c(repo<ProductPLReportRepository>(), getIt().get<AppDatabase>());
             waitForTask(c.fetchReports(std::nullopt, startOfMonth(), endOfToday()));
             return std::holds_alternative<ProductPLReportLoaded>(c.state()) && !std::get<ProductPLReportLoaded>(c.state()).rows.empty();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // Drops the threads of the report before, so the checks speak of this one alone.
        sums.clear();
        EXPECT_TRUE(c.loads());
        // With nothing recorded the loop below would check nothing and pass, so at least one sum
        // must have been seen.
        ASSERT_FALSE(sums.empty());
        for (const std::thread::id& on : sums)
            EXPECT_NE(on, std::this_thread::get_id()) << "the movements were summed on the window's thread";
    }
    // The observer refers to the local list, so it is taken off before the list goes out of scope.
    database->connection().setStatementObserver({});
}
