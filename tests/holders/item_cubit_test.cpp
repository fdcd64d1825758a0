/*
 * Runs the item holder against the real database and checks what saving, editing, deleting and
 * listing items leave in stock, batches, prices, the sync queue and the activity log. Edits follow
 * one path: save an item, read its stored opening stock, then hand that to the update together
 * with the new form. Failed saves are checked for leaving the tables as they were. The last tests
 * cover the rows and batches offered to order forms, and a shown list that picks up an item saved
 * through another holder.
 */
#include "holder_fixture.h"

#include "composition/holders_from_registry.h"
#include "cubit/item/item_cubit.h"

#include <QTest>
#include "repositories/item_repository.h"
#include "repositories/item_wholesale_price_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/unit_conversation_repository.h"
#include "repositories/warehouses_items_repository.h"

namespace {

class ItemCubitTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        // Built after the base SetUp, because the stores are taken from the registry filled there.
        cubit = std::make_shared<ItemCubit>(itemStoresOf(getIt()));
    }
    void TearDown() override
    {
        cubit->close();
        HolderTest::TearDown();
    }
    // The opening stock is valued at pricePerUnit (10), which is separate from the purchase price
    // of 90.
    ItemForm form(double opening, const char* warehouse = "wh-1")
    {
        ItemForm f{.name = QStringLiteral("Basmati Rice"), .purchasePrice = 90, .sellingPrice = 120,
                   .warehouseId = QString::fromLatin1(warehouse), .openingQuantity = opening, .pricePerUnit = 10};
        return f;
    }
    // Takes the first row of items, deleted ones included, and needs at least one. Use it while
    // the test has a single item, and the same goes for stock().
    QString onlyItem() { return database->customSelect(QStringLiteral("SELECT id FROM items")).front().readText(QStringLiteral("id")); }
    double stock(const char* warehouse)
    {
        return repo<WarehousesItemsRepository>()->getTotalAvailableStockForItem(onlyItem(), QString::fromLatin1(warehouse));
    }

    std::shared_ptr<ItemCubit> cubit;
};

// One save writes the item, its stock, one stock transaction, the unit conversion and the
// wholesale price, but queues a single item body.
TEST_F(ItemCubitTest, SaveWritesStockValueConversionAndWholesaleTogether)
{
    auto f = form(5);
    BatchModel b{.id = QStringLiteral("batch-1"), .batchNumber = QStringLiteral("R-01"), .quantity = 3, .costPrice = 16, .sellingPrice = 20};
    f.batches.push_back(b);
    f.primaryUnitId = QStringLiteral("kg");
    f.secondaryUnitId = QStringLiteral("g");
    f.conversionRate = 1000;
    f.wholesaleRows = {{{QStringLiteral("qty"), QStringLiteral("10")}, {QStringLiteral("price"), QStringLiteral("110")}}};
    waitForTask(cubit->saveItem(f));
    ASSERT_TRUE(std::holds_alternative<ItemSaved>(cubit->state()));
    // The opening quantity of 5 and the batch of 3 both land in the warehouse.
    EXPECT_DOUBLE_EQ(stock("wh-1"), 8);
    const auto opening = database->customSelect(QStringLiteral("SELECT stock_value, price_per_unit FROM stock_transaction"));
    ASSERT_EQ(opening.size(), 1u);
    // Valued at cost: 5 at the price per unit of 10 and the batch at its cost price of 16.
    EXPECT_DOUBLE_EQ(opening.front().readReal(QStringLiteral("stock_value")), 98);
    // The average over all pieces: 5 x 10 + 3 x 16 = 98, divided by 8.
    EXPECT_DOUBLE_EQ(opening.front().readReal(QStringLiteral("price_per_unit")), 12.25);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM unit_conversations")), 1);
    EXPECT_EQ(repo<ItemWholesalePriceRepository>()->getByItemId(onlyItem()).size(), 1u);
    EXPECT_EQ(queued(QStringLiteral("item")), 1);
    EXPECT_EQ(logged(QStringLiteral("product"), QStringLiteral("create")), 1);

    // A failing save (a negative price) leaves nothing behind.
    auto bad = form(1);
    bad.sellingPrice = -1;
    waitForTask(cubit->saveItem(bad));
    EXPECT_TRUE(std::holds_alternative<ItemSaveError>(cubit->state()));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM items")), 1);
}

