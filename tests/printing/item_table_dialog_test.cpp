#include "screens/printer_settings/item_table_customization_dialog.h"
#include "widgets/common/common_snackbar.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

using Outcome = ItemTableColumnEditor::Outcome;

const ItemTableColumn& column(const ItemTableColumnEditor& e, const QString& key)
{
    for (const auto& c : e.columns())
        if (c.key == key)
            return c;
    static const ItemTableColumn none;
    ADD_FAILURE() << "no column " << key.toStdString();
    return none;
}

// The preview cells as "key+key" texts, in strip order.
QStringList cells(const ItemTableColumnEditor& e)
{
    QStringList out;
    for (const auto& item : e.previewItems())
        out.push_back(item.keys.join(QLatin1Char('+')));
    return out;
}

ItemTableConfig withEnabled(std::initializer_list<std::pair<const char*, bool>> changes)
{
    ItemTableConfig config = ItemTableConfig::defaultConfig();
    for (auto& c : config.columns)
        for (const auto& [key, on] : changes)
            if (c.key == QLatin1String(key))
                c.isEnabled = on;
    return config;
}

} // namespace

TEST(ItemTableColumns, TheDefaultSetIsAtTheLimitUntilAColumnIsUnticked)
{
    ItemTableColumnEditor e(ItemTableConfig::defaultConfig());
    EXPECT_EQ(e.effectiveEnabledCount(), 10) << "eight columns, Discount and Tax";
    const auto before = e.columns();
    EXPECT_EQ(e.toggleColumn("batch_number"), Outcome::refused);
    EXPECT_EQ(e.columns(), before);
    EXPECT_EQ(e.toggleColumn("no_such_key"), Outcome::ignored);
    EXPECT_EQ(e.toggleColumn("quantity"), Outcome::changed);
    EXPECT_EQ(e.toggleColumn("batch_number"), Outcome::changed);
    EXPECT_TRUE(e.isEnabled("batch_number"));
    EXPECT_EQ(e.effectiveEnabledCount(), 10);
}

TEST(ItemTableColumns, MrpAndUnitPriceTakeEachOthersPlace)
{
    ItemTableColumnEditor e(ItemTableConfig::defaultConfig());
    EXPECT_EQ(e.toggleColumn("mrp"), Outcome::changed) << "no limit check while the partner is on";
    EXPECT_FALSE(e.isEnabled("unit_price"));
    EXPECT_EQ(cells(e), (QStringList{"sr_no", "item_name", "item_description", "hsn_sac", "quantity", "unit", "mrp",
                                     "discount_pct+discount_amt", "gst_rate", "taxable_value", "line_total"}));
    EXPECT_EQ(e.toggleColumn("unit_price"), Outcome::changed);
    EXPECT_FALSE(e.isEnabled("mrp"));
    EXPECT_EQ(cells(e)[6], "unit_price");
}

TEST(ItemTableColumns, DiscountModes)
{
    {   // At the limit with only the percentage on, the amount may still be ticked.
        ItemTableColumnEditor e(withEnabled({{"discount_amt", false}}));
        EXPECT_EQ(e.effectiveEnabledCount(), 10);
        EXPECT_EQ(e.toggleColumn("discount_amt"), Outcome::changed);
    }
    {   // Unticking both modes one by one keeps what Discount turns on again.
        ItemTableColumnEditor e(ItemTableConfig::defaultConfig());
        e.toggleColumn("discount_amt");
        e.toggleColumn("discount_pct");
        EXPECT_FALSE(e.isDiscountEnabled());
        EXPECT_EQ(e.toggleDiscountMain(), Outcome::changed);
        EXPECT_TRUE(e.isEnabled("discount_pct"));
        EXPECT_TRUE(e.isEnabled("discount_amt"));
    }
    {   // Unticking Discount with only the amount on brings back the amount alone.
        ItemTableColumnEditor e(withEnabled({{"discount_pct", false}}));
        e.toggleDiscountMain();
        EXPECT_FALSE(e.isDiscountEnabled());
        e.toggleDiscountMain();
        EXPECT_TRUE(e.isEnabled("discount_amt"));
        EXPECT_FALSE(e.isEnabled("discount_pct"));
    }
    {   // Opened with no mode on: Discount turns both on.
        ItemTableColumnEditor e(withEnabled({{"discount_pct", false}, {"discount_amt", false}}));
        EXPECT_EQ(e.lastDiscountKeys(), ItemTableColumnEditor::discountKeys());
        EXPECT_EQ(e.toggleDiscountMain(), Outcome::changed);
        EXPECT_TRUE(e.isEnabled("discount_pct") && e.isEnabled("discount_amt"));
    }
    {   // At the limit without Discount, ticking it is refused.
        ItemTableColumnEditor e(withEnabled({{"discount_pct", false}, {"discount_amt", false}, {"warehouse", true}}));
        EXPECT_EQ(e.toggleDiscountMain(), Outcome::refused);
        EXPECT_FALSE(e.isDiscountEnabled());
    }
}

