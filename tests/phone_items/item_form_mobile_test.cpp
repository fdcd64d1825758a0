/*
 * Drives the phone item form as a user would, through its fields, buttons and public methods, then
 * reads the outcome back from repositories, raw SQL counts, toasts or a newly opened form. A case
 * calls startItems() first, because the database and the main window come from it, and then
 * openForm(), which leaves the page in the shared `form` that field() and the helpers work on.
 * save() answers at once whether the input was accepted, while the stored item appears later, so
 * accepted saves are followed by a waitFor. The language and the category search are shared beyond
 * one form, so the cases that change them put them back at their end.
 */
#include "phone_items_fixture.h"

#include "composition/holders_from_registry.h"
#include "cubit/category/category_cubit.h"
#include "repositories/batch_repository.h"
#include "repositories/category_repository.h"
#include "repositories/item_wholesale_price_repository.h"
#include "repositories/stock_transaction_repository.h"
#include "repositories/warehouses_items_repository.h"
#include "screens/items/item_batch_row.h"
#include "screens/items/item_form_desktop.h"
#include "cubit/item/item_form_state.h"
#include "screens/items/mobile/unit_selection_screen.h"
#include "widgets/common/app_bar_save_button.h"
#include "support/shop_seed.h"
#include "widgets/common/section_card.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Adds two helpers to the shared fixture. One works on the page in `form`, so a form must be open
// before it is called; the other reads the database directly and so sees what was stored, whatever
// a form shows.
class ItemFormMobileTest : public PhoneItemsTest {
protected:
    // A batch row filled but for what the case leaves out.
    ItemBatchRow* fullBatch(const QString& number, const QString& qty = QStringLiteral("4"))
    {
        // The default quantity of 4 is part of the stock totals the cases expect: 5 opening plus
        // this batch makes 9, and 6 opening makes 10. Changing the default changes those sums.
        ItemBatchRow* row = form->addBatchRow();
        row->numberField()->setText(number);
        row->quantityField()->setText(qty);
        // The cost price stays empty on purpose: it is the one amount of a numbered batch that may
        // be missing, so a row from here still saves.
        row->mrpField()->setText(QStringLiteral("50"));
        row->sellingField()->setText(QStringLiteral("45"));
        // Both dates are needed, since a row with a batch number is refused when either the
        // manufacturing or the expiry date is missing.
        row->setDates(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
        return row;
    }
    qint64 liveBatches(const QString& id)
    {
        // Rows marked as deleted stay out of the count, so a removed batch lowers it even if its
        // row is still in the table.
        return count(QStringLiteral("SELECT COUNT(*) AS n FROM batches WHERE item_id = ? AND deleted_at IS NULL"), id);
    }
};

// The field checks run at save and show under their fields; nothing reaches the database while
// one fails. A service's hidden stock fields are not checked.
TEST_F(ItemFormMobileTest, TheFieldChecksStopTheSaveWithTheirMessages)
{
    startItems();
    struct Case {
        const char* name;
        const char* sale;
        const char* discount;
        const char* opening;
        qint64 type;
        const char* failingField; // null: the case saves
        const char* message;
    };
    // Each refused row spoils one field, so the message can come from that field alone. A name of
    // two spaces counts as empty, and "12a", "5%" and "ten" are not read as the number they start
    // with or spell. The last row repeats "ten" as opening stock but has type 2, a service, so it
    // saves.
    const Case cases[] = {
        {"  ", "10", "", "", 1, "itemName", "Item name is required"},
        {"Rice", "", "", "", 1, "itemSalePrice", "Sale price is required"},
        {"Rice", "12a", "", "", 1, "itemSalePrice", "Enter a valid number"},
        {"Rice", "12", "5%", "", 1, "itemDiscount", "Enter a valid number"},
        {"Rice", "12", "", "ten", 1, "itemOpeningStock", "Enter a valid number"},
        {"Rice", " 12 ", " 2 ", "ten", 2, nullptr, ""},
    };
    for (const Case& c : cases) {
        // A new form for each case keeps an error text left under a field by one case from being
        // taken for the result of the next.
        openForm();
        field("itemName")->setText(QString::fromLatin1(c.name));
        field("itemSalePrice")->setText(QString::fromLatin1(c.sale));
        field("itemDiscount")->setText(QString::fromLatin1(c.discount));
        field("itemOpeningStock")->setText(QString::fromLatin1(c.opening));
        form->setItemType(c.type);
        // Kept in a variable because both outcomes are needed below: it is compared with the
        // expected result and decides how the page is left.
        const bool saved = form->save();
        EXPECT_EQ(saved, c.failingField == nullptr) << c.name << c.sale << c.discount << c.opening;
        if (c.failingField)
            EXPECT_EQ(field(c.failingField)->errorText(), QString::fromLatin1(c.message)) << c.failingField;
        // An accepted form leaves the navigator by itself, after the item is stored; a refused one
        // stays open and has to be popped here. The count of 1 holds because the one saving case
        // comes last.
        if (saved)
            ASSERT_TRUE(waitFor([&] { return items() == 1 && nav()->currentPage() != form; }));
        else
            nav()->pop();
        // Lets the event loop handle what closing the page left pending before the next form
        // opens.
        QTest::qWait(20);
    }
    // Six cases and one item: the five refused saves wrote nothing.
    EXPECT_EQ(items(), 1);
    const auto item = getIt().get<ItemRepository>()->getSingleItem(onlyItemId());
    // Typed as " 12 " and " 2 ", so the spaces around an amount are dropped before it is read.
    EXPECT_EQ(item->sellingPrice, 12.0);
    EXPECT_EQ(item->discountOnPrice, 2.0);
    EXPECT_EQ(item->itemType, 2);
}

// The phone form says "Percentage"; the item keeps "percent", the word the line editors read to
// apply the discount; an item stored with the old word shows as "Percentage" again.
TEST_F(ItemFormMobileTest, APercentageDiscountIsStoredAsPercent)
{
    startItems();
    openForm();
    field("itemName")->setText(QStringLiteral("Tea 250g"));
    field("itemSalePrice")->setText(QStringLiteral("120"));
    field("itemDiscount")->setText(QStringLiteral("5"));
    auto* type = form->findChild<QComboBox*>(QStringLiteral("itemDiscountType"));
    // Chosen by position, because the position is what the reopened form is compared with at the
    // end; the next check ties index 1 to its text.
    type->setCurrentIndex(1);
    EXPECT_EQ(type->currentText(), QStringLiteral("Percentage"));
    ASSERT_TRUE(form->save());
    ASSERT_TRUE(waitFor([&] { return items() == 1; }));
    const QString id = onlyItemId();
    EXPECT_EQ(getIt().get<ItemRepository>()->getSingleItem(id)->discountType, QStringLiteral("percent"));
    // The mapping is checked by itself too: the old word "percentage" given to it comes out as
    // "percent".
    EXPECT_EQ(ItemFormState::storedDiscountType(QStringLiteral("percentage")), QStringLiteral("percent"));

    // The old word is written straight into the table because the form can no longer produce it:
    // its own save stores "percent".
    getIt().get<AppDatabase>()->customStatement(QStringLiteral("UPDATE items SET discount_type = 'percentage' WHERE id = ?"), {db::toSql(id)});
    // The saved form must have left before openForm() puts another page in `form`; afterwards this
    // comparison would be about the new page.
    ASSERT_TRUE(waitFor([&] { return nav()->currentPage() != form; }));
    openForm(record(id));
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("itemDiscountType"))->currentIndex(), 1);
}