// The opening stock is lowered, moved to another warehouse and emptied, and the old warehouse must
// be left with nothing after the move.
TEST_F(ItemCubitTest, UpdateMovesOpeningStockAndRemovesWholesaleRows)
{
    auto f = form(10);
    f.wholesaleRows = {{{QStringLiteral("qty"), QStringLiteral("10")}, {QStringLiteral("price"), QStringLiteral("110")}}};
    waitForTask(cubit->saveItem(f));
    const QString id = onlyItem();
    struct Step {
        const char* name;
        double opening;
        const char* warehouse;
        // Stock expected in wh-1 and wh-2 after the step.
        double wh1, wh2;
    };
    for (const auto& s : std::vector<Step>{{"lower to 6", 6, "wh-1", 6, 0}, {"move to wh-2", 6, "wh-2", 0, 6}, {"to zero", 0, "wh-2", 0, 0}}) {
        SCOPED_TRACE(s.name);
        // Read again in each round, since the round before changed it; the update needs the stored
        // quantity and warehouse to know what to take back.
        const auto current = repo<StockTransactionRepository>()->getOpeningStockWithWarehouse(id);
        auto next = form(s.opening, s.warehouse);
        next.name = QStringLiteral("Basmati Rice 5kg");
        // The form lists no wholesale rows while the stored ones are passed beside it, so the
        // first round already removes them.
        waitForTask(cubit->updateItem(id, next, repo<ItemWholesalePriceRepository>()->getByItemId(id), current));
        ASSERT_TRUE(std::holds_alternative<ItemSaved>(cubit->state()));
        EXPECT_DOUBLE_EQ(stock("wh-1"), s.wh1);
        EXPECT_DOUBLE_EQ(stock("wh-2"), s.wh2);
    }
    EXPECT_TRUE(repo<ItemWholesalePriceRepository>()->getByItemId(id).empty());
    EXPECT_EQ(repo<ItemRepository>()->getSingleItem(id)->name, QStringLiteral("Basmati Rice 5kg"));
    EXPECT_EQ(logged(QStringLiteral("product"), QStringLiteral("update")), 3);
}

// A form handed over without a unit choice keeps the item's unit and conversion: without them
// the item's movements in its secondary unit would no longer be converted.
TEST_F(ItemCubitTest, AnUpdateWithoutAUnitChoiceKeepsTheStoredUnitAndConversion)
{
    // Saved with a unit pair and a rate, so there is a conversion that the second form could lose.
    auto f = form(5);
    f.primaryUnitId = QStringLiteral("kg");
    f.secondaryUnitId = QStringLiteral("g");
    f.conversionRate = 1000;
    waitForTask(cubit->saveItem(f));
    const QString id = onlyItem();
    const auto before = *repo<ItemRepository>()->getSingleItem(id);
    ASSERT_TRUE(before.unitConversationId.has_value());
    // Leaves the unit fields unset and changes the price, so the update has something real to
    // write.
    auto next = form(5);
    next.sellingPrice = 125;
    waitForTask(cubit->updateItem(id, next, {}, repo<StockTransactionRepository>()->getOpeningStockWithWarehouse(id)));
    ASSERT_TRUE(std::holds_alternative<ItemSaved>(cubit->state()));
    const auto after = *repo<ItemRepository>()->getSingleItem(id);
    EXPECT_EQ(after.sellingPrice, 125);
    EXPECT_EQ(after.unitId, before.unitId);
    EXPECT_EQ(after.unitConversationId, before.unitConversationId);
    EXPECT_DOUBLE_EQ(stock("wh-1"), 5);
}

