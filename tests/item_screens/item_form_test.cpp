/*
 * Drives the desktop item form and the unit picker through their widgets, and checks what they
 * refuse and what ends up in the database. openForm() replaces the form together with its holders,
 * so one test can open several forms in turn; fields are then found by object name, filled, and
 * save() is called. Its result tells whether the checks passed, not that the rows are written, so
 * the tests poll the database with waitFor() before they read it. Older or existing data is put in
 * place through a cubit, seeding helpers or plain SQL before the form opens.
 */
#include "item_screens_fixture.h"

#include "composition/holders_from_registry.h"
#include "cubit/item/item_cubit.h"
#include "repositories/item_repository.h"
#include "repositories/tax_group_repository.h"
#include "repositories/tax_rate_repository.h"
#include "screens/items/item_batch_row.h"
#include "screens/items/item_form_desktop.h"
#include "screens/items/items_support.h"
#include "screens/items/unit_selection_screen_desktop.h"
#include "widgets/common/common_text_field.h"

#include "widgets/common/date_fields.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Holds one form at a time and the holders it works on. The two are replaced together by
// openForm() and released in TearDown().
class ItemFormTest : public ItemScreensTest {
protected:
    // Without `existing` the form starts a new item; with a row it edits that item. Pointers to
    // the former form or its fields dangle after this call.
    ItemFormDesktop* openForm(std::optional<ItemWithRelational> existing = std::nullopt)
    {
        // The form goes first, because it was built on the holders that are closed next. On the
        // first call both are still empty: deleting null does nothing, and the holder is tested
        // before use.
        delete form;
        if (holders.items)
            holders.items->close();
        holders = itemHoldersFromRegistry(true);
        form = new ItemFormDesktop(holders, std::move(existing));
        form->resize(1100, 700);
        form->show();
        return form;
    }
    // Looks in the current form and gives null for an unknown name. Fetch the field again after
    // openForm().
    CommonTextField* field(const char* name) { return form->findChild<CommonTextField*>(QString::fromLatin1(name)); }
    // Clicks a date field as a user does, picks `day` in the calendar that opens and presses OK.
    static void pickDate(CommonDatePickerField* f, const QDate& day)
    {
        // The code below runs while the calendar is open, so this click has to return without
        // waiting for the dialog to close.
        QTest::mouseClick(f->lineEdit(), Qt::LeftButton);
        QDialog* dialog = nullptr;
        // The dialog is searched among the application's top-level windows, not under the form.
        // The visibility test passes over a dialog of an earlier pick that still exists but is
        // hidden.
        ASSERT_TRUE(waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("datePickerDialog") && w->isVisible())
                    dialog = qobject_cast<QDialog*>(w);
            return dialog != nullptr;
        }));
        dialog->findChild<QCalendarWidget*>(QStringLiteral("datePickerCalendar"))->setSelectedDate(day);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !dialog->isVisible(); }));
        // Gives the event loop a turn, so that work queued by the closing dialog can run before
        // the next step.
        QTest::qWait(5);
    }
    qint64 items() { return count(QStringLiteral("SELECT COUNT(*) AS n FROM items WHERE company_id = ?"), kCompanyId); }
    // Same order as in openForm(): form, then holders, and the fixture's own teardown last.
    void TearDown() override
    {
        delete form;
        if (holders.items)
            holders.items->close();
        ItemScreensTest::TearDown();
    }

    ItemHolders holders;
    // Owned here. A test that deletes the form itself must set this to null, or the next
    // openForm() or TearDown() deletes it a second time.
    ItemFormDesktop* form = nullptr;
};

