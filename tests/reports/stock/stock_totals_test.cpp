#include "stock_report_fixture.h"

#include "db/repositories/sale_item_repository.h"

// After every write of the program (bills, returns, orders, edits, deletions, adjustments,
// transfers, the pull's writes) the movement totals are the sums of the movements; each failing
// step of a save leaves them as they were.
class StockTotalsTest : public StockReportTest {};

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
             expectTotalsMatchMovements("pulled");
             m.quantity = 8;
             m.transactionDate = QDateTime::currentDateTimeUtc();
             repo<StockTransactionRepository>()->upsertStockTransaction(m);
             expectTotalsMatchMovements("pulled again, moved to this month");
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
        {"every movement of item-a removed for good",
         [&] { database->customStatement(QStringLiteral("DELETE FROM stock_transaction WHERE item_id = 'item-a'")); }},
    };
    for (const auto& step : steps) {
        step.act();
        expectTotalsMatchMovements(step.what);
    }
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
        expectTotalsMatchMovements("after write " + std::to_string(n));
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
        expectTotalsMatchMovements("delete, after write " + std::to_string(n));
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        database->customStatement(c.damage);
        if (c.writeWhileDamaged)
            database->customStatement(QStringLiteral("UPDATE stock_transaction SET quantity = quantity + 1 WHERE item_id = 'item-b'"));
        // The same file opened again (as at the next start).
        AppDatabase reopened;
        expectTotalsMatchMovements(c.what, &reopened);
        for (const char* name : {"stock_movement_totals_after_insert", "stock_movement_totals_after_delete", "stock_movement_totals_after_update"})
            EXPECT_EQ(reopened.customSelect(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?"),
                                            {db::toSql(QString::fromLatin1(name))}).size(), 1u);
    }
    // The first connection keeps writing through the rebuilt triggers.
    adjust(QStringLiteral("item-a"), QStringLiteral("out"), 1);
    expectTotalsMatchMovements("a write after the rebuild");
}
