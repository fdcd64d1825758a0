/*
 * Checks that every place showing an item's stock agrees with the sum of its stock movements, and
 * that opening stock is valued at cost. The fixture books documents, adjustments and transfers
 * through the same cubits the app uses, then figures() reads the list, detail, picker and batch
 * dialog while movementTotal() adds up the movements on its own. The long test is one running
 * story: each step builds on the stock, ids and batches the steps before it left. A second device
 * is played by requests put directly to the test server, which the app learns of only through
 * pull().
 */
#include "item_screens_fixture.h"
#include "composition/holders_from_registry.h"
#include "support/document_lines.h"
#include "support/fresh_state.h"

#include "api/requests/item_sync_payload.h"
#include "composition/document_registrations.h"
#include "cubit/item/item_cubit.h"
#include "cubit/master_data_sync/master_data_sync_cubit.h"
#include "cubit/purchase/purchase_cubit.h"
#include "cubit/sale/sale_cubit.h"
#include "composition/stock_holder_registrations.h"
#include "cubit/stock_internal_transfer/stock_internal_transfer_cubit.h"
#include "cubit/stock_transaction/stock_transaction_cubit.h"
#include "cubit/stock_transaction_history/stock_transaction_history_cubit.h"
#include "repositories/item_repository.h"
#include "repositories/party_repository.h"
#include "repositories/purchase_item_repository.h"
#include "repositories/purchase_repository.h"
#include "repositories/sale_item_repository.h"
#include "repositories/sale_repository.h"
#include "repositories/stock_internal_transfer_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "db/sync_queue_repository.h"
#include "db/tables/transaction_types_table.h"
#include "screens/items/item_batch_row.h"
#include "sync/sync_manager.h"
#include "screens/items/item_detail_screen_desktop.h"
#include "screens/items/item_form_desktop.h"
#include "screens/items/item_table_rows.h"
#include "screens/items/items_support.h"
#include "utils/amounts/amount_text.h"
#include "utils/utills.h"
#include "widgets/common/common_text_field.h"
#include "widgets/line_items/batch_selection_dialog.h"

#include <QLabel>

#include <functional>
#include <map>

namespace {

using Json = nlohmann::ordered_json;

const QString kMain = QStringLiteral("wh-main");
const QString kShop = QStringLiteral("wh-shop");

// A first day of a shop with a batch item: every kind of stock movement in turn, each followed
// by a sync with the stand-in, and after each the four places that show the item's stock.
class StockFiguresTest : public ItemScreensTest {
protected:
    void seedBooks()
    {
        test_support::seedTransactionTypes(*getIt().get<AppDatabase>(),
                                           {{"tt-pb", 2, 2, "tt-pb"}, {"tt-pr", 3, 1, "tt-pr"}, {"tt-sb", 5, 1, "tt-sb"}, {"tt-sr", 6, 2, "tt-sr"}});
        // These ids are the ones sale() and purchase() write on their documents as customer and
        // vendor.
        for (auto [id, type] : {std::pair{"cust-1", 1}, std::pair{"supp-1", 2}})
            test_support::seedParty({.id = QString::fromLatin1(id), .name = QString::fromLatin1(id), .type = type, .totalBalance = 0, .typeOfBalance = 1,
                                     .createdAt = QDateTime::currentDateTime()});
    }

    // The item: Box with Pieces (10 to a box), bought at 20, sold at 30, an opening batch of 100.
    void createItem()
    {
        // Leaves the new item's id in the item member, which the later helpers read; nothing else
        // in the fixture works before that.
        auto cubit = std::make_shared<ItemCubit>(itemStoresOf(getIt()));
        ItemForm f{.name = QStringLiteral("Amoxicillin 250"), .purchasePrice = 20, .sellingPrice = 30,
                   .primaryUnitId = QStringLiteral("u-box"), .secondaryUnitId = QStringLiteral("u-pcs"), .conversionRate = 10,
                   .warehouseId = kMain};
        BatchModel b = test_support::formBatch(QStringLiteral("batch-open"), QStringLiteral("AMX-01"), 100, 35, 30, QDate(2028, 1, 1));
        // Equal to the item's purchase price, so the opening 100 boxes cost 20 each.
        b.costPrice = 20;
        f.batches = {b};
        waitForTask(cubit->saveItem(f));
        ASSERT_TRUE(std::holds_alternative<ItemSaved>(cubit->state()));
        item = *std::get<ItemSaved>(cubit->state()).itemId;
        cubit->close();
    }

