/*
 * Drives the dialogs behind the regular printer tab as a user would, with clicks and typed keys,
 * and checks both the widgets and the stored template settings. One group opens the dairy items
 * dialog on its own and reads its selection and its finished signal. The other opens the whole
 * settings screen, reaches a dialog or field through object names, saves, and reads the rows back
 * through a fresh TemplateSettingsRepository. Loading and saving finish later in the event loop,
 * so the tests wait in short steps with an upper limit before they look at a result.
 */
#include "holders/holder_fixture.h"

#include "composition/pdf_registrations.h"
#include "composition/printing_registrations.h"
#include "support/shop_toasts.h"

#include "cubit/pdf_template/pdf_template_cubit.h"
#include "repositories/business_category_repository.h"
#include "repositories/item_repository.h"
#include "repositories/template_settings_repository.h"
#include "screens/printer_settings/item_table_customization_dialog.h"
#include "screens/printer_settings/milk_collection_items_dialog.h"
#include "screens/printer_settings/printer_settings_screen.h"
#include "screens/printer_settings/regular_printer_tab.h"
#include "widgets/common/common_snackbar.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/desktop_search_field.h"
#include "widgets/common/plain_pick_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using test_support::toastMessages;

namespace {

class PrinterDialogsTest : public HolderTest {
protected:
    void SetUp() override
    {
        HolderTest::SetUp();
        // The services are registered before a test builds the screen, which happens later in
        // openScreen.
        registerPdfServices(getIt());
        registerPrintingServices(getIt());
    }
    void TearDown() override
    {
        // The screen goes first, while the services and the database of the base fixture still
        // exist; the toasts are closed next so that none is left for the following test.
        screen.reset();
        CommonSnackbar::closeAll();
        HolderTest::TearDown();
    }
    void addItem(const QString& id, const QString& name)
    {
        ItemModel item;
        item.id = id;
        item.companyId = kCompany;
        item.name = name;
        item.createdAt = item.updatedAt = QDateTime::currentDateTime();
        repo<ItemRepository>()->insertItem(item);
    }
    // Stores the dairy category and makes it the current one. Call it before openScreen: the test
    // below builds a new screen after the change and does not expect an open one to adapt.
    void makeDairy()
    {
        BusinessCategoryRepository(database).insertBusinessCategory({QStringLiteral("bc-d"), QStringLiteral("Milk & Dairy Products"), {}, false});
        SessionManager::setBusinessCategoryId(QStringLiteral("bc-d"));
    }
    void openScreen()
    {
        screen = std::make_unique<PrinterSettingsScreen>();
        screen->resize(1366, 768);
        screen->show();
        QTest::qWait(20);
    }
    template <typename T>
    T* find(QWidget* root, const QString& name)
    {
        T* w = root->findChild<T*>(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a pointer. A missing widget therefore still comes back as null.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    void pickIn(QWidget* root, const QString& name, const QString& value)
    {
        auto* combo = find<AppDropdown>(root, name)->comboBox();
        const int i = combo->findData(value);
        ASSERT_GE(i, 0) << value.toStdString();
        combo->setCurrentIndex(i);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand for the code that listens to it.
        emit combo->activated(i);
    }
    template <typename T>
    T* waitForChild(QWidget* root)
    {
        T* found = nullptr;
        // Looks first and waits after, up to 100 times 10 ms, so a child that is already there
        // costs no time and a missing one gives null after about a second.
        for (int i = 0; i < 100 && !(found = root->findChild<T*>()); ++i)
            QTest::qWait(10);
        return found;
    }
    // The shown rows ("*" for a tick), sorted: the list keeps the repository's order.
    QStringList rowTexts(MilkCollectionItemsDialog& d)
    {
        QStringList out;
        auto* list = d.findChild<QListWidget*>("milkItemsList");
        // A hidden list counts as having no rows, so a search without a match gives an empty
        // result even if the list still holds old entries.
        for (int i = 0; list && list->isVisible() && i < list->count(); ++i)
            out.push_back(list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "*" : ""));
        out.sort();
        return out;
    }
    void clickRow(MilkCollectionItemsDialog& d, const QString& name)
    {
        auto* list = d.findChild<QListWidget*>("milkItemsList");
        ASSERT_TRUE(list);
        // The match is exact and must be unique, so "Cow Milk" cannot hit another row. Items need
        // different names for this helper to work.
        const auto rows = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        // visualItemRect is given in viewport coordinates, which is why the click goes to the
        // viewport and not to the list.
        const QRect r = list->visualItemRect(rows.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    std::unique_ptr<PrinterSettingsScreen> screen;
};

} // namespace

TEST_F(PrinterDialogsTest, DairyItemsAreLimitedToFiveKeepTheirOrderAndSurviveFiltering)
{
    for (const auto& [id, name] : std::vector<std::pair<QString, QString>>{
             {"i1", "Cow Milk"}, {"i2", "Buffalo Milk"}, {"i3", "Ghee"}, {"i4", "Buttermilk"}, {"i5", "Paneer"}, {"i6", "Curd"}})
        addItem(id, name);
    // "gone" was deleted since it was chosen: it stays, counts and is handed back.
    MilkCollectionItemsDialog d({"i3", "gone", "i1", "i2", "i4"});
    d.resize(900, 700);
    d.show();
    EXPECT_TRUE(d.isLoading());
    for (int i = 0; i < 50 && d.isLoading(); ++i)
        QTest::qWait(5);
    ASSERT_FALSE(d.isLoading());
    // Six rows for the six stored items: the deleted one has no row, though it takes one of the
    // five places.
    EXPECT_EQ(rowTexts(d).size(), 6);

    // Curd would be the sixth choice, so the click is refused with a toast and the selection keeps
    // its content and order.
    clickRow(d, "Curd");
    EXPECT_TRUE(toastMessages().contains("Maximum 5 items allowed."));
    EXPECT_EQ(d.selected(), (QStringList{"i3", "gone", "i1", "i2", "i4"}));
    // Unticking Ghee leaves four, which makes room. Curd (i6) is then added behind i4 and does not
    // take the old place of i3.
    clickRow(d, "Ghee");
    clickRow(d, "Curd");
    EXPECT_EQ(d.selected(), (QStringList{"gone", "i1", "i2", "i4", "i6"})) << "new ticks go to the end";

    auto* search = find<DesktopSearchField>(&d, "milkItemsSearch");
    // Capitals find the names in any case, and Buttermilk matches because the text may stand
    // inside a word. With the leading blank below it drops out.
    QTest::keyClicks(search->lineEdit(), "MILK");
    EXPECT_EQ(rowTexts(d), (QStringList{"Buffalo Milk*", "Buttermilk*", "Cow Milk*"}));
    search->setText(" milk");
    EXPECT_EQ(rowTexts(d), (QStringList{"Buffalo Milk*", "Cow Milk*"})) << "a leading blank is part of the search";
    search->setText("xyz");
    EXPECT_TRUE(rowTexts(d).isEmpty());
    EXPECT_TRUE(find<QLabel>(&d, "milkItemsEmpty")->isVisible());
    EXPECT_EQ(find<QLabel>(&d, "milkItemsEmpty")->text(), "No items match your search.");
    search->clearButton()->click();
    // Ticks survive the filtering: Curd was hidden during the searches and is still chosen, and
    // Ghee is still free.
    EXPECT_EQ(rowTexts(d), (QStringList{"Buffalo Milk*", "Buttermilk*", "Cow Milk*", "Curd*", "Ghee", "Paneer"}));

    QSignalSpy done(&d, &MilkCollectionItemsDialog::finished);
    find<QPushButton>(&d, "milkItemsSave")->click();
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.front().front().toStringList(), (QStringList{"gone", "i1", "i2", "i4", "i6"}));
}

TEST_F(PrinterDialogsTest, ACompanyWithoutItemsShowsNoSearchAndBackGivesNothing)
{
    MilkCollectionItemsDialog d({});
    d.resize(500, 600);
    d.show();
    for (int i = 0; i < 50 && d.isLoading(); ++i)
        QTest::qWait(5);
    EXPECT_TRUE(d.isNarrow());
    EXPECT_FALSE(find<DesktopSearchField>(&d, "milkItemsSearch")->isVisible());
    EXPECT_EQ(find<QLabel>(&d, "milkItemsEmpty")->text(), "No items found. Add items first.");
    QSignalSpy done(&d, &MilkCollectionItemsDialog::finished);
    find<QToolButton>(&d, "internalAppBarBack")->click();
    ASSERT_GE(done.size(), 1);
    // Back sends an invalid value and not a list, so the receiver can tell leaving from saving a
    // choice.
    EXPECT_FALSE(done.front().front().isValid());
}

// The regular tab opens the item-table dialog in a side panel; its result goes to every kind and
// is stored; closing the panel without saving stores nothing.
TEST_F(PrinterDialogsTest, ItemTableColumnsSavedFromTheDialogReachEveryKind)
{
    openScreen();
    pickIn(screen.get(), "regularTemplate", "quotation");
    find<QPushButton>(screen.get(), "regularItemTable_quotation")->click();
    auto* dialog = waitForChild<ItemTableCustomizationDialog>(screen.get());
    ASSERT_TRUE(dialog);
    find<QToolButton>(dialog, "sidePanelBack")->click();
    // Nothing is expected to happen, so there is no state to poll for; the pause gives an unwanted
    // save the time to show up.
    QTest::qWait(50);
    EXPECT_EQ(live("template_settings"), 0) << "closed without Save: nothing stored";

    find<QPushButton>(screen.get(), "regularItemTable_quotation")->click();
    QTest::qWait(20);
    dialog = waitForChild<ItemTableCustomizationDialog>(screen.get());
    ASSERT_TRUE(dialog);
    find<QCheckBox>(dialog, "itemTableColumn_mrp")->click();
    find<QPushButton>(dialog, "itemTableSave")->click();
    // Stops as soon as the seven rows are there, one for each template type, and gives up after
    // about a second.
    for (int i = 0; i < 100 && live("template_settings") < 7; ++i)
        QTest::qWait(10);
    EXPECT_EQ(live("template_settings"), 7);
    TemplateSettingsRepository templates(*database);
    // The change was made under quotation, yet each of the type codes 1 to 7 must hold the same
    // columns: mrp on and unit_price off.
    for (int type = 1; type <= 7; ++type) {
        const auto stored = templates.getTemplateSettings(kCompany, codeOf<TemplateType>(type));
        ASSERT_TRUE(stored) << type;
        const ItemTableConfig config = ItemTableConfig::fromJson((*stored)["item_table_config"]);
        const ItemTableColumnEditor e(config);
        EXPECT_TRUE(e.isEnabled("mrp")) << type;
        EXPECT_FALSE(e.isEnabled("unit_price")) << type;
    }
    EXPECT_TRUE(toastMessages().contains("Item table configuration saved"));
}

TEST_F(PrinterDialogsTest, ADairySaleBillShowsItsDefaultItemsAndStoresTheChoice)
{
    addItem("i1", "Cow Milk");
    addItem("i2", "Ghee");
    {   // Not a dairy: no default items box and no dairy theme.
        openScreen();
        pickIn(screen.get(), "regularTemplate", "sale_bill");
        EXPECT_FALSE(screen->findChild<QPushButton*>("regularMilkItems"));
        EXPECT_LT(find<AppDropdown>(screen.get(), "regularPdfTheme")->comboBox()->findData("theme3"), 0);
        // This screen was built without the dairy category, so it is dropped and a new one is
        // opened after makeDairy.
        screen.reset();
    }
    makeDairy();
    openScreen();
    EXPECT_GE(find<AppDropdown>(screen.get(), "regularPdfTheme")->comboBox()->findData("theme3"), 0);
    pickIn(screen.get(), "regularTemplate", "sale_bill");
    find<QPushButton>(screen.get(), "regularMilkItems")->click();
    auto* dialog = waitForChild<MilkCollectionItemsDialog>(screen.get());
    ASSERT_TRUE(dialog);
    for (int i = 0; i < 50 && dialog->isLoading(); ++i)
        QTest::qWait(5);
    // Ghee is ticked before Cow Milk, against the order in which they were added, so the stored
    // array and the chips can prove that the order of choice is kept.
    dialog->toggle("i2");
    dialog->toggle("i1");
    find<QPushButton>(dialog, "milkItemsSave")->click();
    for (int i = 0; i < 100 && live("template_settings") < 7; ++i)
        QTest::qWait(10);
    EXPECT_EQ(live("template_settings"), 7);
    TemplateSettingsRepository templates(*database);
    // Read from the purchase order although the items were chosen under the sale bill, which shows
    // that the choice reaches other kinds too.
    const auto stored = templates.getTemplateSettings(kCompany, TemplateType::purchaseOrder);
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)["milk_collection_items"], OrderedJson::array({"i2", "i1"}));
    EXPECT_EQ(screen->regularTab()->milkItemNames(), (QStringList{"Ghee", "Cow Milk"})) << "chips in the chosen order";
    EXPECT_TRUE(toastMessages().contains("Milk collection card items saved"));
}