// A batch an edit drops is deleted on the server too: its deletion is queued in the item's
// transaction, ahead of the item's body, and a failed edit queues nothing and keeps the batch.
TEST_F(ItemCubitTest, ABatchDroppedByAnEditIsQueuedForDeletionWithTheItem)
{
    // No opening quantity, so the batches are the item's only stock.
    auto f = form(0);
    const BatchModel kept{.id = QStringLiteral("batch-1"), .batchNumber = QStringLiteral("R-01"), .quantity = 3,
                          .costPrice = 16, .sellingPrice = 20};
    const BatchModel dropped{.id = QStringLiteral("batch-2"), .batchNumber = QStringLiteral("R-02"), .quantity = 2,
                             .costPrice = 16, .sellingPrice = 20};
    f.batches = {kept, dropped};
    waitForTask(cubit->saveItem(f));
    ASSERT_TRUE(std::holds_alternative<ItemSaved>(cubit->state()));
    const QString id = onlyItem();
    EXPECT_EQ(queued(QStringLiteral("batch_delete")), 0);

    auto next = form(0);
    // With this set, the list counts as the item's full set of batches, and leaving out batch-2
    // means dropping it.
    next.batchesLoaded = true;
    next.batches = {kept};
    // Drops the same batch but has a negative price. It runs before the good edit, while both
    // batches are still stored.
    auto failing = next;
    failing.sellingPrice = -1;
    waitForTask(cubit->updateItem(id, failing, {}, repo<StockTransactionRepository>()->getOpeningStockWithWarehouse(id)));
    ASSERT_TRUE(std::holds_alternative<ItemSaveError>(cubit->state()));
    EXPECT_EQ(queued(QStringLiteral("batch_delete")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM batches WHERE deleted_at IS NULL")), 2);

    waitForTask(cubit->updateItem(id, next, {}, repo<StockTransactionRepository>()->getOpeningStockWithWarehouse(id)));
    ASSERT_TRUE(std::holds_alternative<ItemSaved>(cubit->state()));
    // Row order is the order of queueing. The first save had queued an item body too, yet one is
    // left and it stands behind the deletion, so the edit put a newer body in its place.
    const auto rows = database->customSelect(QStringLiteral("SELECT type, payload FROM sync_queue ORDER BY rowid"));
    QStringList types;
    for (const auto& r : rows)
        types << r.readText(QStringLiteral("type"));
    EXPECT_EQ(types, (QStringList{QStringLiteral("batch_delete"), QStringLiteral("item")}));
    // The comparison above does not stop the test when it fails, so this guards the front() below
    // against an empty result.
    ASSERT_FALSE(rows.empty());
    const auto deletion = nlohmann::ordered_json::parse(rows.front().readText(QStringLiteral("payload")).toStdString());
    EXPECT_EQ(deletion["id"], "batch-2");
    EXPECT_TRUE(deletion["deleted_at"].is_string());
}

// Eleven items are one more than a page of ten, so the first load must report that more follow.
TEST_F(ItemCubitTest, QuickItemsPagingAndDeletion)
{
    for (int i = 0; i < 11; ++i) {
        const QString id = waitForTask(cubit->createBasicItem(QStringLiteral("Item %1").arg(i), std::nullopt, QStringLiteral("wh-1"), 5, 5));
        const auto item = repo<ItemRepository>()->getSingleItem(id);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->serialNo->size(), 12);
        EXPECT_EQ(item->sellingPriceTaxType, QStringLiteral("without_tax"));
    }
    waitForTask(cubit->loadInitialItems());
    auto loaded = std::get<PaginatedItemsLoaded>(cubit->state());
    EXPECT_EQ(loaded.rows.size(), 10u);
    EXPECT_TRUE(loaded.hasMore);
    EXPECT_EQ(loaded.totalCount, 11);
    waitForTask(cubit->loadMoreItems());
    EXPECT_FALSE(std::get<PaginatedItemsLoaded>(cubit->state()).hasMore);
    const QString first = std::get<PaginatedItemsLoaded>(cubit->state()).rows.front().item.id;
    waitForTask(cubit->deleteItem(first));
    // All eleven rows were shown after the second load; deletion takes one from the rows and one
    // from the total.
    EXPECT_EQ(std::get<PaginatedItemsLoaded>(cubit->state()).rows.size(), 10u);
    EXPECT_EQ(std::get<PaginatedItemsLoaded>(cubit->state()).totalCount, 10);
    EXPECT_EQ(queued(QStringLiteral("item_delete")), 1);
    EXPECT_EQ(logged(QStringLiteral("product"), QStringLiteral("delete")), 1);

    SessionManager::setCompanyId(QString());
    // This call returns the new item's id, so without a company it throws instead of returning
    // one.
    EXPECT_THROW(waitForTask(cubit->createBasicItem(QStringLiteral("x"), std::nullopt, QString(), 1, 1)), std::runtime_error);
}

} // namespace

