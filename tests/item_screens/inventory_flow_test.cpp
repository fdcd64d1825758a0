/*
 * Takes one item through the desktop inventory screens and checks stock, batches and lists after
 * each step. The long test is a single chain in which every figure builds on the one before: main
 * stock goes from 16 to 20 by an adjustment, splits into 15 and 5 by a transfer, and returns to 20
 * when the transfer is deleted. Its steps therefore cannot be reordered or run alone. The shorter
 * tests cover the barcode composer, the rights that hide buttons, and the reference counts of the
 * shared cubits.
 */
#include "item_screens_fixture.h"

#include "composition/holders_from_registry.h"
#include "cubit/item/item_cubit.h"
#include "repositories/item_repository.h"
#include "repositories/stock_internal_transfer_repository.h"
#include "screens/inventory/adjustment/adjust_stock_desktop.h"
#include "screens/inventory/history/stock_transaction_history_screen.h"
#include "screens/inventory/transfer/stock_transfer_screen.h"
#include "screens/inventory/warehouses/warehouse_screen.h"
#include "screens/items/item_batch_row.h"
#include "screens/items/item_form_desktop.h"
#include "screens/items/item_screen_desktop.h"
#include "screens/items/item_tab_screen.h"
#include "screens/items/item_table_rows.h"
#include "screens/items/unit_selection_screen_desktop.h"
#include "screens/printer_settings/barcode_generator_screen.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/delete_alert_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

class InventoryFlowTest : public ItemScreensTest {
protected:
    // Gives the event loop only a short time and does not check that the page came up, so follow
    // it with waitPage before touching the page.
    void open(const char* route)
    {
        app->navigator()->pushNamed(QString::fromLatin1(route));
        QTest::qWait(50);
    }
    // Polls until a page of type T is found and returns the pointer from the last poll. A timeout
    // records a failure but does not stop the test, and null comes back, so callers assert on the
    // result before using it.
    template <typename T>
    T* waitPage()
    {
        T* p = nullptr;
        EXPECT_TRUE(waitFor([&] { return (p = page<T>()) != nullptr; }));
        return p;
    }
    // Works as waitPage does, but looks for a T on top as a dialog.
    template <typename T>
    T* waitTop()
    {
        T* p = nullptr;
        EXPECT_TRUE(waitFor([&] { return (p = top<T>()) != nullptr; }));
        return p;
    }
    // ASSERT_NE returns from this helper only. If the dialog never appears, the calling test goes
    // on with the failure recorded.
    void confirmDelete()
    {
        auto* dialog = waitTop<DeleteAlertDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->confirm();
    }
    // Returns -1 when the warehouse has no such batch, which keeps a missing batch apart from one
    // with quantity 0. The same number can exist in several warehouses, so both number and
    // warehouse are compared.
    double batch(const QString& item, const QString& number, const QString& warehouse)
    {
        for (const auto& b : getIt().get<BatchRepository>()->getByItemId(item))
            if (b.batchNumber == number && b.warehouseId == warehouse)
                return b.quantity;
        return -1;
    }
};

