#include "stock_report_fixture.h"

#include "db/repositories/sale_item_repository.h"

// After every write of the program (bills, returns, orders, edits, deletions, adjustments,
// transfers, the pull's writes) the movement totals are the sums of the movements and the line
// totals the sums of the bills' and returns' lines; each failing step of a save leaves them as
// they were.
class StockTotalsTest : public StockReportTest {
protected:
    void expectBothMatch(const std::string& where, AppDatabase* file = nullptr)
    {
        expectTotalsMatchMovements(where, file);
        expectLineTotalsMatchLines(where, file);
    }
};

TEST_F(StockTotalsTest, TheTotalsEqualTheMovementsAfterEveryKindOfWrite)
{
    QString bill;
    QString purchase;
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {"purchase bill of 10 boxes and 24 pieces",
         [&] {
             PurchaseCubit c(repo<PurchaseRepository>());
             waitForTask(c.createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("item-a"), 10, 50), purchaseLine(QStringLiteral("item-b"), 24, 5, QStringLiteral("u-pcs"))},
                                               Json::array(), {}, purchaseHeader(2, 620, QStringLiteral("PB-1"))));
             ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(c.state())) << failureOfPurchase(c).toStdString();
             purchase = *c.lastSavedId();
         }},
        {"sale bill of 3 boxes",
         [&] {
             SaleCubit c(repo<SaleRepository>());
             waitForTask(c.createSaleOrder({saleLine(QStringLiteral("item-a"), 3, 100)}, Json::array(), {}, saleHeader(2, 300, QStringLiteral("INV-1"))));
             ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
             bill = *c.lastSavedId();
         }},
        {"sale order (no stock)",
         [&] {
             SaleCubit c(repo<SaleRepository>());
             waitForTask(c.createSaleOrder({saleLine(QStringLiteral("item-a"), 4, 100)}, Json::array(), {}, saleHeader(1, 400, QStringLiteral("SO-1"))));
             ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
         }},
        {"sale return of 1 box",
         [&] {
             SaleCubit c(repo<SaleRepository>());
             waitForTask(c.createSaleOrder({saleLine(QStringLiteral("item-a"), 1, 100)}, Json::array(), {}, saleHeader(3, 100, QStringLiteral("SR-1"))));
             ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
         }},
        {"the bill edited to 2 boxes",
         [&] {
             SaleModel header = *repo<SaleRepository>()->getById(bill);
             auto lines = repo<SaleItemRepository>()->getBySaleId(bill);
             lines[0].quantity = 2;
             header.totalAmount = header.totalAmountWithTax = 200;
             SaleCubit c(repo<SaleRepository>());
             waitForTask(c.updateSale(header, lines, {}, Json::array(), {}));
             ASSERT_TRUE(std::holds_alternative<SaleSuccess>(c.state())) << failureOf(c).toStdString();
         }},
        {"adjustment of 6 pieces out", [&] { adjust(QStringLiteral("item-b"), QStringLiteral("out"), 6, QStringLiteral("u-pcs")); }},
        {"transfer of 2 boxes to the second godown",
         [&] {
             TransferItem line;
             line.itemId = QStringLiteral("item-a");
             line.name = QStringLiteral("item-a");
             line.transfer = 2;
             line.unit = QStringLiteral("u-box");
             auto c = std::make_shared<StockInternalTransferCubit>();
             waitForTask(c->completeTransfer(repo<WarehouseRepository>()->getWarehouseById(QStringLiteral("wh-1")),
                                             repo<WarehouseRepository>()->getWarehouseById(QStringLiteral("wh-2")), {line}));
             EXPECT_EQ(c->state().success, std::optional<bool>(true)) << c->state().message.toStdString();
         }},
        {"the purchase deleted",
         [&] {
             PurchaseCubit c(repo<PurchaseRepository>());
             ASSERT_TRUE(waitForTask(c.deletePurchaseOrder(purchase)).has_value());
         }},
        {"a movement pulled from the server, then its deletion",
         [&] {
             StockTransactionModel m;
             m.id = QStringLiteral("mv-pulled");
             m.warehouseId = QStringLiteral("wh-1");
             m.itemId = QStringLiteral("item-b");
             m.quantity = 5;
             m.type = QStringLiteral("in");
             m.pricePerUnit = 7;
             m.transactionType = QStringLiteral("stock_adjustment");
             m.unitId = QStringLiteral("u-box");
             m.transactionDate = m.createdAt = m.updatedAt = QDateTime::currentDateTimeUtc().addMonths(-2);
             repo<StockTransactionRepository>()->upsertStockTransaction(m);
             expectBothMatch("pulled");
             m.quantity = 8;
             m.transactionDate = QDateTime::currentDateTimeUtc();
             repo<StockTransactionRepository>()->upsertStockTransaction(m);
             expectBothMatch("pulled again, moved to this month");
             repo<StockTransactionRepository>()->applyServerDeletion(m.id, QDateTime::currentDateTimeUtc());
         }},
        {"an undated movement", [&] {
             StockTransactionModel m;
             m.id = QStringLiteral("mv-undated");
             m.warehouseId = QStringLiteral("wh-1");
             m.itemId = QStringLiteral("item-a");
             m.quantity = 1;
             m.type = QStringLiteral("in");
             m.pricePerUnit = 9;
             m.transactionType = QStringLiteral("stock_adjustment");
             m.unitId = QStringLiteral("u-box");
             m.createdAt = m.updatedAt = QDateTime::currentDateTimeUtc();
             repo<StockTransactionRepository>()->insertTransaction(m);
             database->customStatement(QStringLiteral("UPDATE stock_transaction SET transaction_date = NULL WHERE id = 'mv-undated'"));
         }},
        {"a purchase return of 2 boxes",
         [&] {
             PurchaseCubit c(repo<PurchaseRepository>());
             waitForTask(c.createPurchaseOrder({}, {}, {purchaseLine(QStringLiteral("item-a"), 2, 50)}, Json::array(), {},
                                               purchaseHeader(3, 100, QStringLiteral("PR-1"))));
             ASSERT_TRUE(std::holds_alternative<PurchaseSuccess>(c.state())) << failureOfPurchase(c).toStdString();
         }},
        {"the bill dated back two months (later months of its products are there)",
         [&] {
             database->customStatement(QStringLiteral("UPDATE sales SET order_date = ? WHERE id = ?"),
                                       {db::toSql(QDateTime::currentDateTime().addMonths(-2)), db::toSql(bill)});
         }},
        {"a line of the bill moved to item-b in pieces (a pulled change)",
         [&] {
             database->customStatement(QStringLiteral("UPDATE sale_items SET product_id = 'item-b', unit_id = 'u-pcs', quantity = 7 WHERE sale_id = ?"),
                                       {db::toSql(bill)});
         }},
        {"the bill written again over itself, as a bill of last month",
         [&] {
             SaleModel header = *repo<SaleRepository>()->getById(bill);
             header.orderDate = QDateTime::currentDateTime().addMonths(-1);
             repo<SaleRepository>()->insert(header);
         }},
        {"lines pulled before their bill, then the bill",
         [&] {
             SaleItemModel line = saleLine(QStringLiteral("item-a"), 5, 40, QStringLiteral("u-box"), QStringLiteral("line-pulled"));
             line.saleId = QStringLiteral("bill-pulled");
             line.createdAt = QDateTime::currentDateTimeUtc();
             repo<SaleItemRepository>()->upsert(line);
             expectBothMatch("the line alone counts nowhere");
             SaleModel header = saleHeader(2, 200, QStringLiteral("INV-P"));
             header.id = QStringLiteral("bill-pulled");
             header.createdBy = kUser;
             header.createdAt = QDateTime::currentDateTimeUtc();
             repo<SaleRepository>()->upsert(header);
         }},
        {"the sale bill deleted", [&] {
             SaleCubit c(repo<SaleRepository>());
             ASSERT_TRUE(waitForTask(c.deleteSaleOrder(bill)).has_value());
         }},
        {"every movement of item-a removed for good",
         [&] { database->customStatement(QStringLiteral("DELETE FROM stock_transaction WHERE item_id = 'item-a'")); }},
    };
    for (const auto& step : steps) {
        step.act();
        expectBothMatch(step.what);
    }
    // The steps left lines counted in several months, returns among them.
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(DISTINCT month_start) FROM document_line_totals")), 2);
    EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM document_line_totals WHERE kind = 3")), 1);
}