namespace {

// Checks the quantity shown in an order's item table and the order in which batches are offered.
TEST_F(ItemCubitTest, GridRowsAndBatchPickers)
{
    auto f = form(4);
    // The last value is a day in January 2027; 0 leaves the batch without an expiry date.
    for (auto [id, qty, expiry] : {std::tuple{"b-1", 2.0, 20}, std::tuple{"b-2", 5.0, 0}, std::tuple{"b-3", 2.0, 10}}) {
        BatchModel b;
        b.id = QString::fromLatin1(id);
        b.batchNumber = QString::fromLatin1(id);
        b.quantity = qty;
        if (expiry)
            b.expiryDate = QDateTime(QDate(2027, 1, expiry), QTime(0, 0));
        f.batches.push_back(b);
    }
    waitForTask(cubit->saveItem(f));
    const QString id = onlyItem();
    const auto rows = waitForTask(cubit->fetchItemsForOrderItemTable(20, QStringLiteral("wh-1")));
    ASSERT_EQ(rows.size(), 1u);
    // Opening stock and batches together: 4 + 2 + 5 + 2.
    EXPECT_DOUBLE_EQ(rows.front().availableQuantity, 13);
    const auto batches = waitForTask(cubit->getBatchesForItem(id, QStringLiteral("wh-1")));
    ASSERT_EQ(batches.size(), 3u);
    // The batch without an expiry date comes first, then the earliest expiry: b-3 on the 10th
    // before b-1 on the 20th, though b-1 was added first.
    EXPECT_EQ(batches[0].id, QStringLiteral("b-2"));
    EXPECT_EQ(batches[1].id, QStringLiteral("b-3"));
    EXPECT_EQ(batches[2].id, QStringLiteral("b-1"));
    // A warehouse that holds none of the item gives an empty list, not an error.
    EXPECT_TRUE(waitForTask(cubit->getBatchesForItem(id, QStringLiteral("wh-9"))).empty());
}

} // namespace

namespace {

// An item saved through a second holder must appear in the list the first one shows, without a
// reload and without a duplicate.
TEST_F(ItemCubitTest, ANewItemJoinsTheShownListOnce)
{
    waitForTask(cubit->createBasicItem(QStringLiteral("Tea"), std::nullopt, QString(), 1, 1));
    waitForTask(cubit->loadInitialItems());
    ASSERT_EQ(std::get<PaginatedItemsLoaded>(cubit->state()).rows.size(), 1u);
    auto other = std::make_shared<ItemCubit>(itemStoresOf(getIt()));
    waitForTask(other->createBasicItem(QStringLiteral("Coffee"), std::nullopt, QString(), 1, 1));
    // Polls for up to three seconds while events are processed, as the list may change some time
    // after the other holder's save has ended.
    QTRY_COMPARE_WITH_TIMEOUT(std::get<PaginatedItemsLoaded>(cubit->state()).rows.size(), size_t(2), 3000);
    // Leaves time for a second insertion of the same item to show up; checking at once could miss
    // it.
    QTest::qWait(400);
    EXPECT_EQ(std::get<PaginatedItemsLoaded>(cubit->state()).rows.size(), 2u);
    // TearDown closes only the fixture's own holder, so this one is closed here.
    other->close();
}

} // namespace