// A chosen category stays shown while the shared category list is filtered to others, as on the
// desktop form: what the box shows is what the save stores.
TEST_F(ItemFormMobileTest, AChosenCategoryStaysShownWhileTheListIsFiltered)
{
    startItems();
    for (auto [id, name] : {std::pair{"cat-rice", "Rice"}, std::pair{"cat-sugar", "Sugar"}})
        test_support::seedCategory({.id = QString::fromLatin1(id), .companyId = kCompanyId, .name = QString::fromLatin1(name)});
    holders = itemHoldersFromRegistry(true);
    // The categories are fetched before the form opens, and the wait below makes sure that both
    // have reached the picker before one is chosen.
    waitForTask(holders.categories->fetchCategories());
    openForm();
    auto* pick = dynamic_cast<MobileIdPickList*>(form->findChild<QWidget*>(QStringLiteral("itemCategory")));
    ASSERT_NE(pick, nullptr);
    ASSERT_TRUE(waitFor([&] { return pick->items().size() == 2; }));
    form->selectCategory(QStringLiteral("cat-sugar"));

    holders.categories->searchCategories(QStringLiteral("Rice"));
    ASSERT_TRUE(waitFor([&] { return std::find(pick->items().begin(), pick->items().end(), QStringLiteral("cat-rice")) != pick->items().end(); }));
    // The filter matches Rice alone, yet the picker keeps the chosen Sugar beside it, which makes
    // two entries. Were Sugar dropped, the box would show something other than the id the save
    // stores.
    EXPECT_EQ(pick->selectedItem(), std::optional<QString>(QStringLiteral("cat-sugar")));
    EXPECT_EQ(pick->items().size(), 2u);

    field("itemName")->setText(QStringLiteral("Sugar 1kg"));
    field("itemSalePrice")->setText(QStringLiteral("48"));
    ASSERT_TRUE(form->save());
    ASSERT_TRUE(waitFor([&] { return items() == 1; }));
    EXPECT_EQ(getIt().get<ItemRepository>()->getSingleItem(onlyItemId())->categoryId, std::optional<QString>(QStringLiteral("cat-sugar")));
    // The category list is shared, so the search is reset here; otherwise the filter would outlive
    // this case.
    holders.categories->searchCategories(QString());
}