// The field checks run at save; nothing reaches the holder while one fails.
TEST_F(ItemFormTest, TheFieldChecksStopTheSaveWithTheirMessages)
{
    start();
    struct Case {
        const char* name;
        const char* sale;
        const char* purchase;
        const char* failingField;
        const char* message;
    };
    // Each row has one wrong value, so the message can be tied to its field. A name of three
    // spaces counts as blank. The purchase price may stay empty, but text such as "1.2.3" must
    // read as a number.
    const Case cases[] = {
        {"   ", "10", "", "itemName", "Item name is required"},
        {"Rice", "", "", "itemSalePrice", "Sale price is required"},
        {"Rice", "12a", "", "itemSalePrice", "Enter a valid number"},
        {"Rice", "12", "1.2.3", "itemPurchasePrice", "Enter a valid number"},
    };
    for (const Case& c : cases) {
        // A new form for each case keeps an error shown by the case before from being read as this
        // one's.
        openForm();
        field("itemName")->setText(QString::fromLatin1(c.name));
        field("itemSalePrice")->setText(QString::fromLatin1(c.sale));
        field("itemPurchasePrice")->setText(QString::fromLatin1(c.purchase));
        EXPECT_FALSE(form->save()) << c.failingField;
        EXPECT_EQ(field(c.failingField)->errorText(), QString::fromLatin1(c.message)) << c.failingField;
        delete form;
        form = nullptr;
    }
    EXPECT_EQ(items(), 0);
}

// batchError() names the first problem in a fixed order: manufacturing date, expiry date,
// quantity, MRP, selling price, and after these whether the numbers can be read. The test fills
// one gap at a time and expects the next message, so a change of that order shows up here.
TEST_F(ItemFormTest, BatchRowsAreCheckedInOrderAndBlankNumbersAreDropped)
{
    start();
    openForm();
    field("itemName")->setText(QStringLiteral("Paracetamol 500"));
    field("itemSalePrice")->setText(QStringLiteral(" 12 "));
    form->selectWarehouse(QStringLiteral("wh-main"));
    // Left blank on purpose: it must raise no error ahead of the second row, and buildForm() must
    // drop it, which is why two rows give one batch below.
    ItemBatchRow* blank = form->addBatchRow();
    Q_UNUSED(blank);
    ItemBatchRow* row = form->addBatchRow();
    row->numberField()->setText(QStringLiteral("B-7"));
    EXPECT_EQ(form->batchError().value_or(QString()), QStringLiteral("Manufacturing date is required when batch number is provided"));
    row->setDates(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), std::nullopt);
    EXPECT_EQ(form->batchError().value_or(QString()), QStringLiteral("Expiry date is required when batch number is provided"));
    row->setDates(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2027, 1, 1), QTime(0, 0)));
    EXPECT_EQ(form->batchError().value_or(QString()), QStringLiteral("Quantity is required when batch number is provided"));
    // "abc" is enough to pass the check for a missing quantity, so the missing MRP is reported
    // next. That the text is no number comes up once the remaining fields are filled.
    row->quantityField()->setText(QStringLiteral("abc"));
    EXPECT_EQ(form->batchError().value_or(QString()), QStringLiteral("MRP is required when batch number is provided"));
    row->mrpField()->setText(QStringLiteral("15"));
    EXPECT_EQ(form->batchError().value_or(QString()), QStringLiteral("Selling price is required when batch number is provided"));
    EXPECT_FALSE(form->save());
    EXPECT_EQ(items(), 0);
    row->sellingField()->setText(QStringLiteral("14"));
    // A quantity that reads as no number would be stored as 0: refused until it is a number.
    EXPECT_EQ(form->batchError().value_or(QString()), QStringLiteral("Enter a valid number"));
    EXPECT_FALSE(form->save());
    row->quantityField()->setText(QStringLiteral(" 3 "));
    EXPECT_FALSE(form->batchError());
    // Shows what the form would hand over, without saving it. The spaces around " 12 " and " 3 "
    // are gone (12.0 and 3.0), and the untouched purchase price is absent rather than 0.
    const ItemForm f = form->buildForm();
    ASSERT_EQ(f.batches.size(), 1u);
    EXPECT_EQ(f.batches.front().quantity, 3.0);
    EXPECT_EQ(f.sellingPrice, 12.0);
    EXPECT_FALSE(f.purchasePrice);
}