    // Stock taken out of the opening batch in the main godown, today.
    StockAdjustmentForm outOfOpeningBatch(double quantity, double pricePerUnit, const QString& unit) const
    {
        // Quantity and price both count in the unit passed: 40 pieces at 2 are the same 80 in
        // money as 4 boxes at 20.
        StockAdjustmentForm f{.itemId = item, .warehouseId = kMain, .type = QStringLiteral("out"), .quantity = quantity,
                              .pricePerUnit = pricePerUnit, .unitId = unit, .date = QDateTime::currentDateTime(),
                              .batchId = QStringLiteral("batch-open")};
        return f;
    }

    // A reference to a batch rather than a full one: id, quantity and a number made from the id,
    // so "batch-open" gets "BATCH-OPEN" and not AMX-01. The quantity is in the unit of the line it
    // belongs to.
    static BatchModel pick(const QString& id, double quantity)
    {
        BatchModel b;
        b.id = id;
        b.batchNumber = id.toUpper();
        b.quantity = quantity;
        return b;
    }
    SaleItemModel saleLine(double qty, const QString& lineId, const QString& unit = QStringLiteral("u-box")) const
    {
        // The price is 30 for boxes and pieces alike; the callers compare stock, not the money on
        // the bill.
        return test_support::untaxedLine<SaleItemModel>(item, qty, 30, unit, lineId);
    }
    PurchaseItemModel purchaseLine(double qty, const QString& lineId) const
    {
        return test_support::untaxedLine<PurchaseItemModel>(item, qty, 20, QStringLiteral("u-box"), lineId);
    }
    // A document of the main godown dated now, made by the user, totalling its lines.
    template <typename Header, typename Line>
    Header headerOf(qint64 type, const QString& number, const std::vector<Line>& lines) const
    {
        auto h = test_support::documentHeader<Header>({kCompanyId, type, number, QDateTime::currentDateTimeUtc(), kMain, kUserId});
        double total = 0;
        for (const auto& l : lines)
            total += l.totalAmount;
        // Both totals are the same sum because the lines are untaxed.
        h.totalAmount = h.totalAmountWithTax = total;
        return h;
    }
    // Books a sale document and returns its saved id, or an empty string if none was saved. The
    // cases pass type 2 for a bill and 3 for a return; picks are keyed by line id, so each key
    // must equal the lineId given to saleLine().
    QString sale(qint64 type, const QString& number, std::vector<SaleItemModel> lines, BatchSelections picks)
    {
        // The header has to be made first: it adds up the lines, which are moved away in the call
        // below.
        SaleModel s = headerOf<SaleModel>(type, number, lines);
        s.status = DocumentStatus::active;
        s.customerId = QStringLiteral("cust-1");
        SaleCubit cubit(documentHolderStoresOf(getIt()));
        waitForTask(cubit.createSaleOrder(std::move(lines), Json::array(), {}, s, std::nullopt, std::move(picks)));
        EXPECT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << number.toStdString();
        EXPECT_TRUE(test_support::documentSendsEnded()); // the bill reaches the stand-in as it is made
        return cubit.lastSavedId().value_or(QString());
    }
    // The counterpart of sale() for the supplier. For a bill the batches describe new stock in
    // full; for a return they only point at a stored batch through pick().
    QString purchase(qint64 type, const QString& number, std::vector<PurchaseItemModel> lines, BatchSelections batches)
    {
        PurchaseModel p = headerOf<PurchaseModel>(type, number, lines);
        p.vendorId = QStringLiteral("supp-1");
        PurchaseCubit cubit(documentHolderStoresOf(getIt()));
        waitForTask(cubit.createPurchaseOrder({}, std::move(batches), std::move(lines), Json::array(), {}, p));
        EXPECT_TRUE(std::holds_alternative<PurchaseSuccess>(cubit.state())) << number.toStdString();
        EXPECT_TRUE(test_support::documentSendsEnded());
        return cubit.lastSavedId().value_or(QString());
    }
    // Rewrites a stored one-line bill as a number of boxes, whatever unit it was made in: the 200
    // pieces of the second bill become 15 boxes with an amount of 450. It starts from the stored
    // header and line so that their ids stay the same and the save is an edit, not a new bill.
    void editBill(const QString& id, double boxes)
    {
        auto stored = *getIt().get<SaleRepository>()->getById(id);
        auto lines = getIt().get<SaleItemRepository>()->getBySaleId(id);
        ASSERT_EQ(lines.size(), 1u);
        lines[0].quantity = boxes;
        lines[0].unitId = QStringLiteral("u-box");
        lines[0].subTotal = lines[0].totalAmount = lines[0].taxableAmount = boxes * 30;
        stored.totalAmount = stored.totalAmountWithTax = boxes * 30;
        SaleCubit cubit(documentHolderStoresOf(getIt()));
        // The pick is keyed by the stored line's id and replaces the batch quantity together with
        // the line's; both must name the same number of boxes.
        waitForTask(cubit.updateSale(stored, lines, {}, Json::array(), {},
                                     BatchSelections{{*lines[0].id, {pick(QStringLiteral("batch-open"), boxes)}}}));
        EXPECT_TRUE(std::holds_alternative<SaleSuccess>(cubit.state())) << id.toStdString();
        EXPECT_TRUE(test_support::documentSendsEnded());
    }
    // With a movement id the form replaces that adjustment, without one it books a new adjustment.
    void adjust(StockAdjustmentForm form, std::optional<QString> movement = std::nullopt)
    {
        auto cubit = std::make_shared<StockTransactionCubit>(stockMovementStoresOf(getIt()));
        if (movement)
            waitForTask(cubit->editStockAdjustment(*movement, std::move(form)));
        else
            waitForTask(cubit->insertStockAdjustment(std::move(form)));
        EXPECT_TRUE(std::holds_alternative<StockTransactionSuccess>(cubit->state()));
        cubit->close();
    }
    QString adjustmentId()
    {
        // There is no order in the query, so it fits only while at most one adjustment is live;
        // the cases use it before the other device books its own.
        const auto rows = getIt().get<AppDatabase>()->customSelect(
            QStringLiteral("SELECT id FROM stock_transaction WHERE transaction_type = 'stock_adjustment' AND deleted_at IS NULL"));
        return rows.empty() ? QString() : rows.front().readText(QStringLiteral("id"));
    }
    QString purchasedBatch()
    {
        // Found by its number instead of the id the bill passed in, so the steps do not depend on
        // that id being kept. The warehouse belongs to the search because a batch with the same
        // number may stand in the shop after a transfer.
        const auto rows = getIt().get<AppDatabase>()->customSelect(
            QStringLiteral("SELECT id FROM batches WHERE batch_number = 'AMX-02' AND deleted_at IS NULL AND warehouse_id = ?"), {db::toSql(kMain)});
        return rows.empty() ? QString() : rows.front().readText(QStringLiteral("id"));
    }