TEST(ItemTableColumns, TaxSwitchesBothColumnsAndCountsOnce)
{
    ItemTableColumnEditor e(withEnabled({{"taxable_value", false}}));
    EXPECT_FALSE(e.isGroupEnabled(ItemTableColumnEditor::taxKeys()));
    EXPECT_EQ(e.toggleGroup(ItemTableColumnEditor::taxKeys()), Outcome::refused) << "count 10 even though it would not grow";
    e.toggleColumn("quantity");
    EXPECT_EQ(e.toggleGroup(ItemTableColumnEditor::taxKeys()), Outcome::changed);
    EXPECT_TRUE(e.isEnabled("gst_rate") && e.isEnabled("taxable_value"));
    EXPECT_EQ(e.toggleGroup(ItemTableColumnEditor::taxKeys()), Outcome::changed);
    EXPECT_FALSE(e.isEnabled("gst_rate") || e.isEnabled("taxable_value"));
}

TEST(ItemTableColumns, PreviewCells)
{
    ItemTableColumnEditor both(ItemTableConfig::defaultConfig());
    const auto items = both.previewItems();
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[7].header, "Discount");
    EXPECT_EQ(items[7].sample, QString::fromUtf8("5% (\u20B9 25)"));
    EXPECT_EQ(items[8].keys, QStringList{"gst_rate"}) << "tax is not merged";

    ItemTableColumnEditor one(withEnabled({{"discount_pct", false}, {"margin_pct", true}}));
    const auto oneItems = one.previewItems();
    EXPECT_EQ(oneItems[7].header, QString::fromUtf8("Discount Amount (\u20B9)"));
    EXPECT_EQ(oneItems[7].sample, QString::fromUtf8("\u20B9 25"));
    // A column listed in no panel, switched on in the given set, shows, counts and stays on.
    EXPECT_TRUE(cells(one).contains("margin_pct"));
    EXPECT_EQ(ItemTableColumnEditor::sampleData("margin_pct"), "15%");
    EXPECT_EQ(ItemTableColumnEditor::sampleData("price_type"), "Excl GST");
    EXPECT_EQ(ItemTableColumnEditor::sampleData("unknown"), "-");
    EXPECT_EQ(one.effectiveEnabledCount(), 11);
    EXPECT_TRUE(ItemTableColumnEditor::panelOf(column(one, "margin_pct")).isEmpty());
    EXPECT_TRUE(column(ItemTableColumnEditor(one.config()), "margin_pct").isEnabled);

    EXPECT_EQ(ItemTableColumnEditor::widthForLabel(""), 50);
    EXPECT_GT(ItemTableColumnEditor::widthForLabel("Price Type (Inclusive / Exclusive GST)"), ItemTableColumnEditor::widthForLabel("MRP"));
}

TEST(ItemTableColumns, DraggingRenumbersAndTickingRestoresTheDefaultSequence)
{
    ItemTableColumnEditor e(ItemTableConfig::defaultConfig());
    // The Discount cell (7) to the front: both discount columns move, percentage first.
    e.reorderPreview(7, 0);
    EXPECT_EQ(column(e, "discount_pct").order, 0);
    EXPECT_EQ(column(e, "discount_amt").order, 1);
    EXPECT_EQ(column(e, "sr_no").order, 2);

    ItemTableColumnEditor q(ItemTableConfig::defaultConfig());
    q.reorderPreview(4, 1); // "Quantity" before "Item Name"
    EXPECT_EQ(cells(q).mid(0, 3), (QStringList{"sr_no", "quantity", "item_name"}));
    q.reorderPreview(1, 5); // positions count with the dragged cell still in place
    EXPECT_EQ(cells(q).mid(0, 5), (QStringList{"sr_no", "item_name", "item_description", "hsn_sac", "quantity"}));
    q.reorderPreview(4, 1);
    q.toggleColumn("hsn_sac");
    EXPECT_EQ(cells(q).mid(0, 3), (QStringList{"sr_no", "quantity", "item_name"})) << "switching off keeps a dragged order";
    q.toggleColumn("warehouse");
    EXPECT_EQ(cells(q).mid(0, 3), (QStringList{"sr_no", "item_name", "item_description"})) << "switching on restores it";
    // Hidden columns are numbered after the shown ones.
    for (const auto& c : q.columns())
        if (!c.isEnabled)
            EXPECT_GE(c.order, int(q.previewItems().size()) + 1) << c.key.toStdString();
}

TEST(ItemTableColumns, ResetGivesTheDefaultSet)
{
    ItemTableColumnEditor e(withEnabled({{"quantity", false}, {"mrp", true}}));
    e.reorderPreview(3, 0);
    e.resetToDefault();
    EXPECT_EQ(e.config(), ItemTableConfig::defaultConfig());
    ASSERT_EQ(e.columns().size(), 26u);
    EXPECT_EQ(e.columns().back().order, 25);
}

