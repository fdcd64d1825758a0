/*
 * Drives StockTransactionCubit through repositories on the fixture's database and checks what each
 * booking leaves behind. SetUp seeds one item counted in boxes, a box-to-pieces conversion and a
 * batch of 100, so a test reads the effect of a call from the warehouse row, the batch, the sync
 * queue and the activity log. waitForTask runs each call to its end before state() is read, and
 * calls within a test build on the rows that earlier ones left.
 */
#include "holder_fixture.h"

#include "composition/stock_holder_registrations.h"
#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "repositories/batch_repository.h"
#include "repositories/item_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/unit_repository.h"
#include "repositories/warehouses_items_repository.h"

namespace {

class StockTransactionCubitTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        for (const char* id : {"box", "pcs"})
            test_support::seedUnit({.id = QString::fromLatin1(id), .companyId = kCompany, .name = QString::fromLatin1(id),
                                    .shortName = QString::fromLatin1(id), .createdAt = QDateTime::currentDateTime()});
        // One box holds 12 pieces, so a quantity given in pcs is divided by 12 before it reaches
        // the stock: 24 pcs count as 2 boxes.
        test_support::seedUnitConversion({.id = QStringLiteral("conv-1"), .primaryUnitId = QStringLiteral("box"), .secondaryUnitId = QStringLiteral("pcs"),
                                          .conversationRate = 12, .createdAt = QDateTime::currentDateTime()});
        const QDateTime now = QDateTime::currentDateTime();
        test_support::seedItem({.id = QStringLiteral("item-1"), .companyId = kCompany, .name = QStringLiteral("Soap"), .unitId = QStringLiteral("box"),
                                .unitConversationId = QStringLiteral("conv-1"), .createdAt = now, .updatedAt = now});
        BatchModel b;
        b.id = QStringLiteral("batch-1");
        b.itemId = QStringLiteral("item-1");
        b.companyId = kCompany;
        b.batchNumber = QStringLiteral("B1");
        b.quantity = 100;
        b.createdAt = b.updatedAt = QDateTime::currentDateTime();
        repo<BatchRepository>()->insert(b);
        cubit = std::make_shared<StockTransactionCubit>(stockMovementStoresOf(getIt()));
    }
    void TearDown() override
    {
        // Closed before the base class tears down, while the fixture that supplied its stores is
        // still up.
        cubit->close();
        HolderTest::TearDown();
    }
    StockAdjustmentForm form(const char* type, double qty, const char* warehouse = "wh-1", std::optional<QString> unit = std::nullopt)
    {
        StockAdjustmentForm f{.itemId = QStringLiteral("item-1"), .warehouseId = QString::fromLatin1(warehouse),
                              .type = QString::fromLatin1(type), .quantity = qty, .pricePerUnit = 10, .unitId = unit,
                              .date = QDateTime::currentDateTime()};
        return f;
    }
    double stock(const char* warehouse)
    {
        // A warehouse without a row for the item reads as 0, so a test can ask for wh-2 before
        // anything is booked there.
        const auto row = repo<WarehousesItemsRepository>()->getWarehouseItem(QStringLiteral("item-1"), QString::fromLatin1(warehouse));
        return row ? row->availableQuantity : 0.0;
    }
    double batch() { return repo<BatchRepository>()->getById(QStringLiteral("batch-1"))->quantity; }
    QString lastMovement()
    {
        // Newest first among the rows not soft-deleted. front() needs at least one such row, so
        // call this after a successful booking.
        return database->customSelect(QStringLiteral("SELECT id FROM stock_transaction WHERE deleted_at IS NULL ORDER BY created_at DESC"))
            .front()
            .readText(QStringLiteral("id"));
    }

    std::shared_ptr<StockTransactionCubit> cubit;
};