    // A request of another device of the same company, straight to the stand-in.
    void fromOtherDevice(const QString& path, const Json& body)
    {
        // Goes past the app's own client and queue, so nothing changes on this device until the
        // next pull(). The other device's token must have been issued before.
        testserver::ServerRequest r;
        r.method = "POST";
        r.path = QStringLiteral("/api") + path;
        r.body = QByteArray::fromStdString(body.dump());
        r.headers.insert("authorization", "Bearer " + otherToken.toUtf8());
        r.headers.insert("content-type", "application/json");
        const auto reply = server->dispatch(r);
        ASSERT_EQ(reply.status, 200) << reply.body.dump();
    }

    void pull()
    {
        auto cubit = std::make_shared<MasterDataSyncCubit>(getIt().get<ApiClient>());
        waitForTask(cubit->syncMasterData());
        // The message is read only when there is a failure; the pointer is null otherwise.
        const auto* failed = std::get_if<MasterDataSyncFailure>(&cubit->state());
        EXPECT_FALSE(failed) << (failed ? failed->message.toStdString() : std::string());
        // Runs the event loop for a moment so that work queued by the sync can finish before
        // figures are read.
        QTest::qWait(20);
    }

    // The item's live stock-moving movements, in boxes, in one warehouse or all.
    double movementTotal(std::optional<QString> warehouse = std::nullopt)
    {
        // The yardstick for the other figures: it takes the movements themselves and none of the
        // stored stock rows or batch quantities. A transfer leaves the sum over all warehouses as
        // it was, since what goes out of one comes into the other.
        auto movements = getIt().get<StockTransactionRepository>();
        const auto stored = getIt().get<ItemRepository>()->getSingleItem(item);
        double total = 0;
        for (const auto& m : movements->getTransactionsByItemId(item, 1000, 0)) {
            const auto& t = m.stockTransaction;
            // Movement types that do not move stock must stay out of the sum, and so must other
            // warehouses when one is asked for.
            if (!StockTransactionRepository::movesStock(t.transactionType) || (warehouse && t.warehouseId != *warehouse))
                continue;
            // Each movement may be in its own unit, so it is brought to boxes before adding: an
            // adjustment of 40 pieces counts as 4.
            const double q = movements->getBaseQuantity(t, *stored, *getIt().get<UnitConversationRepository>()).quantity;
            total += t.type == QLatin1String("in") ? q : -q;
        }
        return total;
    }