// A product turned into a service keeps what was typed in its hidden sections, but the service
// is stored without stock, batches or wholesale slabs.
TEST_F(ItemFormMobileTest, AServiceSavesNoHiddenStockBatchesOrWholesaleRows)
{
    startItems();
    openForm();
    field("itemName")->setText(QStringLiteral("Installation"));
    field("itemSalePrice")->setText(QStringLiteral("500"));
    // Warehouse, stock, slab and batch are all filled in validly, so that as a product the item
    // would store them. The zeros counted at the end can then only come from the change to a
    // service.
    form->selectWarehouse(QStringLiteral("wh-main"));
    field("itemOpeningStock")->setText(QStringLiteral("7"));
    form->addWholesaleRow(QStringLiteral("450"), QStringLiteral("10"));
    fullBatch(QStringLiteral("S-1"));
    // The type changes after the typing, since the case is about values already present when their
    // sections are hidden.
    form->setItemType(2);
    // isVisibleTo() asks whether the field would show if the form did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("itemOpeningStock"))->isVisibleTo(form));
    EXPECT_EQ(field("itemOpeningStock")->text(), QStringLiteral("7"));
    // The built form is examined before the save, which shows that the stock, batches and slabs
    // are left out by the form's own state and not later on the way to the tables.
    const ItemForm built = form->state().build();
    EXPECT_TRUE(built.wholesaleRows.empty());
    EXPECT_TRUE(built.batches.empty());
    EXPECT_FALSE(built.openingQuantity);
    ASSERT_TRUE(form->save());
    ASSERT_TRUE(waitFor([&] { return items() == 1; }));
    const QString id = onlyItemId();
    // Unlike liveBatches(), this query has no condition on deleted_at, so a row that was written
    // and then marked as deleted would be found as well.
    for (const char* table : {"stock_transaction", "batches", "warehouses_items", "item_wholesale_prices"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE item_id = ?").arg(QString::fromLatin1(table)), id), 0) << table;
    EXPECT_EQ(getIt().get<ItemRepository>()->getSingleItem(id)->itemType, 2);
}

// The batch rules, in the phone form's order, each stopping the save with one error toast; an
// amount that reads as no number is refused instead of being stored as 0 or as nothing.
TEST_F(ItemFormMobileTest, BatchRowsAreCheckedInOrderAndUnreadableAmountsAreRefused)
{
    startItems();
    struct Case {
        const char* qty;
        bool mfg;
        bool expiry;
        const char* mrp;
        const char* cost;
        const char* selling;
        const char* message;
        const char* field; // the field that shows "Enter a valid number"
    };
    // The first five rows fill in one more value at a time, so each stops at the next rule:
    // quantity, manufacturing date, expiry date, MRP, selling price. The last three have every
    // required value but one unreadable amount: a word, a letter O in "4O", and a comma in "5,0".
    // The "4O" row shows that the optional cost is still checked once something is typed in it.
    const Case cases[] = {
        {"", false, false, "", "", "", "Quantity is required when batch number is provided", nullptr},
        {"4", false, false, "", "", "", "Manufacturing date is required when batch number is provided", nullptr},
        {"4", true, false, "", "", "", "Expiry date is required when batch number is provided", nullptr},
        {"4", true, true, "", "", "", "MRP is required when batch number is provided", nullptr},
        {"4", true, true, "50", "", "", "Selling price is required when batch number is provided", nullptr},
        {"four", true, true, "50", "", "45", "Enter a valid number", "batchQuantity"},
        {"4", true, true, "50", "4O", "45", "Enter a valid number", "batchCost"},
        {"4", true, true, "5,0", "", "45", "Enter a valid number", "batchMrp"},
    };
    for (const Case& c : cases) {
        openForm();
        field("itemName")->setText(QStringLiteral("Paracetamol 500"));
        field("itemSalePrice")->setText(QStringLiteral("12"));
        // With a warehouse chosen, the refusal of a batch without one cannot take the place of the
        // message under test.
        form->selectWarehouse(QStringLiteral("wh-main"));
        form->addBatchRow(); // a row without a number is neither checked nor saved
        ItemBatchRow* row = form->addBatchRow();
        row->numberField()->setText(QStringLiteral("B-7"));
        row->quantityField()->setText(QString::fromLatin1(c.qty));
        row->mrpField()->setText(QString::fromLatin1(c.mrp));
        row->costField()->setText(QString::fromLatin1(c.cost));
        row->sellingField()->setText(QString::fromLatin1(c.selling));
        // An absent date is passed as nullopt, the same as a date the user has not picked.
        row->setDates(c.mfg ? std::optional(QDateTime(QDate(2026, 1, 1), QTime(0, 0))) : std::nullopt,
                      c.expiry ? std::optional(QDateTime(QDate(2027, 1, 1), QTime(0, 0))) : std::nullopt);
        // The last three cases share one message, so a toast left from the case before would
        // satisfy the check below if it were not closed first.
        CommonSnackbar::closeAll();
        EXPECT_FALSE(form->save()) << c.message;
        EXPECT_TRUE(toasts().contains(QString::fromLatin1(c.message))) << c.message << toasts().join(QStringLiteral("|")).toStdString();
        // Looked up inside this row and not in the whole form, because the empty row added above
        // has fields of the same names.
        if (c.field)
            EXPECT_EQ(row->findChild<CommonTextField*>(QString::fromLatin1(c.field))->errorText(), QStringLiteral("Enter a valid number"));
        nav()->pop();
        QTest::qWait(20);
    }
    // Name, price and warehouse were valid in all eight cases, so a refused batch holds back the
    // item itself and not just the batch.
    EXPECT_EQ(items(), 0);

    // Fixed, the same form saves the batch as typed.
    openForm();
    field("itemName")->setText(QStringLiteral("Paracetamol 500"));
    field("itemSalePrice")->setText(QStringLiteral("12"));
    form->selectWarehouse(QStringLiteral("wh-main"));
    // " 2.5 " covers two things at once: spaces around a quantity are dropped, and a quantity may
    // have decimals.
    fullBatch(QStringLiteral("B-7"), QStringLiteral(" 2.5 "));
    ASSERT_TRUE(form->save());
    ASSERT_TRUE(waitFor([&] { return items() == 1; }));
    const auto batches = getIt().get<BatchRepository>()->getByItemId(onlyItemId());
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches.front().quantity, 2.5);
    EXPECT_EQ(batches.front().mrp, 50.0);
    // No warehouse was given to the row; the stored batch takes the one chosen on the form.
    EXPECT_EQ(batches.front().warehouseId, QStringLiteral("wh-main"));
}

// With several warehouses the phone form chooses none; opening stock or a batch without one is
// refused (it would land in no warehouse). With exactly one, it is chosen for the user.
TEST_F(ItemFormMobileTest, StockWithoutAWarehouseIsRefused)
{
    startItems();
    openForm();
    // The picker appears once the warehouses are loaded. Without this wait the next check would
    // pass on a form that simply had no warehouses yet.
    ASSERT_TRUE(waitFor([&] { return form->findChild<QWidget*>(QStringLiteral("itemWarehouse"))->isVisibleTo(form); }));
    EXPECT_FALSE(form->warehouseId());
    field("itemName")->setText(QStringLiteral("Sugar 1kg"));
    field("itemSalePrice")->setText(QStringLiteral("48"));
    field("itemOpeningStock")->setText(QStringLiteral("5"));
    CommonSnackbar::closeAll();
    EXPECT_FALSE(form->save());
    EXPECT_TRUE(toasts().contains(loc("itemsSelectWarehouseForStock")));
    // With the opening stock cleared, the second refusal can only be caused by the batch row.
    field("itemOpeningStock")->setText(QString());
    fullBatch(QStringLiteral("SG-1"));
    EXPECT_FALSE(form->save());
    EXPECT_EQ(items(), 0);
    form->selectWarehouse(QStringLiteral("wh-shop"));
    // Typed again because it was cleared above, while the batch row is still in the form. The shop
    // then receives 5 + 4 = 9 and the main warehouse nothing.
    field("itemOpeningStock")->setText(QStringLiteral("5"));
    ASSERT_TRUE(form->save());
    ASSERT_TRUE(waitFor([&] { return items() == 1; }));
    const QString id = onlyItemId();
    EXPECT_EQ(getIt().get<WarehousesItemsRepository>()->getTotalAvailableStockForItem(id, QStringLiteral("wh-shop")), 9.0);
    EXPECT_EQ(getIt().get<WarehousesItemsRepository>()->getTotalAvailableStockForItem(id, QStringLiteral("wh-main")), 0.0);
}

// Here startItems(true) sets up a single warehouse, which the form fills in after it has opened,
// hence the wait. The name is then shown in a text field of its own, "itemWarehouseFixed", in
// place of the picker used when there are several.
TEST_F(ItemFormMobileTest, TheOnlyWarehouseIsChosenAndShownReadOnly)
{
    startItems(true);
    openForm();
    ASSERT_TRUE(waitFor([&] { return form->warehouseId() == QStringLiteral("wh-main"); }));
    auto* fixed = form->findChild<CommonTextField*>(QStringLiteral("itemWarehouseFixed"));
    EXPECT_TRUE(fixed->isVisibleTo(form));
    EXPECT_EQ(fixed->text(), QStringLiteral("Main Godown Surat"));
}

// Everything typed on the phone comes back from the encrypted database as typed: item, unit and
// typed conversion, wholesale slab, opening stock in its warehouse and the batch.
TEST_F(ItemFormMobileTest, ASavedItemReadsBackWithItsStockUnitAndSlabs)
{
    startItems();
    openForm();
    field("itemName")->setText(QStringLiteral("Basmati Rice 5kg"));
    QPushButton* assign = form->findChild<QPushButton*>(QStringLiteral("itemAssignCode"));
    QPushButton* scan = form->findChild<QPushButton*>(QStringLiteral("itemScanCode"));
    EXPECT_TRUE(assign->isVisibleTo(form));
    EXPECT_TRUE(scan->isVisibleTo(form));
    QTest::mouseClick(assign, Qt::LeftButton);
    // An assigned code has 12 characters; filling the code also takes the "Scan code" link away,
    // as the next check shows.
    EXPECT_EQ(field("itemCode")->text().size(), 12);
    EXPECT_FALSE(scan->isVisibleTo(form));
    // A scanned code takes the place of the assigned one; an empty scan changes nothing.
    form->applyScannedCode(QStringLiteral("8901234567890"));
    form->applyScannedCode(QString());
    EXPECT_EQ(field("itemCode")->text(), QStringLiteral("8901234567890"));
    field("itemHsn")->setText(QStringLiteral("1006"));
    field("itemSalePrice")->setText(QStringLiteral("650"));
    field("itemPurchasePrice")->setText(QStringLiteral("540.5"));
    field("itemLowStock")->setText(QStringLiteral("3"));
    // These are the keys the form reads from the unit page's result. The null conversionId means
    // that the pair of units has no stored conversion behind it, so the save has to create one;
    // the count on unit_conversations further down looks for it.
    form->applyUnitResult({{QStringLiteral("primaryUnitId"), QStringLiteral("u-box")}, {QStringLiteral("primaryUnitName"), QStringLiteral("Box")},
                           {QStringLiteral("secondaryUnitId"), QStringLiteral("u-pcs")}, {QStringLiteral("secondaryUnitName"), QStringLiteral("Pieces")},
                           {QStringLiteral("rate"), 12.0}, {QStringLiteral("conversionId"), QVariant()}});
    // The rate is shown with a decimal even when it is whole: 12 reads as "12.0".
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("itemUnitSummary"))->text(), QStringLiteral("1 Box = 12.0 Pieces"));
    form->addWholesaleRow(QStringLiteral("620"), QStringLiteral("10"));
    form->selectWarehouse(QStringLiteral("wh-main"));
    field("itemOpeningStock")->setText(QStringLiteral("6"));
    field("itemPricePerUnit")->setText(QStringLiteral("540"));
    fullBatch(QStringLiteral("R-1"));
    ASSERT_TRUE(form->save());
    ASSERT_TRUE(waitFor([&] { return items() == 1 && nav()->currentPage() != form; }));
    // The task of the opened page is ready once the page has closed, and its result is true after
    // a save. It is moved into waitForTask(), so it cannot be read again afterwards.
    ASSERT_TRUE(opening && waitFor([&] { return opening->isReady(); }));
    EXPECT_TRUE(waitForTask(std::move(*opening)));

    const QString id = onlyItemId();
    const auto item = getIt().get<ItemRepository>()->getSingleItem(id);
    // The scanned code is stored, not the 12-character one assigned before it.
    EXPECT_EQ(item->serialNo, QStringLiteral("8901234567890"));
    EXPECT_EQ(item->hsnCode, QStringLiteral("1006"));
    EXPECT_EQ(item->purchasePrice, 540.5);
    EXPECT_EQ(item->minStock, 3.0);
    EXPECT_EQ(item->unitId, QStringLiteral("u-box"));
    // The discount type was not touched in this case, so "fixed" is what the form stores by
    // default.
    EXPECT_EQ(item->discountType, QStringLiteral("fixed"));
    // A conversion belongs to a pair of units and not to an item, so it is found by its units and
    // rate, and the query has no place for an item id.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM unit_conversations WHERE primary_unit_id = 'u-box' AND secondary_unit_id = 'u-pcs'"
                                   " AND conversation_rate = 12"), QString()), 1);
    const auto slabs = getIt().get<ItemWholesalePriceRepository>()->getByItemId(id);
    ASSERT_EQ(slabs.size(), 1u);
    EXPECT_EQ(slabs.front().price, 620.0);
    EXPECT_EQ(slabs.front().minQuantity, 10.0);
    // 6 typed as opening stock plus 4 in the batch make 10 available, and the opening movement
    // checked below carries the same 10.
    EXPECT_EQ(getIt().get<WarehousesItemsRepository>()->getTotalAvailableStockForItem(id, QStringLiteral("wh-main")), 10.0);
    const auto openingMove = getIt().get<StockTransactionRepository>()->getOpeningStockWithWarehouse(id);
    ASSERT_TRUE(openingMove);
    EXPECT_EQ(openingMove->stockTransaction.quantity, 10.0);
    EXPECT_EQ(getIt().get<BatchRepository>()->getByItemId(id).size(), 1u);
}