// The batch row's date fields show the day picked, a later pick replaces it, and the batch is
// stored with the days the fields show.
TEST_F(ItemFormTest, BatchDatesShowWhatWasPickedAndAreStoredAsShown)
{
    start();
    openForm();
    field("itemName")->setText(QStringLiteral("Cough Syrup 100ml"));
    field("itemSalePrice")->setText(QStringLiteral("85"));
    form->selectWarehouse(QStringLiteral("wh-main"));
    ItemBatchRow* row = form->addBatchRow();
    row->numberField()->setText(QStringLiteral("CS-24"));
    row->quantityField()->setText(QStringLiteral("10"));
    row->mrpField()->setText(QStringLiteral("90"));
    row->sellingField()->setText(QStringLiteral("85"));
    // Searched under the row, since further batch rows would carry the same object names.
    auto* mfg = row->findChild<CommonDatePickerField*>(QStringLiteral("batchMfgDate"));
    auto* expiry = row->findChild<CommonDatePickerField*>(QStringLiteral("batchExpiryDate"));
    ASSERT_TRUE(mfg && expiry);
    struct Pick {
        CommonDatePickerField* field;
        QDate day;
        const char* shown;
    };
    // The order matters for the stored dates: the manufacturing date goes to 5 January, 1 February
    // and back to 5 January, so the last picks are 2026-01-05 and 2027-01-05, the days expected
    // from the database.
    const Pick picks[] = {
        {mfg, QDate(2026, 1, 5), "2026-01-05"},
        {expiry, QDate(2027, 1, 5), "2027-01-05"},
        {mfg, QDate(2026, 2, 1), "2026-02-01"}, // a second pick replaces the first
        {mfg, QDate(2026, 1, 5), "2026-01-05"}, // and the first day can be picked again
    };
    for (const Pick& p : picks) {
        pickDate(p.field, p.day);
        EXPECT_EQ(p.field->lineEdit()->text(), QString::fromLatin1(p.shown));
    }
    EXPECT_FALSE(form->batchError());
    ASSERT_TRUE(form->save());
    ASSERT_TRUE(waitFor([&] { return items() == 1; }));
    // The table holds one item at this point, so the first row is the one just saved.
    const QString id = getIt().get<AppDatabase>()->customSelect(QStringLiteral("SELECT id FROM items")).front().readText(QStringLiteral("id"));
    const auto batches = getIt().get<BatchRepository>()->getByItemId(id);
    ASSERT_EQ(batches.size(), 1u);
    // The stored dates are compared as the text the field shows, so the check is about the day and
    // not the time within it.
    EXPECT_EQ(CommonDatePickerField::dateText(batches.front().manufacturingDate), QStringLiteral("2026-01-05"));
    EXPECT_EQ(CommonDatePickerField::dateText(batches.front().expiryDate), QStringLiteral("2027-01-05"));
}

// A service gets no stock row, no opening movement and no batch, whatever was typed before the switch.
TEST_F(ItemFormTest, AServiceIsSavedWithoutAnyStock)
{
    start();
    openForm();
    field("itemName")->setText(QStringLiteral("Installation"));
    field("itemSalePrice")->setText(QStringLiteral("500"));
    form->selectWarehouse(QStringLiteral("wh-main"));
    field("itemOpeningStock")->setText(QStringLiteral("7"));
    ItemBatchRow* row = form->addBatchRow();
    row->numberField()->setText(QStringLiteral("S-1"));
    // The batch row has a number but no dates, which would refuse the save for an item with stock.
    // The switch to type 2 makes the form pass over it, and over the opening stock of 7.
    form->setItemType(2);
    QPointer<ItemFormDesktop> guard(form);
    ASSERT_TRUE(form->save());
    ASSERT_TRUE(waitFor([&] { return items() == 1; }));
    const QString id = getIt().get<AppDatabase>()->customSelect(QStringLiteral("SELECT id FROM items")).front().readText(QStringLiteral("id"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM stock_transaction WHERE item_id = ?"), id), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM batches WHERE item_id = ?"), id), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM warehouses_items WHERE item_id = ?"), id), 0);
    EXPECT_EQ(getIt().get<ItemRepository>()->getSingleItem(id)->itemType, 2);
}