    // The numbers start at -1, which no step expects, so a figure that could not be read fails its
    // check instead of passing for zero stock.
    struct Figures {
        double list = -1, detail = -1, picker = -1, batches = -1;
        QString detailText, batchText;
    };
    // Opens each of the four places afresh, so every figure comes from stored data and not from a
    // widget left over from the step before. The warehouse matters only to the picker and the
    // batch dialog; list and detail show the item over all warehouses.
    Figures figures(const QString& warehouse)
    {
        Figures f;
        {
            ItemStockCell cell(item, std::nullopt, std::nullopt);
            QTest::qWait(20);
            f.list = cell.value();
        }
        auto holders = itemHoldersFromRegistry(true);
        {
            // Kept in its own block so the screen is gone before the holders it was given are
            // closed at the end.
            ItemDetailScreenDesktop detail(ItemWithRelational{*getIt().get<ItemRepository>()->getSingleItem(item), std::nullopt, std::nullopt},
                                           holders);
            QTest::qWait(20);
            f.detail = detail.availableQuantity();
            // The cards in order: item code, "In Stock", stock value.
            const auto cards = detail.findChildren<ItemSummaryCard*>();
            // With any other number of cards the text stays empty and the comparison in the test
            // fails.
            if (cards.size() == 3)
                f.detailText = cards[1]->valueLabel()->text();
        }
        const auto candidates = waitForTask(holders.items->fetchItemsForOrderItemTable(10, warehouse, {item}, 0, std::nullopt));
        // The item must come back exactly once; if it is missing or doubled, the picker figure
        // stays -1.
        if (candidates.size() == 1)
            f.picker = candidates.front().availableQuantity;
        const auto batches = waitForTask(holders.items->getBatchesForItem(item, warehouse));
        {
            BatchSelectionDialog dialog(batches, [](const std::vector<BatchModel>&) {}, std::nullopt, false);
            f.batchText = dialog.findChild<QLabel*>(QStringLiteral("batchAvailableTotal"))->text();
            // Set to zero here because the sum starts from it; an item without batches then counts
            // as 0, not -1. The dialog's own label is kept next to it, so a wrong sum in the
            // dialog shows up as well.
            f.batches = 0;
            for (const auto& b : batches)
                f.batches += b.quantity;
        }
        holders.items->close();
        holders.movements->close();
        return f;
    }

    // The stand-in's copy of the item's stock row in the warehouse.
    std::optional<double> serverStock(const QString& warehouse)
    {
        for (const auto& r : server->store().records(QStringLiteral("warehouses_item"), kCompanyId)) {
            const auto& d = r.data;
            // The type is tested before the text is read, since get() throws on a value of another
            // type.
            if (d.value("item_id", Json()).is_string() && QString::fromStdString(d["item_id"].get<std::string>()) == item
                && QString::fromStdString(d.value("warehouse_id", std::string())) == warehouse && d["available_quantity"].is_number())
                return d["available_quantity"].get<double>();
        }
        // No matching row is told apart from a row with zero stock.
        return std::nullopt;
    }

    // Id of the item under test, set by createItem() or by the test itself; figures(),
    // movementTotal() and serverStock() all look it up.
    QString item;
    QString otherToken;
};

} // namespace