// An edit saves only once the stored batches are in the form: before they are read, or after
// the read failed, the save would replace them with none.
TEST_F(ItemFormMobileTest, AnEditIsNotSavedBeforeItsBatchesAreRead)
{
    startItems();
    const QString id = storedItem(QStringLiteral("Cough Syrup"), 2, {6, 4});
    ASSERT_EQ(liveBatches(id), 2);

    // Pressed at once: the load has not run yet.
    holders = itemHoldersFromRegistry(true);
    // Built directly instead of through openForm(), and saved with no wait in between, so that the
    // event loop has no chance to deliver the batches first.
    auto* early = new ItemFormMobile(holders, record(id));
    EXPECT_FALSE(early->batchesLoaded());
    EXPECT_FALSE(early->findChild<AppBarSaveButton*>()->isEnabled());
    CommonSnackbar::closeAll();
    // The button is already disabled, but save() can also be called without it, so it must refuse
    // by itself.
    EXPECT_FALSE(early->save());
    EXPECT_TRUE(toasts().contains(loc("itemFormBatchesNotReady")));
    // The form was given no parent and never went to the navigator, so the test owns it. It goes
    // before the item holder it was built on is closed.
    delete early;
    holders.items->close();

    // The read fails: the form stays unsavable and says why.
    auto db = getIt().get<AppDatabase>();
    // Renaming the table makes the read fail while the rows stay intact. The name must be put back
    // before liveBatches(), which reads the table by that name.
    db->customStatement(QStringLiteral("ALTER TABLE batches RENAME TO batches_away"));
    openForm(record(id));
    QTest::qWait(30);
    EXPECT_TRUE(form->batchesLoadFailed());
    EXPECT_FALSE(form->saveEnabled());
    EXPECT_TRUE(form->findChild<QLabel*>(QStringLiteral("batchLoadStatus"))->isVisibleTo(form));
    // The name is changed so that a save that got through would be visible: the stored item must
    // still be called "Cough Syrup" afterwards.
    field("itemName")->setText(QStringLiteral("Cough Syrup 100ml"));
    EXPECT_FALSE(form->save());
    nav()->pop();
    db->customStatement(QStringLiteral("ALTER TABLE batches_away RENAME TO batches"));
    QTest::qWait(30);
    EXPECT_EQ(liveBatches(id), 2);
    EXPECT_EQ(getIt().get<ItemRepository>()->getSingleItem(id)->name, QStringLiteral("Cough Syrup"));

    // Read: the opening stock shows what the batches leave (12 - 6 - 4 = 2); removing a row
    // deletes that batch with the save, and only then.
    openForm(record(id));
    ASSERT_TRUE(waitFor([&] { return form->batchesLoaded() && form->saveEnabled(); }));
    EXPECT_EQ(field("itemOpeningStock")->text(), QStringLiteral("2"));
    const auto rows = form->findChildren<ItemBatchRow*>();
    ASSERT_EQ(rows.size(), 2);
    // The click takes the row out of the form alone. The count is still 2 after the event loop has
    // run, and drops to 1 once the save is done.
    QTest::mouseClick(rows.front()->findChild<QToolButton*>(QStringLiteral("batchRemove")), Qt::LeftButton);
    QTest::qWait(10);
    EXPECT_EQ(liveBatches(id), 2);
    ASSERT_TRUE(form->save());
    ASSERT_TRUE(waitFor([&] { return liveBatches(id) == 1; }));
}