// The Tax Rate field takes a rate typed instead of a group's name as that rate's GST group (the
// one charged within the state); text that names no group refuses the save instead of saving the
// item without tax under a field that looks set.
TEST_F(ItemFormTest, TheTaxRateFieldTakesATypedRateAndRefusesTextThatNamesNoGroup)
{
    start();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Two rates of 3% make up the 6% group charged within the state (3 + 3), while the IGST group
    // reaches 6% with a single rate. Both groups thus answer to the same typed number.
    for (const auto& [id, type, rate] : {std::tuple{"cgst3", 3, 3.0}, std::tuple{"sgst3", 2, 3.0}, std::tuple{"igst6", 1, 6.0}})
        test_support::seedTaxRate({.id = QString::fromLatin1(id), .name = QString::fromLatin1(id).toUpper(), .type = type, .rate = rate, .createdAt = now});
    // A rate of no standard slab, so the groups the server hands out do not answer it. The IGST
    // group first: a typed rate still takes the group charged within the state.
    for (const auto& [id, name, rates] : {std::tuple{"g-igst6", "IGST@6%", QStringList{"igst6"}},
                                          std::tuple{"g-gst6", "GST@6%", QStringList{"cgst3", "sgst3"}}})
        test_support::seedTaxGroup({.id = QString::fromLatin1(id), .name = QString::fromLatin1(name), .rate = 6, .taxRates = rates, .createdAt = now});
    // "7" is a number but matches no group's rate, so it is refused like "abc". "6" and "6%" lead
    // to the group charged within the state, while the full label of a list entry selects that
    // very entry, here the IGST group. An empty field is a valid choice of no tax.
    const struct {
        const char* typed;
        bool saves;
        const char* group; // the stored group, "" for none
    } cases[] = {{"abc", false, ""}, {"7", false, ""}, {"6", true, "g-gst6"}, {"6%", true, "g-gst6"}, {"IGST@6% (6.0%)", true, "g-igst6"}, {"", true, ""}};
    // Number of items expected in the table. It grows with the saving cases, and a refused case
    // must leave the count as it was.
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        openForm();
        // The index of the case, giving "Tea 0" to "Tea 5", so the stored row can be found by its
        // name. This needs `c` to be a reference into `cases`; with a copy the subtraction would
        // be meaningless.
        const QString name = QStringLiteral("Tea %1").arg(&c - cases);
        field("itemName")->setText(name);
        field("itemSalePrice")->setText(QStringLiteral("100"));
        auto* tax = form->findChild<IdPickList*>(QStringLiteral("itemTaxGroup"));
        ASSERT_NE(tax, nullptr);
        // The groups arrive after the form is built. Text typed before that could match nothing
        // and even the valid cases would be refused.
        ASSERT_TRUE(waitFor([&] { return !tax->items().empty(); }));
        tax->lineEdit()->setFocus();
        QTest::keyClicks(tax->lineEdit(), QString::fromLatin1(c.typed));
        // Saved at once, as a click on Save right after typing does.
        EXPECT_EQ(form->save(), c.saves);
        if (!c.saves) {
            EXPECT_EQ(tax->currentText(), QString());
            EXPECT_EQ(tax->findChild<QLabel*>(QStringLiteral("searchableDropdownError"))->text(), QStringLiteral("Choose a tax rate from the list"));
            form->grab().save(QStringLiteral("/tmp/item_form_tax_refused.png"));
            // Leaves time for a wrongly started save to reach the table before the rows are
            // counted.
            QTest::qWait(20);
            EXPECT_EQ(items(), saved);
            continue;
        }
        ++saved;
        ASSERT_TRUE(waitFor([&] { return items() == saved; }));
        const auto rows = getIt().get<AppDatabase>()->customSelect(QStringLiteral("SELECT tax_group_id FROM items WHERE name = ?"), {db::toSql(name)});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().readText(QStringLiteral("tax_group_id")), QString::fromLatin1(c.group));
    }
}