// The expected boxes follow from one another: 100 + 200 - 10 - 20 = 270, then 275 after the edit,
// 280 and 250 after the returns, 240 and 246 after the adjustment, 256 once the first bill is
// gone. Changing, removing or reordering a step shifts the totals of all that follow.
TEST_F(StockFiguresTest, EveryPlaceShowsTheStockTheMovementsAddUpToAfterEachKindOfMovement)
{
    start();
    seedBooks();
    // Same user and company but another device id, so what it sends counts as coming from
    // elsewhere.
    otherToken = server->issueToken(testserver::AuthContext{kUserId, kCompanyId, QStringLiteral("OTHER-DEVICE")});
    createItem();
    // A failed ASSERT in createItem() leaves only that function; this check is what ends the test
    // then.
    ASSERT_FALSE(item.isEmpty());

    // Both ids live outside the cases because one step fills them and a later one edits or deletes
    // that bill; the lambdas hold them by reference.
    QString secondBill;
    QString firstBill;
    const QString otherMovement = QStringLiteral("mv-other-device");
    // Used twice with the same movement id: first to book the adjustment, then to send it again as
    // deleted.
    auto otherAdjustment = [&](bool deleted) {
        // What the other device sends for a stock adjustment of 6 boxes out of the opening batch:
        // the movement, its stock row and the batch as that device holds them after it.
        StockTransactionModel m;
        m.id = otherMovement;
        m.warehouseId = kMain;
        m.itemId = item;
        m.quantity = 6;
        m.type = QStringLiteral("out");
        m.pricePerUnit = 20;
        m.stockValue = 120;
        m.transactionType = QStringLiteral("stock_adjustment");
        m.unitId = QStringLiteral("u-box");
        m.batchId = QStringLiteral("batch-open");
        m.transactionDate = m.createdAt = m.updatedAt = QDateTime::currentDateTimeUtc();
        // Deletion is the same movement with a deletion time, not a separate request.
        if (deleted)
            m.deletedAt = m.updatedAt;
        StockTransactionSyncPayload payload;
        payload.stockTransaction = m;
        auto row = *getIt().get<WarehousesItemsRepository>()->getWarehouseItem(item, kMain);
        // Starts from this device's stored row, which matches the server's after the step before:
        // 256 - 6 gives 250, and 250 + 6 gives 256 when the adjustment is deleted.
        row.availableQuantity += deleted ? 6 : -6;
        payload.warehouseItem = row;
        auto batch = *getIt().get<BatchRepository>()->getById(QStringLiteral("batch-open"));
        // The batch moves with the stock row, so the batches still add up to it: 86 in AMX-01 and
        // 170 in AMX-02 make 256, and 80 and 170 make 250.
        batch.quantity += deleted ? 6 : -6;
        payload.batches = {batch};
        fromOtherDevice(QStringLiteral("/stock-transaction/sync"), payload.toJson());
    };

    // One step of the story with the stock expected after it; the two numbers differ only while
    // part of the stock is in the shop.
    struct Case {
        const char* what;
        std::function<void()> act;
        double total;    // the item's stock, all warehouses
        double main;     // its stock in the main godown
    };
    // Run from top to bottom. The first step does nothing, as createItem() has already booked the
    // opening stock.
    const std::vector<Case> cases = {
        {"opening stock of 100 in batch AMX-01", [] {}, 100, 100},
        {"purchase bill of 200 into batch AMX-02",
         [&] {
             // The bill brings in a new batch, so number, item, warehouse, prices and dates are
             // filled in; a pick alone would carry only id and quantity.
             BatchModel b = pick(QStringLiteral("batch-bought"), 200);
             b.batchNumber = QStringLiteral("AMX-02");
             b.itemId = item;
             b.warehouseId = kMain;
             b.mrp = 35;
             b.costPrice = 20;
             b.sellingPrice = 30;
             b.manufacturingDate = QDateTime(QDate(2026, 2, 1), QTime(0, 0));
             b.expiryDate = QDateTime(QDate(2028, 2, 1), QTime(0, 0));
             purchase(2, QStringLiteral("PB-1"), {purchaseLine(200, QStringLiteral("pl-1"))}, {{QStringLiteral("pl-1"), {b}}});
         },
         300, 300},
        {"sale bill of 10",
         [&] { firstBill = sale(2, QStringLiteral("INV-1"), {saleLine(10, QStringLiteral("sl-1"))}, {{QStringLiteral("sl-1"), {pick(QStringLiteral("batch-open"), 10)}}}); },
         290, 290},
        {"sale bill of 20 (200 pieces)",
         [&] {
             // Line and pick are both in pieces: 200 at 10 to a box take 20 boxes, from 290 down
             // to 270. A figure that forgot the conversion would be 180 boxes lower.
             secondBill = sale(2, QStringLiteral("INV-2"), {saleLine(200, QStringLiteral("sl-2"), QStringLiteral("u-pcs"))},
                               {{QStringLiteral("sl-2"), {pick(QStringLiteral("batch-open"), 200)}}});
         },
         270, 270},
        {"that bill edited to 15 boxes", [&] { editBill(secondBill, 15); }, 275, 275},
        {"that bill edited to 14, back to 15 while offline, and a sync before the queue goes out",
         [&] {
             // The server learns of 14 boxes, while the return to 15 is made offline and waits in
             // the queue. The pull that follows therefore meets a server row of 276 and must not
             // overwrite the 275 of this device.
             editBill(secondBill, 14);
             NetworkHelper::setOverrideForTests(false);
             editBill(secondBill, 15);
             NetworkHelper::setOverrideForTests(true);
         },
         275, 275},
        {"sale return of 5", [&] { sale(3, QStringLiteral("SR-1"), {saleLine(5, QStringLiteral("sr-1"))}, {{QStringLiteral("sr-1"), {pick(QStringLiteral("batch-open"), 5)}}}); },
         280, 280},
        {"purchase return of 30 from AMX-02",
         [&] { purchase(3, QStringLiteral("PR-1"), {purchaseLine(30, QStringLiteral("pr-1"))}, {{QStringLiteral("pr-1"), {pick(purchasedBatch(), 30)}}}); },
         250, 250},
        {"the item's sale price changed in its edit form",
         [&] {
             // Opened as the item list opens it: with the item's unit and its conversion.
             auto holders = itemHoldersFromRegistry(true);
             // Both the unit and the conversion ids are dereferenced below; createItem() gave the
             // item two units, so they are set.
             const auto stored = *getIt().get<ItemRepository>()->getSingleItem(item);
             auto* form = new ItemFormDesktop(holders,
                                              ItemWithRelational{stored, std::nullopt, getIt().get<UnitRepository>()->getUnitById(*stored.unitId)},
                                              getIt().get<UnitConversationRepository>()->getConversationById(*stored.unitConversationId));
             form->resize(1100, 700);
             form->show();
             // Becomes null if the form is destroyed after saving, which makes the delete further
             // down harmless in either case.
             QPointer<ItemFormDesktop> guard(form);
             // The batches arrive after the form is shown; the edit waits for them so that it is
             // saved with the form fully loaded.
             ASSERT_TRUE(waitFor([&] { return form->batchesLoaded(); }));
             form->findChild<CommonTextField*>(QStringLiteral("itemSalePrice"))->setText(QStringLiteral("32"));
             ASSERT_TRUE(form->save());
             // save() returning true only means the save was started; the holder's state tells
             // when the item is stored. Changing a price must leave the stock at 250.
             ASSERT_TRUE(waitFor([&] { return std::holds_alternative<ItemSaved>(holders.items->state()); }));
             EXPECT_EQ(getIt().get<ItemRepository>()->getSingleItem(item)->sellingPrice, 32);
             delete guard.data();
             holders.items->close();
             holders.movements->close();
         },
         250, 250},
        {"stock adjustment: 10 out of AMX-01",
         [&] { adjust(outOfOpeningBatch(10, 20, QStringLiteral("u-box"))); },
         240, 240},
        {"that adjustment changed to 40 pieces",
         [&] { adjust(outOfOpeningBatch(40, 2, QStringLiteral("u-pcs")), adjustmentId()); },
         246, 246},
        {"transfer of 20 boxes of AMX-02 to the shop",
         [&] {
             // Twenty boxes leave the main godown for the shop: 246 in all, 226 here.
             TransferItem line{.name = QStringLiteral("Amoxicillin 250"), .transfer = 20, .itemId = item, .unit = QStringLiteral("u-box"),
                               .batches = {pick(purchasedBatch(), 20)}};
             auto cubit = std::make_shared<StockInternalTransferCubit>(stockTransferStoresOf(getIt()));
             waitForTask(cubit->completeTransfer(getIt().get<WarehouseRepository>()->getWarehouseById(kMain),
                                                 getIt().get<WarehouseRepository>()->getWarehouseById(kShop), {line}));
             // Compared with an optional holding true, so a state that never got a result fails
             // just like a failed transfer.
             EXPECT_EQ(cubit->state().success, std::optional<bool>(true)) << cubit->state().message.toStdString();
         },
         246, 226},
        {"that transfer deleted",
         [&] {
             auto transfers = getIt().get<StockInternalTransferRepository>();
             const auto list = transfers->getTransfers(std::nullopt, std::nullopt, std::nullopt);
             // Only one transfer has been made, so the front of the list is surely the one to
             // delete.
             ASSERT_EQ(list.size(), 1u);
             auto cubit = std::make_shared<StockTransactionHistoryCubit>(stockHistoryStoresOf(getIt()));
             waitForTask(cubit->deleteTransfer(list.front().id));
             cubit->close();
         },
         246, 246},
        {"the first bill deleted",
         [&] {
             SaleCubit cubit(documentHolderStoresOf(getIt()));
             // Gives back the 10 boxes of the first bill, 246 to 256.
             waitForTask(cubit.deleteSaleOrder(firstBill));
         },
         256, 256},
        {"an adjustment of 6 out, booked on another device", [&] { otherAdjustment(false); }, 250, 250},
        {"that adjustment deleted on the other device", [&] { otherAdjustment(true); }, 256, 256},
    };

    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An ASSERT that fails inside a step leaves only its lambda; the checks below still run
        // and report under the step's name.
        c.act();
        // The saves reached the stand-in as they were made; "Sync Now" brings back what it holds
        // (the first pull after the item was made brings the stock row the item carried).
        if (!first)
            pull();
        first = false;
        // The movements are checked first: if they are wrong, the step was booked wrongly, and if
        // only a later figure is off, that place reads the stock wrongly.
        EXPECT_NEAR(movementTotal(), c.total, 1e-9) << "the movements";
        EXPECT_NEAR(movementTotal(kMain), c.main, 1e-9) << "the movements in the main godown";
        const Figures f = figures(kMain);
        EXPECT_NEAR(f.list, c.total, 1e-9) << "item list";
        EXPECT_NEAR(f.detail, c.total, 1e-9) << "item detail";
        EXPECT_EQ(f.detailText, Utils::toFixed(c.total, 2)) << "item detail In Stock";
        // Picker and batch dialog work for one warehouse and are held against its stock, unlike
        // list and detail above; after the transfer that is 226 against 246.
        EXPECT_NEAR(f.picker, c.main, 1e-9) << "sale editor's item picker";
        EXPECT_NEAR(f.batches, c.main, 1e-9) << "batch dialog";
        EXPECT_EQ(f.batchText, QStringLiteral("Available: ") + amounts::shortestReal(c.main)) << "batch dialog";
        // What waits in the queue goes out; the stand-in then holds the same stock rows.
        waitForTask(getIt().get<SyncManager>()->processPendingSyncs());
        EXPECT_EQ(getIt().get<SyncQueueRepository>()->getAll().size(), 0u);
        const auto onServer = serverStock(kMain);
        ASSERT_TRUE(onServer.has_value());
        EXPECT_NEAR(*onServer, c.main, 1e-9) << "the stand-in's copy of the stock row";
        // True only after the transfer, when the shop must hold the other 20 boxes. In the other
        // steps the shop is not looked at, as it may have no stock row.
        if (c.total != c.main) {
            EXPECT_NEAR(movementTotal(kShop), c.total - c.main, 1e-9);
            EXPECT_NEAR(figures(kShop).picker, c.total - c.main, 1e-9) << "picker in the shop";
            EXPECT_NEAR(serverStock(kShop).value_or(-1), c.total - c.main, 1e-9) << "the stand-in's copy in the shop";
        }
    }
}