// Opens the edit form on three stored items and compares its figures with what was stored. The
// movements are 10, 10 and 5, the batches take 10, 3 and 0 of them, so 0, 7 and 5 are left; the 0
// is shown as an empty field, not as "0".
TEST_F(ItemFormMobileTest, TheEditFormShowsTheStoredStockAndSlabs)
{
    startItems();
    struct Case {
        double opening;
        std::vector<double> batches;
        const char* shown;
    };
    // The opening movement holds the opening stock plus the batches.
    const Case cases[] = {{0, {6, 4}, ""}, {7, {3}, "7"}, {5, {}, "5"}};
    int n = 0;
    for (const Case& c : cases) {
        // The running number gives each item its own name and tells in a failure message which
        // case it was.
        const QString id = storedItem(QStringLiteral("Item %1").arg(++n), c.opening, c.batches);
        openForm(record(id));
        ASSERT_TRUE(waitFor([&] { return form->batchesLoaded(); }));
        EXPECT_EQ(field("itemOpeningStock")->text(), QString::fromLatin1(c.shown)) << n;
        // Price per unit, slab quantity and warehouse are the same for the three items because
        // storedItem() sets them, so they are compared with fixed values.
        EXPECT_EQ(field("itemPricePerUnit")->text(), QStringLiteral("40.00"));
        EXPECT_EQ(form->findChildren<ItemBatchRow*>().size(), qsizetype(c.batches.size()));
        const auto qty = form->findChildren<CommonTextField*>(QStringLiteral("wholesaleQty"));
        ASSERT_EQ(qty.size(), 1);
        EXPECT_EQ(qty.front()->text(), QStringLiteral("10"));
        EXPECT_EQ(form->warehouseId(), QStringLiteral("wh-main"));
        nav()->pop();
        QTest::qWait(20);
    }
}

// "Scan code" asks the scanner; the scanner's failure is told and changes nothing.
TEST_F(ItemFormMobileTest, ScanCodeAsksTheScannerAndAFailureIsTold)
{
    startItems();
    openForm();
    // The spy must be listening before the click, or the request would be missed.
    QSignalSpy asked(form, &ItemFormMobile::scanRequested);
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("itemScanCode")), Qt::LeftButton);
    EXPECT_EQ(asked.count(), 1);
    CommonSnackbar::closeAll();
    // The test plays the scanner's part here: the form just asks through scanRequested, and the
    // outcome is reported back to it by a call.
    form->scanFailed();
    EXPECT_TRUE(toasts().contains(QStringLiteral("Could not scan barcode. Please enter or assign the code manually.")));
    EXPECT_TRUE(field("itemCode")->text().isEmpty());
}