// Runs the picker without the item form first: a primary unit alone can be saved, but choosing a
// secondary one blocks saving until a rate is given. The picker's result map is then handed to the
// form, followed by the clearing map, to see the form take the units over and drop them again.
TEST_F(ItemFormTest, TheUnitPickerNeedsARateForASecondaryUnitAndClearsOnDelete)
{
    start();
    auto units = getIt().get<UnitCubit>();
    auto conversions = std::make_shared<UnitConversationCubit>(getIt().get<UnitConversationRepository>(), getIt().get<AppDatabase>());
    UnitChoice given;
    given.primaryUnitId = QStringLiteral("u-box");
    given.primaryUnitName = QStringLiteral("Box");
    UnitSelectionScreenDesktop picker(given, units, conversions);
    picker.show();
    // The units are loaded asynchronously, and the picker is used once the shared cubit reports
    // them as loaded.
    ASSERT_TRUE(waitFor([&] { return std::holds_alternative<UnitLoaded>(units->state()); }));
    EXPECT_TRUE(picker.canSave());
    picker.onSecondary(QStringLiteral("u-pcs"));
    ASSERT_TRUE(waitFor([&] { return picker.findChild<QLineEdit*>(QStringLiteral("typedRateField")) != nullptr; }));
    EXPECT_FALSE(picker.canSave());
    struct Case {
        const char* text;
        bool saves;
    };
    // "12" has to stay last: result() below reads the rate left in the field.
    for (const Case c : {Case{"", false}, Case{"0", false}, Case{"-3", true}, Case{"12", true}}) {
        auto* rate = picker.findChild<QLineEdit*>(QStringLiteral("typedRateField"));
        rate->clear();
        QTest::keyClicks(rate, QString::fromLatin1(c.text));
        EXPECT_EQ(picker.canSave(), c.saves) << c.text;
    }
    const QVariantMap r = picker.result();
    EXPECT_EQ(r.value(QStringLiteral("secondaryUnitId")).toString(), QStringLiteral("u-pcs"));
    EXPECT_EQ(r.value(QStringLiteral("rate")).toDouble(), 12.0);
    // A typed rate refers to no stored conversion, so looking up the id gives an invalid QVariant.
    EXPECT_FALSE(r.value(QStringLiteral("conversionId")).isValid());
    const QVariantMap cleared = UnitSelectionScreenDesktop::clearingMap();
    EXPECT_EQ(cleared.value(QStringLiteral("primaryUnitId")).toString(), QString());
    EXPECT_EQ(cleared.value(QStringLiteral("rate")).toInt(), 0);

    openForm();
    form->applyUnitResult(r);
    // The rate 12 is shown with one decimal, between the names of the two units.
    EXPECT_EQ(form->unitSummary(), QStringLiteral("1 Box = 12.0 Pieces"));
    form->applyUnitResult(cleared);
    EXPECT_EQ(form->unitSummary(), QString());
    EXPECT_FALSE(form->unitChoice().secondaryUnitId);
}