class ItemTableDialogTest : public ::testing::Test {
protected:
    void TearDown() override { CommonSnackbar::closeAll(); }
    template <typename T>
    T* find(QWidget* root, const QString& name)
    {
        T* w = root->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
};

TEST_F(ItemTableDialogTest, TheBoxesEditTheListAndSaveHandsItBack)
{
    ItemTableCustomizationDialog dialog(ItemTableConfig::defaultConfig());
    dialog.resize(1200, 700);
    dialog.show();
    QTest::qWait(10);
    QSignalSpy done(&dialog, &ItemTableCustomizationDialog::finished);

    auto* batch = find<QCheckBox>(&dialog, "itemTableColumn_batch_number");
    batch->click();
    EXPECT_FALSE(batch->isChecked()) << "refused at the limit";
    ASSERT_TRUE(CommonSnackbar::overlay());
    ASSERT_FALSE(CommonSnackbar::overlay()->toasts().isEmpty());
    EXPECT_EQ(CommonSnackbar::overlay()->toasts().front()->message(), "Maximum 10 columns allowed. Please uncheck another column first.");

    find<QCheckBox>(&dialog, "itemTableColumn_quantity")->click();
    batch = find<QCheckBox>(&dialog, "itemTableColumn_batch_number");
    batch->click();
    EXPECT_TRUE(batch->isChecked());
    EXPECT_TRUE(dialog.findChild<QWidget*>("col_batch_number")) << "the preview follows";
    EXPECT_FALSE(dialog.findChild<QWidget*>("col_quantity"));

    auto* discount = find<QCheckBox>(&dialog, "itemTableDiscount");
    EXPECT_TRUE(dialog.findChild<QWidget*>("col_discount_pct_discount_amt"));
    discount->click();
    EXPECT_FALSE(find<QCheckBox>(&dialog, "itemTableColumn_discount_pct")->isVisible()) << "the mode line hides with Discount";
    EXPECT_TRUE(find<QCheckBox>(&dialog, "itemTableTax")->isChecked());

    find<QPushButton>(&dialog, "itemTableSave")->click();
    ASSERT_EQ(done.size(), 1);
    const ItemTableConfig result = done.front().front().value<ItemTableConfig>();
    ASSERT_EQ(result.columns.size(), 26u);
    ItemTableColumnEditor check(result);
    EXPECT_TRUE(check.isEnabled("batch_number"));
    EXPECT_FALSE(check.isEnabled("quantity"));
    EXPECT_FALSE(check.isDiscountEnabled());
}

TEST_F(ItemTableDialogTest, NarrowLayoutBackAndReset)
{
    ItemTableCustomizationDialog dialog(withEnabled({{"mrp", true}, {"unit_price", false}}));
    dialog.resize(500, 700);
    dialog.show();
    QTest::qWait(10);
    EXPECT_TRUE(dialog.isNarrow());
    bool titled = false;
    for (auto* l : dialog.findChildren<QLabel*>())
        titled = titled || (l->text() == "Item Table" && l->isVisible());
    EXPECT_TRUE(titled);
    EXPECT_EQ(find<QPushButton>(&dialog, "itemTableReset")->text(), "Reset");
    QSignalSpy done(&dialog, &ItemTableCustomizationDialog::finished);
    find<QPushButton>(&dialog, "itemTableReset")->click();
    EXPECT_TRUE(find<QCheckBox>(&dialog, "itemTableColumn_unit_price")->isChecked());
    dialog.resize(1100, 700);
    QTest::qWait(10);
    EXPECT_FALSE(dialog.isNarrow());
    EXPECT_EQ(find<QPushButton>(&dialog, "itemTableReset")->text(), "Reset to Default");
    EXPECT_TRUE(find<QCheckBox>(&dialog, "itemTableColumn_unit_price")->isChecked()) << "the working list survives a layout switch";
    find<QToolButton>(&dialog, "sidePanelBack")->click();
    ASSERT_EQ(done.size(), 1);
    EXPECT_FALSE(done.front().front().isValid()) << "back hands back nothing";
}

TEST_F(ItemTableDialogTest, ADropOnTheStripMovesTheCell)
{
    ItemTableCustomizationDialog dialog(ItemTableConfig::defaultConfig());
    dialog.resize(1200, 700);
    dialog.show();
    QTest::qWait(10);
    ItemTablePreviewStrip* strip = dialog.previewStrip();
    auto* name = find<QWidget>(strip, "col_item_name");
    const int before = strip->insertionIndexAt(name->geometry().left() + 2);
    EXPECT_EQ(before, 1);
    emit strip->moved(4, before);
    EXPECT_EQ(cells(dialog.editor()).mid(0, 3), (QStringList{"sr_no", "quantity", "item_name"}));
}