// The unit page: a primary unit alone may be saved; a secondary unit needs a rate other than 0;
// its result becomes the form's unit and summary.
TEST_F(ItemFormMobileTest, TheUnitPageReturnsTheChoiceToTheForm)
{
    startItems();
    openForm();
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("itemUnitButton")), Qt::LeftButton);
    UnitSelectionScreen* units = nullptr;
    ASSERT_TRUE(waitFor([&] { return (units = qobject_cast<UnitSelectionScreen*>(nav()->currentPage())) != nullptr; }));
    auto* save = units->findChild<QPushButton*>(QStringLiteral("unitSelectionSave"));
    EXPECT_FALSE(save->isEnabled());
    // The unit picker shows once the units are loaded; choosing before that would name units the
    // page does not know yet.
    ASSERT_TRUE(waitFor([&] { return units->findChild<QWidget*>(QStringLiteral("primaryUnitPick"))->isVisibleTo(units); }));
    units->onPrimary(QStringLiteral("u-box"));
    EXPECT_TRUE(save->isEnabled());
    // Choosing a secondary unit takes back the permission to save that the primary unit had given,
    // until a rate is typed.
    units->onSecondary(QStringLiteral("u-pcs"));
    EXPECT_FALSE(save->isEnabled());
    QLineEdit* rate = nullptr;
    // rateField() is null until the page has made the field, which it does after a secondary unit
    // is chosen.
    ASSERT_TRUE(waitFor([&] { return (rate = units->rateField()) != nullptr; }));
    struct Case {
        const char* typed;
        bool enabled;
    };
    // The rule is "not 0", so "-3" enables the button just as "12" does, while "0" and an empty
    // field disable it. "12" stands last because it is the rate that gets saved and checked below.
    for (const Case& c : {Case{"0", false}, Case{"", false}, Case{"-3", true}, Case{"12", true}}) {
        // Asked for again in each round, so the loop does not rely on one field object outliving a
        // change of the rate.
        rate = units->rateField();
        rate->clear();
        QTest::keyClicks(rate, QString::fromLatin1(c.typed));
        // clear() does not emit textEdited, which Qt reserves for edits by the user, and
        // keyClicks() with no characters sends no keys. The signal is therefore emitted by hand
        // for the empty case.
        if (!*c.typed)
            emit rate->textEdited(QString());
        EXPECT_EQ(save->isEnabled(), c.enabled) << c.typed;
    }
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return nav()->currentPage() == form; }));
    // The page returns to the form first; this gives the form time to take over the result before
    // its summary is read.
    QTest::qWait(20);
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("itemUnitSummary"))->text(), QStringLiteral("1 Box = 12.0 Pieces"));
    EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("itemUnitButton"))->text(), QStringLiteral("Edit Unit"));
    EXPECT_EQ(form->state().unit.rate, 12.0);
    EXPECT_FALSE(form->state().unit.conversionId);
}

// At 360 px, in English and Marathi: "Select Unit" and "Assign code" sit inside the end of their
// boxes over the boxes' whole height; the tax and discount pickers, the wholesale and batch
// remove buttons and "Auto" stand level with their boxes; every one of them and the links is a
// touch target; the pickers show their longest choice whole; the empty description is two lines
// high with no scroll bar; nothing is wider than the phone.
TEST_F(ItemFormMobileTest, ButtonsAndPickersAreTouchSizedAndLevelWithTheirBoxes)
{
    startItems();
    app->mainWindow()->resize(360, 780);
    for (const char* language : {"en", "mr"}) {
        SCOPED_TRACE(language);
        // Set before the form opens, so that its texts and widths are laid out in this language
        // from the start.
        MyApp::setLocale(app->mainWindow(), QString::fromLatin1(language));
        QTest::qWait(30);
        openForm();
        // The remove buttons and "Auto" belong to rows, so one slab and one batch row are needed
        // before they can be measured.
        form->addWholesaleRow();
        ItemBatchRow* batch = form->addBatchRow();
        QTest::qWait(50);
        shot(QStringLiteral("phitem-360-") + QString::fromLatin1(language) + QStringLiteral("-add-top"));

        for (auto [buttonName, fieldName] : {std::pair{"itemUnitButton", "itemName"}, std::pair{"itemAssignCode", "itemCode"}}) {
            SCOPED_TRACE(buttonName);
            auto* button = form->findChild<QPushButton*>(QString::fromLatin1(buttonName));
            auto* box = qobject_cast<QLineEdit*>(field(fieldName)->editor());
            ASSERT_TRUE(button && box);
            EXPECT_EQ(button->parentWidget(), box);
            // The button lies inside the box, so its position is in the box's own coordinates. In
            // a box 300 wide a button of 100 must start at x = 200, at the top, and fill the
            // height.
            EXPECT_EQ(button->geometry(), QRect(box->width() - button->width(), 0, button->width(), box->height()));
            EXPECT_GE(button->height(), 48);
            // At least as wide as its size hint, so that a longer translated label is not cut.
            EXPECT_GE(button->width(), std::max(48, button->sizeHint().width()));
            EXPECT_GE(box->textMargins().right(), button->width()) << "the typed text stops short of the button";
        }
        // Once the code is filled "Assign code" goes and the text has the whole box.
        field("itemCode")->setText(QStringLiteral("123"));
        // The button is hidden by hand, and the box must answer by giving its right margin back to
        // the text.
        form->findChild<QPushButton*>(QStringLiteral("itemAssignCode"))->hide();
        EXPECT_EQ(qobject_cast<QLineEdit*>(field("itemCode")->editor())->textMargins().right(), 0);

        // A button and its box may have different parents, so their own y values cannot be
        // compared; both are converted to the form's coordinates.
        auto top = [&](const QWidget* w) { return w->mapTo(form, QPoint(0, 0)).y(); };
        const std::pair<QWidget*, CommonTextField*> beside[] = {
            {form->findChild<QComboBox*>(QStringLiteral("itemSaleTaxType")), field("itemSalePrice")},
            {form->findChild<QComboBox*>(QStringLiteral("itemDiscountType")), field("itemDiscount")},
            {form->findChild<QComboBox*>(QStringLiteral("itemPurchaseTaxType")), field("itemPurchasePrice")},
            {form->findChild<QToolButton*>(QStringLiteral("wholesaleRemove")), field("wholesalePrice")},
            {batch->findChild<QToolButton*>(QStringLiteral("batchRemove")), batch->numberField()},
            {batch->findChild<QToolButton*>(QStringLiteral("batchAuto")), batch->numberField()},
        };
        for (const auto& [side, f] : beside) {
            ASSERT_TRUE(side && f);
            SCOPED_TRACE(side->objectName().toStdString());
            // Compared with the inner editor and not with the whole CommonTextField, since the
            // button has to line up with the box the user types in.
            EXPECT_EQ(top(side), top(f->editor()));
            EXPECT_GE(side->height(), 48);
            EXPECT_GE(side->width(), 48);
            if (auto* picker = qobject_cast<QComboBox*>(side)) {
                EXPECT_EQ(picker->height(), f->editor()->height());
                // Each choice is measured, not just the current one: a text 90 pixels wide needs a
                // picker of at least 130, so that switching to a longer choice does not cut it.
                for (int i = 0; i < picker->count(); ++i)
                    EXPECT_GE(picker->width(), picker->fontMetrics().horizontalAdvance(picker->itemText(i)) + 40)
                        << picker->itemText(i).toStdString();
            }
        }
        for (const char* link : {"itemScanCode", "addWholesalePrice", "addBatch"})
            EXPECT_GE(form->findChild<QPushButton*>(QString::fromLatin1(link))->height(), 48) << link;

        auto* description = qobject_cast<QPlainTextEdit*>(field("itemDescription")->editor());
        ASSERT_TRUE(description);
        EXPECT_GE(description->height(), 2 * description->fontMetrics().lineSpacing());
        EXPECT_FALSE(description->verticalScrollBar()->isVisible());

        // The minimum size hint is the narrowest the layout can go; above 360 the form would force
        // the page wider than the phone. The scroll area's content is checked separately below,
        // because a scroll area does not pass its content's width on.
        EXPECT_LE(form->minimumSizeHint().width(), 360);
        auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("itemFormScroll"));
        EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
        // Brings the stock section into view for the second picture.
        scroll->ensureWidgetVisible(form->findChild<QWidget*>(QStringLiteral("itemOpeningStock")), 10, 10);
        shot(QStringLiteral("phitem-360-") + QString::fromLatin1(language) + QStringLiteral("-add-stock"));
        nav()->pop();
        QTest::qWait(30);
    }
    // The language applies to the whole application, and other cases here compare with English
    // texts.
    MyApp::setLocale(app->mainWindow(), QStringLiteral("en"));
}