// Editing: an emptied optional field is stored empty, and a save before the stored batches were
// read leaves them in place.
TEST_F(ItemFormTest, EditingClearsEmptiedFieldsAndKeepsBatchesNotYetRead)
{
    start();
    // The item is stored through a cubit of its own, which is closed before the form opens with
    // fresh holders. The batch therefore has to come to the form from the database.
    auto cubit = std::make_shared<ItemCubit>(itemStoresOf(getIt()));
    ItemForm f{.name = QStringLiteral("Sugar 1kg"), .hsnCode = QStringLiteral("1701"), .description = QStringLiteral("Fine grain"),
               .sellingPrice = 48, .warehouseId = QStringLiteral("wh-main")};
    BatchModel b{.id = QStringLiteral("batch-a"), .batchNumber = QStringLiteral("SG-1"), .quantity = 4, .mrp = 50, .sellingPrice = 48};
    f.batches = {b};
    waitForTask(cubit->saveItem(f));
    cubit->close();
    const QString id = getIt().get<AppDatabase>()->customSelect(QStringLiteral("SELECT id FROM items")).front().readText(QStringLiteral("id"));
    ItemWithRelational row{*getIt().get<ItemRepository>()->getSingleItem(id), std::nullopt, std::nullopt};

    // Saved at once, before the stored batches arrived: the batch stays.
    openForm(row);
    // Nothing that runs the event loop may stand between openForm() and save(): the batches could
    // arrive meanwhile, and the case of a save before they are read would no longer be tested.
    ASSERT_FALSE(form->batchesLoaded());
    field("itemDescription")->setText(QString());
    field("itemHsn")->setText(QString());
    ASSERT_TRUE(form->save());
    // An emptied field is stored as no value, not as an empty text. The description also serves as
    // the sign that the save went through, so the HSN code is read without another wait.
    ASSERT_TRUE(waitFor([&] { return !getIt().get<ItemRepository>()->getSingleItem(id)->description.has_value(); }));
    EXPECT_FALSE(getIt().get<ItemRepository>()->getSingleItem(id)->hsnCode.has_value());
    // Batches are counted without those that carry a deletion time, so a batch marked as deleted
    // does not count as kept.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) AS n FROM batches WHERE item_id = ? AND deleted_at IS NULL"), id), 1);

    // Once read, removing the batch row deletes the stored batch.
    openForm(ItemWithRelational{*getIt().get<ItemRepository>()->getSingleItem(id), std::nullopt, std::nullopt});
    // The opposite of the case above: from here on a batch without a row in the form has been
    // removed by the user, so saving may delete it.
    ASSERT_TRUE(waitFor([&] { return form->batchesLoaded(); }));
    auto rows = form->findChildren<ItemBatchRow*>();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front()->quantityField()->text(), QStringLiteral("4"));
    QTest::mouseClick(rows.front()->findChild<QToolButton*>(QStringLiteral("batchRemove")), Qt::LeftButton);
    ASSERT_TRUE(form->save());
    ASSERT_TRUE(waitFor([&] { return count(QStringLiteral("SELECT COUNT(*) AS n FROM batches WHERE item_id = ? AND deleted_at IS NULL"), id) == 0; }));
}

// The phone form once stored a percentage discount as "percentage": the desktop form opens such an
// item with its Percent choice, as the phone form does, and stores it back as "percent".
TEST_F(ItemFormTest, AnItemStoredWithThePhoneWordPercentageOpensAsPercent)
{
    start();
    openForm();
    field("itemName")->setText(QStringLiteral("Tea 250g"));
    field("itemSalePrice")->setText(QStringLiteral("120"));
    field("itemDiscount")->setText(QStringLiteral("5"));
    form->findChild<QComboBox*>(QStringLiteral("itemDiscountType"))->setCurrentIndex(1);
    ASSERT_TRUE(form->save());
    ASSERT_TRUE(waitFor([&] { return items() == 1; }));
    const QString id = getIt().get<AppDatabase>()->customSelect(QStringLiteral("SELECT id FROM items")).front().readText(QStringLiteral("id"));
    EXPECT_EQ(getIt().get<ItemRepository>()->getSingleItem(id)->discountType, QStringLiteral("percent"));

    // Written by SQL, because the form itself stores "percent", as just checked.
    getIt().get<AppDatabase>()->customStatement(QStringLiteral("UPDATE items SET discount_type = 'percentage' WHERE id = ?"), {db::toSql(id)});
    openForm(ItemWithRelational{*getIt().get<ItemRepository>()->getSingleItem(id), std::nullopt, std::nullopt});
    auto* type = form->findChild<QComboBox*>(QStringLiteral("itemDiscountType"));
    // Compares the data behind the entry, which does not depend on the displayed text.
    EXPECT_EQ(type->currentData().toString(), QStringLiteral("percent"));
    ASSERT_TRUE(waitFor([&] { return form->batchesLoaded(); }));
    ASSERT_TRUE(form->save());
    // The item exists already, so a row count would say nothing here; the changed word shows that
    // the save has arrived. The discount of 5 must come through unchanged.
    ASSERT_TRUE(waitFor([&] { return getIt().get<ItemRepository>()->getSingleItem(id)->discountType == QStringLiteral("percent"); }));
    EXPECT_EQ(getIt().get<ItemRepository>()->getSingleItem(id)->discountOnPrice, 5.0);
}

} // namespace