// A stock row the server holds for an item without any movement here (stock it knows from
// elsewhere) is taken as the server gives it; once movements exist, they decide.
TEST_F(StockFiguresTest, APulledStockRowWithoutMovementsHereIsKeptAsTheServerGivesIt)
{
    start();
    ItemModel i;
    i.id = QStringLiteral("item-remote");
    i.companyId = kCompanyId;
    i.name = QStringLiteral("Cotton Roll");
    i.itemType = 1;
    i.sellingPrice = 40;
    i.purchasePrice = 30;
    i.createdAt = i.updatedAt = QDateTime::currentDateTimeUtc();
    // The helpers look the item up by this member, so the test sets it in place of createItem().
    item = i.id;
    testserver::ServerStore::Record r;
    r.type = QStringLiteral("item");
    r.id = i.id;
    r.companyId = kCompanyId;
    r.data = i.toJson();
    server->store().putRecord(r);
    WarehousesItemsModel w;
    w.id = QStringLiteral("row-remote");
    w.itemId = i.id;
    w.warehouseId = kMain;
    w.availableQuantity = 42;
    w.createdAt = w.updatedAt = QDateTime::currentDateTimeUtc();
    // The same record is filled again for the stock row; its company stays as set for the item.
    r.type = QStringLiteral("warehouses_item");
    r.id = w.id;
    r.data = w.toJson();
    server->store().putRecord(r);
    pull();
    // Must hold before figures() runs, which dereferences the stored item.
    ASSERT_TRUE(getIt().get<ItemRepository>()->getSingleItem(item));
    // No movement was booked here, so a sum of movements would give 0; 42 can only come from the
    // pulled row.
    EXPECT_DOUBLE_EQ(stock(item, kMain), 42);
    EXPECT_NEAR(figures(kMain).list, 42, 1e-9);
}