TEST_F(StockTotalsTest, EachFailingWriteOfASaveLeavesTheTotalsEqualToTheMovements)
{
    StockFaultInjector faults(*database);
    SaleCubit cubit(repo<SaleRepository>());
    int failed = 0;
    for (int n = 1; n < 400; ++n) {
        faults.arm(n);
        waitForTask(cubit.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100), saleLine(QStringLiteral("item-b"), 12, 50, QStringLiteral("u-pcs"))},
                                          Json::array(), {}, saleHeader(2, 800, QStringLiteral("INV-7"))));
        faults.disarm();
        expectBothMatch("after write " + std::to_string(n));
        if (std::holds_alternative<SaleSuccess>(cubit.state()))
            break;
        ++failed;
    }
    EXPECT_GT(failed, 5);
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state()));
    const QString id = *cubit.lastSavedId();
    EXPECT_NEAR(scalar(QStringLiteral("SELECT TOTAL(quantity_out) FROM stock_movement_totals WHERE item_id = 'item-a'")), 2, 1e-9);

    for (int n = 1; n < 400; ++n) {
        faults.arm(n);
        const auto result = waitForTask(cubit.deleteSaleOrder(id));
        faults.disarm();
        expectBothMatch("delete, after write " + std::to_string(n));
        if (result)
            break;
    }
    EXPECT_NEAR(scalar(QStringLiteral("SELECT TOTAL(quantity_out) FROM stock_movement_totals WHERE item_id = 'item-a'")), 0, 1e-9);
}

