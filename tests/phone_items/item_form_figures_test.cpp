// The stored figures of an item as its edit forms show them, and the forms' controls in the
// colours of the chosen theme.
#include "phone_items_fixture.h"

#include "composition/holders_from_registry.h"
#include "models/theme_model.h"
#include "screens/items/item_batch_row.h"
#include "screens/items/item_form_desktop.h"
#include "support/wait_and_shots.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"

#include <QTest>

namespace {

using ItemFormFiguresTest = PhoneItemsTest;

} // namespace

// Every other stored figure of an edit reads as it would be typed: amounts as money (discount,
// price per unit, slab price, batch prices), quantities as counted (low stock, opening stock,
// slab quantity, batch quantity); the phone form and the desktop form alike.
TEST_F(ItemFormFiguresTest, AStoredItemsFiguresReloadAsMoneyAndQuantities)
{
    startItems();
    const QString id = storedItem(QStringLiteral("Ghee"), 12, {4});
    getIt().get<AppDatabase>()->customStatement(QStringLiteral("UPDATE items SET discount_on_price = 0, min_stock = 10 WHERE id = ?"), {id},
                                                {QStringLiteral("items")});
    getIt().get<AppDatabase>()->customStatement(QStringLiteral("UPDATE batches SET cost_price = 18, mrp = 50 WHERE item_id = ?"), {id},
                                                {QStringLiteral("batches")});
    struct Shown {
        const char* name;
        const char* text;
    };
    const std::vector<Shown> shown{{"itemDiscount", "0.00"},   {"itemLowStock", "10"},    {"itemOpeningStock", "12"},
                                   {"itemPricePerUnit", "40.00"}, {"wholesalePrice", "44.00"}, {"wholesaleQty", "10"}};
    const auto check = [&](QWidget* face) {
        for (const Shown& s : shown) {
            SCOPED_TRACE(s.name);
            auto* f = face->findChild<CommonTextField*>(QLatin1String(s.name));
            ASSERT_TRUE(f);
            EXPECT_EQ(f->text().toStdString(), s.text);
        }
        const auto rows = face->findChildren<ItemBatchRow*>();
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.front()->quantityField()->text().toStdString(), "4");
        EXPECT_EQ(rows.front()->mrpField()->text().toStdString(), "50.00");
        EXPECT_EQ(rows.front()->costField()->text().toStdString(), "18.00");
        EXPECT_EQ(rows.front()->sellingField()->text().toStdString(), "48.00");
    };
    openForm(record(id));
    ASSERT_TRUE(waitFor([&] { return form->batchesLoaded(); }));
    check(form);
    nav()->pop();
    ItemHolders desktopHolders = itemHoldersFromRegistry(true);
    {
        ItemFormDesktop desktop(desktopHolders, record(id));
        ASSERT_TRUE(waitFor([&] { return !desktop.findChildren<ItemBatchRow*>().isEmpty(); }));
        check(&desktop);
    }
    if (desktopHolders.items)
        desktopHolders.items->close();
}

namespace {

// Pixels of `w` drawn in the default look's blue, and in `theme`'s colour (near it: text edges are
// blended with the background).
struct Tally {
    int blue = 0;
    int themed = 0;
};

Tally tally(QWidget* w, const QColor& theme)
{
    Tally t;
    const QImage img = w->grab().toImage();
    const QColor blue = QColor::fromRgba(0xFF2257BF);
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    };
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            t.blue += near(c, blue) ? 1 : 0;
            t.themed += near(c, theme) ? 1 : 0;
        }
    return t;
}

} // namespace

// Under the red preset the item form's "Product" toggle and its "Select Unit" and "Assign code"
// links are drawn in red, none of them in the default look's blue.
TEST_F(ItemFormFiguresTest, TheFormsControlsTakeTheThemesColour)
{
    ThemeModel before{.primary = AppColors::primaryBlue, .selected = AppColors::selectedBlue, .selectedMenu = AppColors::selectedMenu,
                      .light = AppColors::lightBlue, .accent = AppColors::accentOrange, .dark = AppColors::sidebarDark};
    startItems();
    const ThemeModel red = ThemeModel::byId(QStringLiteral("crimson_red"));
    AppTheme::applyColors(red);
    AppTheme::apply();
    openForm();
    ASSERT_TRUE(form);
    for (const char* name : {"itemTypeProduct", "itemUnitButton", "itemAssignCode"}) {
        SCOPED_TRACE(name);
        auto* w = form->findChild<QWidget*>(QLatin1String(name));
        ASSERT_TRUE(w);
        const Tally t = tally(w, red.primary);
        EXPECT_EQ(t.blue, 0);
        EXPECT_GT(t.themed, 0);
    }
    test_support::frameShot(*app->mainWindow(), QStringLiteral("item-form-red-theme"));
    nav()->pop();
    AppTheme::applyColors(before);
    AppTheme::apply();
}