// In Hindi, Gujarati and Marathi the batch card (its title, every text of a row, the edit form's
// empty-warehouse sentence) and "Edit Unit" for a unit the form holds are English, while
// "Add Batch", the create form's empty-card sentence and the label the unit page's closing leaves
// ("Select Unit"; on a stored item the translated "Edit Unit") are the language's own.
TEST_F(ItemFormMobileTest, TheBatchCardAndAHeldUnitsLabelAreEnglishInEveryLanguage)
{
    startItems();
    {
        // The item is stored through a cubit of its own, without a form, because this case is
        // about the texts of forms that open on it. The save is waited for before the cubit is
        // closed.
        auto cubit = std::make_shared<ItemCubit>(itemStoresOf(getIt()));
        ItemForm f{.name = QStringLiteral("Basmati Rice 5kg"), .sellingPrice = 650, .primaryUnitId = QStringLiteral("u-box"),
                   .warehouseId = QStringLiteral("wh-main"), .openingQuantity = 6};
        BatchModel b = test_support::formBatch(QStringLiteral("lang-batch"), QStringLiteral("RB-1"), 4, 700, 650, QDate(2027, 1, 1));
        b.warehouseId = QStringLiteral("wh-main");
        f.batches = {b};
        waitForTask(cubit->saveItem(f));
        cubit->close();
    }
    const QString id = onlyItemId();
    // The star is part of the label and marks what a numbered batch must have. Cost price and
    // notes have none, in line with the rules checked at save.
    const QStringList rowTexts = {QStringLiteral("Batch number *"), QStringLiteral("Quantity *"), QStringLiteral("Mfg date *"),
                                  QStringLiteral("Expiry date *"),  QStringLiteral("MRP *"),      QStringLiteral("Cost price"),
                                  QStringLiteral("Selling price *"), QStringLiteral("Notes (optional)")};
    const QStringList quickChoices = {QStringLiteral("Quick select"), QStringLiteral("+30 days"), QStringLiteral("+90 days"),
                                      QStringLiteral("+180 days"),    QStringLiteral("+1 year"),  QStringLiteral("+2 years")};
    // Opens the unit page and pops it without a choice, which is the path on which the form resets
    // its button's label. The last wait lets that happen before the label is read.
    auto closeUnitPage = [&] {
        QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("itemUnitButton")), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return qobject_cast<UnitSelectionScreen*>(nav()->currentPage()) != nullptr; }));
        nav()->pop();
        ASSERT_TRUE(waitFor([&] { return nav()->currentPage() == form; }));
        QTest::qWait(20);
    };
    for (const char* language : {"hi", "gu", "mr"}) {
        SCOPED_TRACE(language);
        MyApp::setLocale(app->mainWindow(), QString::fromLatin1(language));
        QTest::qWait(30);
        ItemWithRelational item = record(id);
        // The unit is attached to the record by hand, so that the form holds one from the start
        // and its button reads "Edit Unit".
        item.unit = getIt().get<UnitRepository>()->getUnitById(QStringLiteral("u-box"));
        openForm(item);
        ASSERT_TRUE(waitFor([&] { return form->batchesLoaded(); }));
        auto* unitButton = form->findChild<QPushButton*>(QStringLiteral("itemUnitButton"));
        EXPECT_EQ(unitButton->text(), QStringLiteral("Edit Unit"));

        QWidget* card = nullptr;
        // The card is found by the batch row in it and not by its title, because the title is one
        // of the texts being checked.
        for (SectionCard* c : form->findChildren<SectionCard*>())
            if (c->findChild<ItemBatchRow*>())
                card = c;
        ASSERT_NE(card, nullptr);
        QStringList cardTexts;
        // findChildren() also looks inside nested widgets, so this one list holds the card's title
        // and the labels of its rows.
        for (QLabel* l : card->findChildren<QLabel*>())
            cardTexts << l->text();
        EXPECT_TRUE(cardTexts.contains(QStringLiteral("Batches")));
        auto* row = card->findChild<ItemBatchRow*>();
        ASSERT_NE(row, nullptr);
        for (const QString& t : rowTexts)
            EXPECT_TRUE(cardTexts.contains(t)) << t.toStdString();
        auto* quick = row->findChild<QComboBox*>(QStringLiteral("batchQuickSelect"));
        QStringList choices;
        for (int i = 0; i < quick->count(); ++i)
            choices << quick->itemText(i);
        EXPECT_EQ(choices, quickChoices);
        EXPECT_EQ(row->findChild<QToolButton*>(QStringLiteral("batchRemove"))->toolTip(), QStringLiteral("Remove"));
        auto* addBatch = form->findChild<QPushButton*>(QStringLiteral("addBatch"));
        EXPECT_EQ(addBatch->text(), loc("itemFormAddBatch"));
        // The check before it would also pass if the translation were missing and loc() gave the
        // English text; this one makes sure that the language has its own.
        EXPECT_NE(addBatch->text(), QStringLiteral("Add Batch"));
        // The other warehouse has no batch: the edit form says so in English.
        form->selectWarehouse(QStringLiteral("wh-shop"));
        auto* none = form->findChild<QLabel*>(QStringLiteral("noBatchesText"));
        EXPECT_TRUE(none->isVisibleTo(form));
        EXPECT_EQ(none->text(), QStringLiteral("No batches for this warehouse. Add a batch to track its mfg/expiry dates and pricing."));
        // A row added here offers "Auto".
        EXPECT_EQ(form->addBatchRow()->findChild<QToolButton*>(QStringLiteral("batchAuto"))->text(), QStringLiteral("Auto"));
        closeUnitPage();
        EXPECT_EQ(unitButton->text(), loc("itemsEditUnit"));
        EXPECT_NE(unitButton->text(), QStringLiteral("Edit Unit"));
        nav()->pop();
        QTest::qWait(30);

        openForm();
        // Fetched again, since the earlier pointer belongs to the form that was just closed.
        unitButton = form->findChild<QPushButton*>(QStringLiteral("itemUnitButton"));
        EXPECT_EQ(unitButton->text(), loc("itemsSelectUnit"));
        EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("noBatchesText"))->text(), loc("itemFormNoBatches"));
        // A primary unit alone needs no rate, so the summary is just the unit's name, "Box".
        form->applyUnitResult(
            {{QStringLiteral("primaryUnitId"), QStringLiteral("u-box")}, {QStringLiteral("primaryUnitName"), QStringLiteral("Box")}});
        EXPECT_EQ(unitButton->text(), QStringLiteral("Edit Unit"));
        // Closing the page without a choice resets the label but keeps the unit.
        closeUnitPage();
        EXPECT_EQ(unitButton->text(), loc("itemsSelectUnit"));
        EXPECT_EQ(form->unitSummary(), QStringLiteral("Box"));
        nav()->pop();
        QTest::qWait(30);
    }
    // Back to English for the cases that follow, as the language is not tied to this form.
    MyApp::setLocale(app->mainWindow(), QStringLiteral("en"));
}

} // namespace