// The whole way through: create an item with a secondary unit, a wholesale tier and opening stock
// in two batches; list it; adjust it; move part of it to the shop; see the history; delete the
// transfer and see the stock back.
TEST_F(InventoryFlowTest, CreateListAdjustTransferAndUndoTheTransfer)
{
    start();
    app->mainWindow()->resize(1366, 768);

    open("/warehouse");
    auto* warehouses = waitPage<WarehouseScreenDesktop>();
    ASSERT_NE(warehouses, nullptr);
    // The table fills after the page appears, hence the wait for both warehouses and not a direct
    // check.
    ASSERT_TRUE(waitFor([&] { return warehouses->findChild<QTableWidget*>(QStringLiteral("warehouseTable"))->rowCount() == 2; }));
    shot(QStringLiteral("items-01-warehouses"));

    open("/items");
    auto* list = waitPage<ItemScreenDesktop>();
    ASSERT_NE(list, nullptr);
    shot(QStringLiteral("items-02-empty-list"));
    list->openAddItem();
    auto* form = waitTop<ItemFormDesktop>();
    ASSERT_NE(form, nullptr);
    form->findChild<CommonTextField*>(QStringLiteral("itemName"))->setText(QStringLiteral("Kaju Katli 500g"));
    form->findChild<CommonTextField*>(QStringLiteral("itemCode"))->setText(QStringLiteral("890100200300"));
    form->findChild<CommonTextField*>(QStringLiteral("itemSalePrice"))->setText(QStringLiteral("450"));
    form->findChild<CommonTextField*>(QStringLiteral("itemPurchasePrice"))->setText(QStringLiteral("380"));
    form->findChild<CommonTextField*>(QStringLiteral("itemLowStock"))->setText(QStringLiteral("5"));

    form->openUnitDialog();
    auto* picker = waitTop<UnitSelectionScreenDesktop>();
    ASSERT_NE(picker, nullptr);
    picker->onPrimary(QStringLiteral("u-box"));
    picker->onSecondary(QStringLiteral("u-pcs"));
    QLineEdit* rate = nullptr;
    // Polled because the rate field may not exist yet right after the two units are chosen.
    ASSERT_TRUE(waitFor([&] { return (rate = picker->findChild<QLineEdit*>(QStringLiteral("typedRateField"))) != nullptr; }));
    // Typed as key events, so the field handles the rate as it would a user's input.
    QTest::keyClicks(rate, QStringLiteral("20"));
    // The pick lists show the units chosen.
    for (auto [name, id] : {std::pair{"primaryUnitPick", "u-box"}, std::pair{"secondaryUnitPick", "u-pcs"}}) {
        auto* pick = dynamic_cast<IdPickList*>(picker->findChild<QWidget*>(QString::fromLatin1(name)));
        ASSERT_NE(pick, nullptr) << name;
        EXPECT_EQ(pick->selectedItem().value_or(QString()), QString::fromLatin1(id)) << name;
    }
    shot(QStringLiteral("items-03-unit-picker"));
    QTest::mouseClick(picker->findChild<QPushButton*>(QStringLiteral("unitSelectionSave")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !form->unitSummary().isEmpty(); }));
    // Box is primary and Pieces secondary, so the typed 20 reads as twenty pieces to one box.
    EXPECT_EQ(form->unitSummary(), QStringLiteral("1 Box = 20.0 Pieces"));

    form->addWholesaleRow(QStringLiteral("10"), QStringLiteral("420"));
    form->selectWarehouse(QStringLiteral("wh-main"));
    // Shifts the dates by a month for each batch: the first runs from 5 January to 5 April 2026,
    // the second from 5 February to 5 May.
    int n = 0;
    for (auto [number, qty] : {std::pair{"KK-0126", "10"}, std::pair{"KK-0226", "6"}}) {
        ItemBatchRow* row = form->addBatchRow();
        row->numberField()->setText(QString::fromLatin1(number));
        row->setDates(QDateTime(QDate(2026, 1 + n, 5), QTime(0, 0)), QDateTime(QDate(2026, 4 + n, 5), QTime(0, 0)));
        row->quantityField()->setText(QString::fromLatin1(qty));
        row->mrpField()->setText(QStringLiteral("480"));
        row->sellingField()->setText(QStringLiteral("450"));
        ++n;
    }
    shot(QStringLiteral("items-04-item-form"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("itemFormSave")), Qt::LeftButton);
    // The form leaving the top is the sign that saving went through. The database is read only
    // after that.
    ASSERT_TRUE(waitFor([&] { return top<ItemFormDesktop>() == nullptr; }, 10000));
    // Only one item has been created, so the first row is the new one and gives its generated id.
    const QString id = getIt().get<AppDatabase>()->customSelect(QStringLiteral("SELECT id FROM items")).front().readText(QStringLiteral("id"));
    // Opening stock is the sum of both batches, 10 + 6 = 16.
    EXPECT_DOUBLE_EQ(stock(id, QStringLiteral("wh-main")), 16.0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM item_wholesale_prices WHERE item_id = ?"), id), 1);
    EXPECT_TRUE(getIt().get<ItemRepository>()->getSingleItem(id)->unitConversationId.has_value());

    // The list shows it with its live stock.
    ASSERT_TRUE(waitFor([&] {
        // With one item in the list, the first stock cell found is its cell. It can be missing
        // while the table is being rebuilt, so null just means another poll.
        auto* cell = list->table()->findChild<ItemStockCell*>();
        return cell && cell->value() == 16.0;
    }));
    shot(QStringLiteral("items-05-list"));

    // Adjust: 4 more into the first batch.
    QTest::mouseClick(list->table()->findChild<QToolButton*>(QStringLiteral("itemAdjustButton")), Qt::LeftButton);
    auto* adjust = waitTop<AdjustStockForm>();
    ASSERT_NE(adjust, nullptr);
    // The form fills in a warehouse by itself. Waiting for that first keeps it from overwriting
    // the explicit choice on the next line.
    ASSERT_TRUE(waitFor([&] { return !adjust->warehouse().isEmpty(); }));
    adjust->chooseWarehouse(QStringLiteral("wh-main"));
    // Batch ids are generated on saving, so the batch is found by its number and then chosen by
    // id.
    QString first;
    for (const auto& b : adjust->batches())
        if (b.batchNumber == QStringLiteral("KK-0126"))
            first = b.id;
    adjust->chooseBatch(first);
    adjust->findChild<CommonTextField*>(QStringLiteral("adjustQuantity"))->setText(QStringLiteral("4"));
    adjust->findChild<CommonTextField*>(QStringLiteral("adjustPrice"))->setText(QStringLiteral("380"));
    shot(QStringLiteral("items-06-adjust"));
    ASSERT_TRUE(adjust->submit());
    ASSERT_TRUE(waitFor([&] { return top<AdjustStockForm>() == nullptr; }));
    // 16 + 4 = 20 in the warehouse, and 10 + 4 = 14 in the adjusted batch. The other batch keeps
    // its 6.
    EXPECT_DOUBLE_EQ(stock(id, QStringLiteral("wh-main")), 20.0);
    EXPECT_DOUBLE_EQ(batch(id, QStringLiteral("KK-0126"), QStringLiteral("wh-main")), 14.0);

    // Transfer 5 of the first batch to the shop.
    open("/stock_transfer");
    auto* transfer = waitPage<StockTransferScreenDesktop>();
    ASSERT_NE(transfer, nullptr);
    QTest::qWait(50);
    transfer->chooseFrom(QStringLiteral("wh-main"));
    transfer->chooseTo(QStringLiteral("wh-shop"));
    // The batches of the item are loaded by this task, so it has to finish before
    // availableBatches() is read.
    waitForTask(transfer->chooseItem(id));
    ASSERT_EQ(transfer->availableBatches().size(), 2u);
    std::vector<BatchModel> picks;
    // Taken by value, so that setting the quantity leaves the screen's own list alone. In a picked
    // batch the quantity is the amount to move, here 5 out of 14.
    for (auto b : transfer->availableBatches())
        if (b.batchNumber == QStringLiteral("KK-0126")) {
            b.quantity = 5;
            picks.push_back(b);
        }
    transfer->setPickedBatches(picks);
    ASSERT_TRUE(transfer->addItem());
    ASSERT_EQ(transfer->rows().size(), 1u);
    EXPECT_EQ(transfer->rows().front().transfer, 5);
    shot(QStringLiteral("items-07-transfer"));
    ASSERT_TRUE(transfer->save());
    // Saving leads on to the history page without a route being opened here, so its arrival also
    // shows that the save finished.
    auto* history = waitPage<StockTransactionHistoryScreenDesktop>();
    ASSERT_NE(history, nullptr);
    // Main drops to 20 - 5 = 15 and its batch to 14 - 5 = 9. The shop gets a batch of its own
    // under the same number, holding the 5 moved.
    EXPECT_DOUBLE_EQ(stock(id, QStringLiteral("wh-main")), 15.0);
    EXPECT_DOUBLE_EQ(stock(id, QStringLiteral("wh-shop")), 5.0);
    EXPECT_DOUBLE_EQ(batch(id, QStringLiteral("KK-0126"), QStringLiteral("wh-main")), 9.0);
    EXPECT_DOUBLE_EQ(batch(id, QStringLiteral("KK-0126"), QStringLiteral("wh-shop")), 5.0);
    ASSERT_TRUE(waitFor([&] { return history->table()->rowCount() == 1; }));
    QTest::qWait(400);
    shot(QStringLiteral("items-08-history"));

    // The list shows each warehouse's stock of the item when that warehouse is chosen.
    open("/items");
    list = waitPage<ItemScreenDesktop>();
    ASSERT_NE(list, nullptr);
    // "all" must show the sum over both warehouses, 5 + 15 = 20, the same total as before the
    // transfer.
    for (auto [warehouse, expected] : {std::pair{"wh-shop", 5.0}, std::pair{"wh-main", 15.0}, std::pair{"all", 20.0}}) {
        list->setWarehouseChoice(QString::fromLatin1(warehouse));
        EXPECT_TRUE(waitFor([&] {
            auto* cell = list->table()->findChild<ItemStockCell*>();
            return cell && cell->value() == expected;
        })) << warehouse;
        if (QByteArray(warehouse) == "wh-shop")
            shot(QStringLiteral("items-08b-list-shop-stock"));
    }

    // The warehouse with stock cannot be deleted.
    open("/warehouse");
    auto* whs = waitPage<WarehouseScreenDesktop>();
    ASSERT_TRUE(waitFor([&] { return whs->findChild<QTableWidget*>(QStringLiteral("warehouseTable"))->rowCount() == 2; }));
    whs->deleteWarehouse(QStringLiteral("wh-shop"));
    confirmDelete();
    ASSERT_TRUE(waitFor([&] { return std::holds_alternative<WarehouseLoaded>(whs->cubit()->state()); }));
    QTest::qWait(100);
    // Read from the repository and not from the screen: a refused deletion leaves the row without
    // a deletion time.
    EXPECT_FALSE(getIt().get<WarehouseRepository>()->getWarehouseById(QStringLiteral("wh-shop"))->deletedAt.has_value());
    shot(QStringLiteral("items-09-warehouse-in-use"));
    app->navigator()->pop();

    // Delete the transfer: both stocks and both batches are back, and the deletion is queued or sent.
    open("/stock_transaction_history");
    history = waitPage<StockTransactionHistoryScreenDesktop>();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(waitFor([&] { return history->table()->rowCount() == 1; }));
    // All three filters are left empty, so the one transfer saved above is expected whatever its
    // warehouses or dates.
    const auto transfers = getIt().get<StockInternalTransferRepository>()->getTransfers(std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(transfers.size(), 1u);
    history->deleteTransfer(transfers.front());
    confirmDelete();
    // The shop reaching zero is used as the sign that the deletion was carried out. The main
    // figures are then checked once: 15 + 5 = 20 for the stock and 9 + 5 = 14 for the batch.
    ASSERT_TRUE(waitFor([&] { return stock(id, QStringLiteral("wh-shop")) == 0.0; }));
    EXPECT_DOUBLE_EQ(stock(id, QStringLiteral("wh-main")), 20.0);
    EXPECT_DOUBLE_EQ(batch(id, QStringLiteral("KK-0126"), QStringLiteral("wh-main")), 14.0);
    // The shop's batch may either stay with quantity 0 or be gone, for which batch() gives -1. The
    // maximum turns both into 0, so either is accepted.
    EXPECT_DOUBLE_EQ(std::max(0.0, batch(id, QStringLiteral("KK-0126"), QStringLiteral("wh-shop"))), 0.0);
    ASSERT_TRUE(waitFor([&] { return std::holds_alternative<StockTransactionHistoryLoaded>(history->cubit()->state()); }));
    shot(QStringLiteral("items-10-history-after-delete"));

    open("/items");
    ASSERT_NE(waitPage<ItemTabContent>(), nullptr);
    auto* tabs = page<ItemTabContent>();
    // The tab indexes used below are valid only once all three labels are there.
    ASSERT_TRUE(waitFor([&] { return tabs->tabLabels().size() == 3; }));
    tabs->selectTab(1);
    QTest::qWait(300);
    shot(QStringLiteral("items-11-categories"));
    tabs->selectTab(2);
    QTest::qWait(300);
    shot(QStringLiteral("items-12-units"));
}

// "Generate Barcode" opens the label composer beside the list; the button is there only for a
// user who may generate barcodes, as "Add Item" only for one who may add items.
TEST_F(InventoryFlowTest, GenerateBarcodeOpensTheLabelComposer)
{
    start();
    open("/items");
    auto* list = waitPage<ItemScreenDesktop>();
    ASSERT_NE(list, nullptr);
    auto* button = list->findChild<QPushButton*>(QStringLiteral("generateBarcodeButton"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    auto* composer = waitTop<BarcodeGeneratorScreen>();
    ASSERT_NE(composer, nullptr);
    QTest::qWait(400);
    shot(QStringLiteral("items-13-barcode-generator"));
    ModalOverlay::of(composer)->closeWith();
    EXPECT_TRUE(waitFor([&] { return top<BarcodeGeneratorScreen>() == nullptr; }));
}

// Signs in a user who may view and edit items but has no right to add them or to generate
// barcodes.
class ItemListRightsTest : public ItemScreensTest {
protected:
    void SetUp() override
    {
        // Calls FrameTest's set-up directly, passing over the one of ItemScreensTest, so the user
        // seeded below is the one signed in. The company and the user have to exist before
        // signIn().
        FrameTest::SetUp();
        seedCompanies();
        seedUser(false, {QStringLiteral("view_item"), QStringLiteral("edit_item")});
        signIn();
    }
};

TEST_F(ItemListRightsTest, AUserWithoutTheRightsSeesNeitherGenerateBarcodeNorAddItem)
{
    start();
    app->navigator()->pushNamed(QStringLiteral("/items"));
    ItemScreenDesktop* list = nullptr;
    ASSERT_TRUE(waitFor([&] { return (list = page<ItemScreenDesktop>()) != nullptr; }));
    EXPECT_EQ(list->findChild<QPushButton*>(QStringLiteral("generateBarcodeButton")), nullptr);
    EXPECT_EQ(list->findChild<QPushButton*>(QStringLiteral("addItemButton")), nullptr);
    // Calls the action directly, without its button, to show that the right is also checked there
    // and not only when the button is built.
    list->openBarcodeGenerator();
    // Something that should not appear cannot be polled for, so the composer gets a fixed time in
    // which it could have opened.
    QTest::qWait(100);
    EXPECT_EQ(top<BarcodeGeneratorScreen>(), nullptr);
}

// Opening and closing the item forms from the list and from a row leaves the shared holders as
// they were: the form builders hold the holders, and a builder destroyed twice took one
// reference too many each time (and freed the holders under the list at the end).
TEST_F(InventoryFlowTest, TheItemFormsLeaveTheSharedHoldersAsTheyWere)
{
    start();
    open("/items");
    auto* list = waitPage<ItemScreenDesktop>();
    ASSERT_NE(list, nullptr);
    // These two pointers add a reference each, but they are held before the counts are taken and
    // until the end, so they do not disturb the comparison.
    const std::shared_ptr<ItemCubit> items = getIt().get<ItemCubit>();
    const std::shared_ptr<UnitCubit> units = getIt().get<UnitCubit>();
    // Taken while the list is open, so the references held by the list are part of the baseline.
    const long itemRefs = items.use_count();
    const long unitRefs = units.use_count();

    // This item exists only in memory. The edit form is opened from the values passed to it and
    // closed again without saving.
    ItemWithRelational existing;
    existing.item.id = QStringLiteral("item-x");
    existing.item.companyId = kCompanyId;
    existing.item.name = QStringLiteral("Moong Dal 1kg");
    // Add and edit are each opened twice and compared with the same baseline, so a reference lost
    // or kept by one opening shows at once, and the failure text names the form and the round.
    for (int round = 0; round < 2; ++round) {
        for (bool edit : {false, true}) {
            if (edit)
                ItemTableDataSource::editItem(list, itemHoldersFromRegistry(), existing, std::nullopt);
            else
                list->openAddItem();
            auto* form = waitTop<ItemFormDesktop>();
            ASSERT_NE(form, nullptr) << (edit ? "edit" : "add");
            ModalOverlay::of(form)->closeWith(false);
            ASSERT_TRUE(waitFor([&] { return top<ItemFormDesktop>() == nullptr; }));
            // The overlay leaves the top before all its objects need be destroyed. The event loop
            // gets time for deferred deletions, as a form still waiting for its deletion could
            // hold extra references.
            QTest::qWait(50);
            EXPECT_EQ(items.use_count(), itemRefs) << (edit ? "edit" : "add") << " round " << round;
            EXPECT_EQ(units.use_count(), unitRefs) << (edit ? "edit" : "add") << " round " << round;
        }
    }
}

} // namespace