TEST_F(PrinterDialogsTest, SpecialCashDiscountOfTheSaleBill)
{
    openScreen();
    pickIn(screen.get(), "regularTemplate", "quotation");
    EXPECT_FALSE(screen->findChild<QCheckBox*>("regular_quotation_showSpecialCashDiscount"));
    pickIn(screen.get(), "regularTemplate", "sale_bill");
    auto* on = find<QCheckBox>(screen.get(), "regular_sale_bill_showSpecialCashDiscount");
    auto* value = find<CommonTextField>(screen.get(), "regularCashDiscountValue_sale_bill");
    EXPECT_FALSE(on->isChecked());
    EXPECT_FALSE(value->isVisible());
    on->click();
    EXPECT_TRUE(value->isVisible());
    EXPECT_TRUE(find<QPushButton>(screen.get(), "regularSave_sale_bill")->isEnabled());

    pickIn(screen.get(), "regularCashDiscountType_sale_bill", "percentage");
    EXPECT_EQ(value->text(), "0") << "the stored value";
    // Selects the "0" first so that the typed number replaces it and is not added to it.
    QTest::keyClick(value->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(value->editor(), "7.5");
    bool relabelled = false;
    // The label is found by its text among the child labels, as it changes with the discount type.
    // The next check makes sure that the change did not reset the field.
    for (auto* l : value->findChildren<QLabel*>())
        relabelled = relabelled || l->text().contains("Discount (%)");
    EXPECT_TRUE(relabelled);
    EXPECT_EQ(value->text(), "7.5") << "relabelling keeps the text";
    // Saving at once still takes the text waiting in its debounce.
    find<QPushButton>(screen.get(), "regularSave_sale_bill")->click();
    QTest::qWait(30);
    TemplateSettingsRepository templates(*database);
    const auto stored = templates.getTemplateSettings(kCompany, TemplateType::saleBill);
    ASSERT_TRUE(stored);
    // The switch is stored as the text "true" and the amount as the text that was typed, so both
    // are compared as strings.
    EXPECT_EQ((*stored)["show_special_cash_discount"], "true");
    EXPECT_EQ((*stored)["special_cash_discount_type"], "percentage");
    EXPECT_EQ((*stored)["special_cash_discount_value"], "7.5");
    EXPECT_FALSE(find<QPushButton>(screen.get(), "regularSave_sale_bill")->isEnabled());
}