// An edit form shows a stored price as money, two decimals ("118.00", not "118.0"), and a price
// stored with more decimals with all of them, so that showing it never changes it; the phone
// form and the desktop form alike.
TEST_F(ItemFormMobileTest, AStoredItemsPricesReloadAsMoney)
{
    startItems();
    // One item serves the three cases: its prices are rewritten in the table before each, so
    // values can be tried that are independent of how a form would save them.
    const QString id = storedItem(QStringLiteral("Tea"), 0, {});
    struct Case {
        double selling;
        std::optional<double> purchase;
        const char* sale;
        const char* bought;
    };
    // 94.4 and 0.5 are filled up to two decimals, 84.745763 keeps its six, and a purchase price
    // that is not set gives an empty field, not "0.00".
    const std::vector<Case> cases = {
        {118, 94.4, "118.00", "94.40"},
        {5000, 0.5, "5000.00", "0.50"},
        {84.745763, std::nullopt, "84.745763", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sale);
        getIt().get<AppDatabase>()->customStatement(QStringLiteral("UPDATE items SET selling_price = ?, purchase_price = ? WHERE id = ?"),
                                                    {c.selling, c.purchase ? db::SqlValue(*c.purchase) : db::SqlValue(), id},
                                                    {QStringLiteral("items")});
        // The record is read after the update, so the form gets the prices of this case.
        openForm(record(id));
        ASSERT_TRUE(form);
        // As std::string the text is compared with the expected characters by content, and a
        // failure prints both readably.
        EXPECT_EQ(field("itemSalePrice")->text().toStdString(), c.sale);
        EXPECT_EQ(field("itemPurchasePrice")->text().toStdString(), c.bought);
        nav()->pop();
        ItemHolders desktopHolders = itemHoldersFromRegistry(true);
        {
            // The inner block ends the desktop form's life before the holders it was built on are
            // closed.
            ItemFormDesktop desktop(desktopHolders, record(id));
            EXPECT_EQ(desktop.findChild<CommonTextField*>(QStringLiteral("itemSalePrice"))->text().toStdString(), c.sale);
            EXPECT_EQ(desktop.findChild<CommonTextField*>(QStringLiteral("itemPurchasePrice"))->text().toStdString(), c.bought);
        }
        if (desktopHolders.items)
            desktopHolders.items->close();
    }
}
