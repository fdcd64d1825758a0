/*
 * Moves stock between two warehouses with one cubit, then reads and undoes the transfer with
 * another, both working on the same fixture database. SetUp writes matching balances, incoming
 * movements and a batch, because a transfer draws on all three: balances for the quantities,
 * movements for the value, the batch for the picked lots. The remaining tests cover transfers that
 * must leave no trace and the date ranges behind the history's presets. State is read after
 * waitForTask has finished the call.
 */
#include "holder_fixture.h"

#include "composition/stock_holder_registrations.h"
#include "repositories/company_repository.h"
#include "cubit/stock_internal_transfer/stock_internal_transfer_cubit.h"
#include "cubit/stock_transaction_history/stock_transaction_history_cubit.h"
#include "repositories/batch_repository.h"
#include "repositories/item_repository.h"
#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/warehouse_repository.h"
#include "repositories/warehouses_items_repository.h"

namespace {

class StockTransferTest : public HolderTest {
protected:
    void SetUp() override
    {
        // Runs first, since the registration and the seeding below rely on the fixture's database
        // and service registry.
        HolderTest::SetUp();
        // The history heads an export with the company.
        getIt().registerLazySingleton<CompanyRepository>([db = database] { return std::make_shared<CompanyRepository>(db); });
        for (const char* id : {"wh-a", "wh-b"}) {
            WarehouseModel w;
            w.id = QString::fromLatin1(id);
            w.companyId = kCompany;
            w.name = QStringLiteral("Store ") + w.id;
            w.createdAt = w.updatedAt = QDateTime::currentDateTime();
            repo<WarehouseRepository>()->insertWarehouse(w);
            // The order matters to the tests: warehouses[0] is wh-a, the source, and warehouses[1]
            // is wh-b, the destination.
            warehouses.push_back(w);
        }
        const QDateTime now = QDateTime::currentDateTime();
        test_support::seedItem({.id = QStringLiteral("item-1"), .companyId = kCompany, .name = QStringLiteral("Soap"), .serialNo = QStringLiteral("SKU1"),
                                .createdAt = now, .updatedAt = now});
        // Balances are written directly, apart from the movements below, so the two have to be
        // kept in step by hand: 5 + 5 = 10 for wh-a and 4 for wh-b.
        setStock("wh-a", 10);
        setStock("wh-b", 4);
        // The movements behind that stock; the newest value it: 5 at 100, then 5 at 130.
        movement("m-b", 4, 120, QDateTime::currentDateTime().addSecs(-90), "wh-b");
        // The two prices differ so that the order of valuation shows. Eight units taken newest
        // first cost 5 x 100 + 3 x 130 = 890; oldest first they would cost 5 x 130 + 3 x 100 =
        // 950.
        movement("m-old", 5, 130, QDateTime::currentDateTime().addSecs(-60));
        movement("m-new", 5, 100, QDateTime::currentDateTime().addSecs(-30));
        BatchModel b;
        b.id = QStringLiteral("batch-a");
        b.companyId = kCompany;
        b.itemId = QStringLiteral("item-1");
        b.batchNumber = QStringLiteral("B7");
        // Six of the ten units in wh-a belong to this batch, the other four to none, so a transfer
        // can mix picked and loose stock.
        b.quantity = 6;
        b.warehouseId = QStringLiteral("wh-a");
        b.sellingPrice = 15;
        b.createdAt = b.updatedAt = QDateTime::currentDateTime();
        repo<BatchRepository>()->insert(b);
        transfer = std::make_shared<StockInternalTransferCubit>(stockTransferStoresOf(getIt()));
        history = std::make_shared<StockTransactionHistoryCubit>(stockHistoryStoresOf(getIt()));
    }
    void TearDown() override
    {
        transfer->close();
        history->close();
        HolderTest::TearDown();
    }
    void setStock(const char* warehouse, double qty)
    {
        WarehousesItemsModel row;
        // The id is built from the warehouse, which gives each warehouse its own row for the
        // single item.
        row.id = QStringLiteral("row-") + QString::fromLatin1(warehouse);
        row.warehouseId = QString::fromLatin1(warehouse);
        row.itemId = QStringLiteral("item-1");
        row.availableQuantity = qty;
        row.createdAt = row.updatedAt = QDateTime::currentDateTime();
        repo<WarehousesItemsRepository>()->insertWarehouseItem(row);
    }
    void movement(const char* id, double qty, double price, const QDateTime& at, const char* warehouse = "wh-a")
    {
        StockTransactionModel m;
        m.id = QString::fromLatin1(id);
        m.warehouseId = QString::fromLatin1(warehouse);
        m.itemId = QStringLiteral("item-1");
        m.quantity = qty;
        m.type = QStringLiteral("in");
        m.pricePerUnit = price;
        // Value and unit price have to agree, as the cost of a later transfer is worked out from
        // these movements.
        m.stockValue = qty * price;
        m.transactionType = QStringLiteral("purchase");
        m.createdAt = m.updatedAt = at;
        repo<StockTransactionRepository>()->insertTransaction(m);
    }
    double stock(const char* warehouse)
    {
        return repo<WarehousesItemsRepository>()->getTotalAvailableStockForItem(QStringLiteral("item-1"), QString::fromLatin1(warehouse));
    }
    TransferItem line(qint64 qty, double batchQty = 0)
    {
        TransferItem t;
        t.itemId = QStringLiteral("item-1");
        t.name = QStringLiteral("Soap");
        t.transfer = qty;
        // A batchQty of 0 leaves the line without a pick. Otherwise the BatchModel serves as a
        // pick list entry: its quantity is the amount to take from batch-a, not what the batch
        // holds.
        if (batchQty > 0) {
            BatchModel pick;
            pick.id = QStringLiteral("batch-a");
            pick.quantity = batchQty;
            t.batches.push_back(pick);
        }
        return t;
    }
    double batchQty(const QString& warehouse)
    {
        // Summed over the item's batches, because a transfer leaves part of the batch in the
        // source and puts the rest under the destination. A warehouse without batches gives 0.
        double q = 0;
        for (const auto& b : repo<BatchRepository>()->getByItemId(QStringLiteral("item-1")))
            if (b.warehouseId == warehouse)
                q += b.quantity;
        return q;
    }