TEST_F(StockTransactionCubitTest, AdjustmentsMoveStockByTheBaseQuantity)
{
    auto pcs = form("in", 24, "wh-1", QStringLiteral("pcs"));
    pcs.batchId = QStringLiteral("batch-1");
    waitForTask(cubit->insertStockAdjustment(pcs));
    ASSERT_TRUE(std::holds_alternative<StockTransactionSuccess>(cubit->state()));
    EXPECT_DOUBLE_EQ(stock("wh-1"), 2);
    EXPECT_DOUBLE_EQ(batch(), 102);
    const QString id = lastMovement();
    EXPECT_EQ(logged(QStringLiteral("stock_adjustment"), QStringLiteral("create")), 1);
    EXPECT_EQ(queued(QStringLiteral("stock_transaction")), 1);

    struct Step {
        const char* name;
        StockAdjustmentForm form;
        // Absolute figures expected after the step, not changes made by it.
        double wh1, wh2, batchQty;
    };
    // Without a unit the 3 means 3 boxes, and no batch id is set. The edit takes back the old +2
    // and applies -3, so wh-1 ends at -3 and the batch returns from 102 to 100.
    auto out3 = form("out", 3);
    // Moving the booking gives wh-1 its 3 back (-3 + 3 = 0) and takes them from wh-2 instead.
    auto moved = form("out", 3, "wh-2");
    const std::vector<Step> steps = {
        {"in 24 pcs to out 3 boxes, batch dropped", out3, -3, 0, 100},
        {"moved to another warehouse", moved, 0, -3, 100},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        waitForTask(cubit->editStockAdjustment(id, s.form));
        ASSERT_TRUE(std::holds_alternative<StockTransactionSuccess>(cubit->state()));
        EXPECT_DOUBLE_EQ(stock("wh-1"), s.wh1);
        EXPECT_DOUBLE_EQ(stock("wh-2"), s.wh2);
        EXPECT_DOUBLE_EQ(batch(), s.batchQty);
    }
    waitForTask(cubit->deleteStockAdjustment(id));
    EXPECT_DOUBLE_EQ(stock("wh-2"), 0);
    // The second deletion must find nothing to undo: reversing the same booking twice would leave
    // wh-2 at 3.
    waitForTask(cubit->deleteStockAdjustment(id));
    EXPECT_EQ(std::get<StockTransactionError>(cubit->state()).message, QStringLiteral("Transaction not found"));
    EXPECT_DOUBLE_EQ(stock("wh-2"), 0);
    waitForTask(cubit->editStockAdjustment(QStringLiteral("ghost"), form("in", 1)));
    EXPECT_EQ(std::get<StockTransactionError>(cubit->state()).message, QStringLiteral("Original transaction not found."));
}

TEST_F(StockTransactionCubitTest, RefusedBookingsWriteNothingAndPagesOfTwenty)
{
    // One broken rule per form: a zero quantity, an unknown type, an empty warehouse id.
    for (auto f : {form("in", 0), form("sideways", 1), form("in", 1, "")}) {
        waitForTask(cubit->insertStockAdjustment(f));
        EXPECT_TRUE(std::holds_alternative<StockTransactionError>(cubit->state()));
    }
    auto unknown = form("in", 5);
    unknown.itemId = QStringLiteral("ghost");
    waitForTask(cubit->insertStockAdjustment(unknown));
    // There is no deleted_at filter here, so even a row written and then soft-deleted would be
    // counted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM stock_transaction")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM sync_queue")), 0);

    // Twenty bookings fill one page exactly. They also take the stock from 0 to -20, as an
    // outgoing booking is not held back by an empty shelf.
    for (int i = 0; i < 20; ++i)
        waitForTask(cubit->insertStockAdjustment(form("out", 1)));
    EXPECT_DOUBLE_EQ(stock("wh-1"), -20);
    waitForTask(cubit->fetchTransactions(QStringLiteral("item-1"), true));
    // A full page is taken to mean there may be more. The next fetch brings no rows, so hasMore
    // turns false while the 20 already loaded stay in the state.
    EXPECT_TRUE(std::get<StockTransactionLoaded>(cubit->state()).hasMore);
    waitForTask(cubit->fetchTransactions(QStringLiteral("item-1"), false));
    EXPECT_FALSE(std::get<StockTransactionLoaded>(cubit->state()).hasMore);
    EXPECT_EQ(std::get<StockTransactionLoaded>(cubit->state()).transactions.size(), 20u);
}

} // namespace