// Whatever part of the totals a file lost, opening it builds them again from the movements.
TEST_F(StockTotalsTest, OpeningAFileThatLostItsTotalsBuildsThemAgain)
{
    SaleCubit sales(repo<SaleRepository>());
    waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-a"), 2, 100)}, Json::array(), {}, saleHeader(2, 200, QStringLiteral("INV-1"))));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state()));
    adjust(QStringLiteral("item-b"), QStringLiteral("in"), 30, QStringLiteral("u-pcs"));

    struct Case {
        const char* what;
        QString damage;
        bool writeWhileDamaged; // a movement changes before the file is opened again
    };
    const std::vector<Case> cases = {
        {"the totals table dropped", QStringLiteral("DROP TABLE stock_movement_totals"), false},
        {"the offset row dropped", QStringLiteral("DROP TABLE stock_movement_totals_meta"), false},
        {"the insert and update triggers dropped, then a movement changed",
         QStringLiteral("DROP TRIGGER stock_movement_totals_after_update"), true},
        {"the index dropped", QStringLiteral("DROP INDEX idx_stock_movement_totals_key"), false},
        {"the list of items and units dropped", QStringLiteral("DROP TABLE stock_movement_keys"), false},
        {"the line totals dropped", QStringLiteral("DROP TABLE document_line_totals"), false},
        {"the listing of documents dropped", QStringLiteral("DROP TABLE document_line_bills"), false},
        {"a line trigger dropped, then a line changed", QStringLiteral("DROP TRIGGER document_line_totals_sale_line_update"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        database->customStatement(c.damage);
        if (c.writeWhileDamaged) {
            database->customStatement(QStringLiteral("UPDATE stock_transaction SET quantity = quantity + 1 WHERE item_id = 'item-b'"));
            database->customStatement(QStringLiteral("UPDATE sale_items SET quantity = quantity + 1"));
        }
        // The same file opened again (as at the next start).
        AppDatabase reopened;
        expectBothMatch(c.what, &reopened);
        QStringList triggers = stock_totals::triggerNames() + line_totals::triggerNames();
        for (const QString& name : triggers)
            EXPECT_EQ(reopened.customSelect(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"), {db::toSql(name)}).size(), 1u)
                << name.toStdString();
    }
    // The first connection keeps writing through the rebuilt triggers.
    adjust(QStringLiteral("item-a"), QStringLiteral("out"), 1);
    waitForTask(sales.createSaleOrder({saleLine(QStringLiteral("item-b"), 3, 10, QStringLiteral("u-pcs"))}, Json::array(), {},
                                      saleHeader(2, 30, QStringLiteral("INV-2"))));
    ASSERT_TRUE(std::holds_alternative<SaleSuccess>(sales.state()));
    expectBothMatch("a write after the rebuild");
}