    std::vector<WarehouseModel> warehouses;
    std::shared_ptr<StockInternalTransferCubit> transfer;
    std::shared_ptr<StockTransactionHistoryCubit> history;
};

TEST_F(StockTransferTest, TransferMovesStockValueAndBatchesThenDeletionPutsThemBack)
{
    // Eight units move, two of them from the batch: stock goes 10 to 2 and 4 to 12, while the
    // batch quantity splits from 6 into 4 and 2.
    waitForTask(transfer->completeTransfer(warehouses[0], warehouses[1], {line(8, 2)}));
    ASSERT_EQ(transfer->state().success, true);
    EXPECT_DOUBLE_EQ(stock("wh-a"), 2);
    EXPECT_DOUBLE_EQ(stock("wh-b"), 12);
    EXPECT_DOUBLE_EQ(batchQty(QStringLiteral("wh-a")), 4);
    EXPECT_DOUBLE_EQ(batchQty(QStringLiteral("wh-b")), 2);
    const auto rows = database->customSelect(QStringLiteral(
        "SELECT SUM(stock_value) AS v, MAX(price_per_unit) AS p, COUNT(*) AS n FROM stock_transaction WHERE transaction_type = 'transfer_out'"));
    // 5 x 100 + 3 x 130 = 890, the newest movements of the source first. The price of 120 in wh-b
    // plays no part.
    EXPECT_DOUBLE_EQ(rows.front().readReal(QStringLiteral("v")), 890);
    // The unit price is the average of the units moved: 890 / 8 = 111.25.
    EXPECT_DOUBLE_EQ(rows.front().readReal(QStringLiteral("p")), 111.25);
    EXPECT_EQ(queued(QStringLiteral("stock_internal_transfer")), 1);
    EXPECT_EQ(logged(QStringLiteral("stock_internal_transfer"), QStringLiteral("create")), 1);

    waitForTask(history->loadTransfers());
    const auto list = std::get<StockTransactionHistoryLoaded>(history->state()).transfers;
    ASSERT_EQ(list.size(), 1u);
    // The preview shows the source around the transfer: 10 available before, 8 moved, 2 left as
    // the balance.
    const auto preview = history->fetchTransferPreviewData(list.front());
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(preview.rows.front().formattedAvailable(), QStringLiteral("10"));
    EXPECT_EQ(preview.rows.front().formattedBalance(), QStringLiteral("2"));
    EXPECT_EQ(preview.fromWarehouseName, QStringLiteral("Store wh-a"));

    // Deletion must reverse balances and batches together; undoing one alone would leave the batch
    // quantities out of step with the stock.
    waitForTask(history->deleteTransfer(list.front().id));
    EXPECT_DOUBLE_EQ(stock("wh-a"), 10);
    EXPECT_DOUBLE_EQ(stock("wh-b"), 4);
    EXPECT_DOUBLE_EQ(batchQty(QStringLiteral("wh-a")), 6);
    EXPECT_DOUBLE_EQ(batchQty(QStringLiteral("wh-b")), 0);
    EXPECT_TRUE(std::get<StockTransactionHistoryLoaded>(history->state()).transfers.empty());
    EXPECT_EQ(live(QStringLiteral("stock_internal_transfer_item")), 0);
    // What remains live are the three movements seeded by SetUp; those booked by the transfer no
    // longer count.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM stock_transaction WHERE deleted_at IS NULL")), 3);
    // The deletion's body replaced the unsent body of the transfer.
    EXPECT_EQ(queued(QStringLiteral("stock_internal_transfer")), 1);
    EXPECT_EQ(logged(QStringLiteral("stock_internal_transfer"), QStringLiteral("delete")), 1);
}

TEST_F(StockTransferTest, RefusalsWriteNothing)
{
    // A missing destination and a transfer to the same warehouse are turned down before an outcome
    // is set, so success stays empty, which is distinct from false.
    waitForTask(transfer->completeTransfer(warehouses[0], std::nullopt, {line(1)}));
    waitForTask(transfer->completeTransfer(warehouses[0], warehouses[0], {line(1)}));
    EXPECT_FALSE(transfer->state().success.has_value());
    // One line with quantity 0 refuses the whole transfer: the valid line of 2 beside it must not
    // be booked either, so wh-a stays at 10.
    auto bad = line(0);
    waitForTask(transfer->completeTransfer(warehouses[0], warehouses[1], {line(2), bad}));
    EXPECT_EQ(transfer->state().success, false);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM stock_internal_transfer")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), 0);
    EXPECT_DOUBLE_EQ(stock("wh-a"), 10);
}

TEST_F(StockTransferTest, DatePresets)
{
    struct Case {
        DateFilter filter;
        QDate now;
        QDateTime start, end;
    };
    // A fixed moment is passed in, so the expected ranges do not depend on the day the test runs.
    const QDateTime noon(QDate(2026, 3, 15), QTime(12, 0));
    // Ranges that reach to the present end at the moment given. The previous month ends at its
    // last millisecond, which for February 2026 falls on the 28th.
    const std::vector<Case> cases = {
        {DateFilter::thisMonth, noon.date(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)), noon},
        {DateFilter::previousMonth, noon.date(), QDateTime(QDate(2026, 2, 1), QTime(0, 0)), QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59, 999))},
        {DateFilter::last3Months, noon.date(), QDateTime(QDate(2025, 12, 15), QTime(0, 0)), noon},
    };
    for (const auto& c : cases) {
        waitForTask(history->setDateFilter(c.filter, noon));
        EXPECT_EQ(history->rangeStart(), c.start);
        EXPECT_EQ(history->rangeEnd(), c.end);
    }
    // Six months before 31 August would be 31 February, a day that does not exist, so the start
    // falls back to the month's last day, 28 February.
    waitForTask(history->setDateFilter(DateFilter::last6Months, QDateTime(QDate(2026, 8, 31), QTime(9, 0))));
    EXPECT_EQ(history->rangeStart()->date(), QDate(2026, 2, 28));
}

} // namespace