// Opening stock of a batch item is valued at what it cost, never at its selling price.
TEST_F(StockFiguresTest, OpeningStockOfABatchItemIsValuedAtItsCost)
{
    start();
    // The prices and the loose stock are kept as text because they are typed into the form's
    // fields as they stand.
    struct Case {
        const char* what;
        const char* purchasePrice;
        const char* asPricePerUnit;
        const char* opening;
        const char* batchCost; // empty: none typed
        double value;
        double pricePerUnit;
    };
    // Each case has a batch of 100. In the last, 50 loose at 22 make 1100 and the batch at 20
    // makes 2000: 3100 over 150 units, about 20.67 each. Valued at the selling price of 30, a
    // batch alone would come to 3000 and fail.
    const Case cases[] = {
        {"a batch at its cost price", "20", "", "", "20", 2000, 20},
        {"a batch without a cost price takes the purchase price", "18", "", "", "", 1800, 18},
        {"\"As Price Per Unit\" before the purchase price", "18", "19", "", "", 1900, 19},
        {"loose opening stock and a batch", "20", "22", "50", "20", 3100, 3100.0 / 150},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto holders = itemHoldersFromRegistry(true);
        auto* form = new ItemFormDesktop(holders, std::nullopt);
        form->resize(1100, 700);
        form->show();
        // A fresh name for every round, since the query below finds the movement through the
        // item's name and expects a single one.
        const QString name = QStringLiteral("Cough Syrup %1").arg(++n);
        form->findChild<CommonTextField*>(QStringLiteral("itemName"))->setText(name);
        form->findChild<CommonTextField*>(QStringLiteral("itemSalePrice"))->setText(QStringLiteral("30"));
        form->findChild<CommonTextField*>(QStringLiteral("itemPurchasePrice"))->setText(QString::fromLatin1(c.purchasePrice));
        form->findChild<CommonTextField*>(QStringLiteral("itemPricePerUnit"))->setText(QString::fromLatin1(c.asPricePerUnit));
        form->findChild<CommonTextField*>(QStringLiteral("itemOpeningStock"))->setText(QString::fromLatin1(c.opening));
        form->selectWarehouse(kMain);
        ItemBatchRow* row = form->addBatchRow();
        row->numberField()->setText(QStringLiteral("CS-%1").arg(n));
        row->setDates(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        row->quantityField()->setText(QStringLiteral("100"));
        row->mrpField()->setText(QStringLiteral("35"));
        row->costField()->setText(QString::fromLatin1(c.batchCost));
        row->sellingField()->setText(QStringLiteral("30"));
        // Taken before saving, because the form may be gone by the time it is deleted at the end
        // of the round.
        QPointer<ItemFormDesktop> guard(form);
        ASSERT_TRUE(form->save());
        const auto query = [&] {
            return getIt().get<AppDatabase>()->customSelect(
                QStringLiteral("SELECT st.quantity, st.stock_value, st.price_per_unit FROM stock_transaction st JOIN items i ON i.id = st.item_id "
                               "WHERE i.name = ? AND st.transaction_type = 'opening_stock'"),
                {db::toSql(name)});
        };
        // The movement is written by the save, so it is queried only after the holder reports the
        // item as saved.
        ASSERT_TRUE(waitFor([&] { return std::holds_alternative<ItemSaved>(holders.items->state()); }));
        const auto found = query();
        // Loose stock and batch are booked as one opening movement, not one each.
        ASSERT_EQ(found.size(), 1u);
        const auto& opening = found.front();
        // The batch's 100 and the loose stock together, 150 in the last case.
        EXPECT_DOUBLE_EQ(opening.readReal(QStringLiteral("quantity")), 100 + QString::fromLatin1(c.opening).toDouble());
        EXPECT_NEAR(opening.readReal(QStringLiteral("stock_value")), c.value, 1e-9);
        EXPECT_NEAR(opening.readReal(QStringLiteral("price_per_unit")), c.pricePerUnit, 1e-9);
        delete guard.data();
        holders.items->close();
    }
}
