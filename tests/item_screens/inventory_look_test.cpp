/*
 * Checks the look of the inventory screens in a live main window: the colours of three buttons
 * under a non-default theme preset, and the geometry of a warehouse's badge beside its name in
 * Gujarati. A test prepares data, theme or locale first, then pushes a route with open() and
 * fetches widgets by object name with waitNamed(), which polls until a visible one turns up. Theme
 * and locale are reached through static calls shared by the whole process, so both tests set them
 * back as their last step.
 */
#include "item_screens_fixture.h"

#include "generated/app_localizations.h"
#include "models/theme_model.h"
#include "screens/inventory/adjustment/adjust_stock_desktop.h"
#include "screens/inventory/history/stock_transaction_history_screen.h"
#include "screens/inventory/warehouses/warehouse_screen.h"
#include "screens/items/item_screen_desktop.h"
#include "screens/items/items_support.h"
#include "utils/app_colors.h"
#include "theme/app_theme.h"
#include "widgets/common/elided_label.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

class InventoryLookTest : public ItemScreensTest {
protected:
    void open(const char* route)
    {
        app->navigator()->pushNamed(QString::fromLatin1(route));
        QTest::qWait(50);
    }
    // The shown widget named `name` in the window or its topmost dialog, once it is there.
    template <typename T>
    T* waitNamed(const char* name)
    {
        T* found = nullptr;
        // EXPECT, because ASSERT cannot be used in a function that returns a value. A timeout
        // therefore records a failure and returns null, and the caller has to test the pointer
        // before using it.
        EXPECT_TRUE(waitFor([&] {
            // findChildren() also returns hidden widgets, hence the visibility test. With several
            // visible matches the first one found is taken.
            for (T* w : app->mainWindow()->findChildren<T*>(QString::fromLatin1(name)))
                if (w->isVisible())
                    return (found = w) != nullptr;
            return false;
        })) << "no " << name;
        return found;
    }
};

} // namespace

// Under the red preset the stock adjustment's "Save", the warehouse form's "Submit" and the stock
// transfers' "Transfer Stock" fill with the preset's primary colour, none with the default blue.
TEST_F(InventoryLookTest, TheInventoryButtonsFillWithTheThemesColour)
{
    // The default palette, kept to be applied again at the end of the test.
    const ThemeModel before{.primary = AppColors::primaryBlue, .selected = AppColors::selectedBlue, .selectedMenu = AppColors::selectedMenu,
                            .light = AppColors::lightBlue, .accent = AppColors::accentOrange, .dark = AppColors::sidebarDark};
    // The blue of the default look, which the buttons once baked in.
    const QString defaultBlue = QColor::fromRgba(0xFF2257BF).name().toLower();
    start();
    app->mainWindow()->resize(1366, 768);
    test_support::seedItem({.id = QStringLiteral("it-kaju"), .companyId = kCompanyId, .itemType = 1, .name = QStringLiteral("Kaju Katli 500g"),
                            .purchasePrice = 380, .sellingPrice = 450, .unitId = QStringLiteral("u-box"), .createdAt = kT0});
    const ThemeModel red = ThemeModel::byId(QStringLiteral("crimson_red"));
    // With a preset whose primary is the default blue, the two colour checks below would
    // contradict each other.
    ASSERT_NE(red.primary.name().toLower(), defaultBlue);
    AppTheme::applyColors(red);
    AppTheme::apply();
    const auto fill = [](QWidget* w) { return w ? w->styleSheet().toLower() : QString(); };
    // The ASSERT leaves just this lambda, so a missing button does not stop the checks of the
    // other screens. Colours are compared as lower-case text without alpha: 0xFF2257BF is looked
    // for as "#2257bf".
    const auto expectThemed = [&](QWidget* w, const char* name) {
        ASSERT_TRUE(w) << name;
        EXPECT_TRUE(fill(w).contains(QStringLiteral("background: ") + red.primary.name().toLower())) << name << ": " << fill(w).toStdString();
        EXPECT_FALSE(fill(w).contains(defaultBlue)) << name << ": " << fill(w).toStdString();
    };

    open("/warehouse");
    QTest::mouseClick(waitNamed<QPushButton>("addWarehouseButton"), Qt::LeftButton);
    QPushButton* submit = waitNamed<QPushButton>("warehouseSave");
    expectThemed(submit, "warehouse Submit");
    if (submit)
        EXPECT_EQ(submit->text(), loc("authSubmit"));
    shot(QStringLiteral("inventory-red-warehouse-submit"));
    if (auto* form = top<WarehouseDialogDesktop>())
        closeInvDialog(form);
    // The dialog must be gone before the next route is opened, as waitNamed() searches the whole
    // window.
    ASSERT_TRUE(waitFor([&] { return top<WarehouseDialogDesktop>() == nullptr; }));

    open("/stock_transaction_history");
    expectThemed(waitNamed<QPushButton>("transferStockButton"), "Transfer Stock");
    shot(QStringLiteral("inventory-red-transfer"));

    open("/items");
    QToolButton* adjust = waitNamed<QToolButton>("itemAdjustButton");
    ASSERT_TRUE(adjust);
    QTest::mouseClick(adjust, Qt::LeftButton);
    expectThemed(waitNamed<QPushButton>("adjustSave"), "adjustment Save");
    shot(QStringLiteral("inventory-red-adjust-save"));
    if (auto* form = top<AdjustStockForm>())
        closeInvDialog(form);

    AppTheme::applyColors(before);
    AppTheme::apply();
}

// In Gujarati the default warehouse's long name ends in "…" before its "Default" badge, which
// reads whole beside it and covers none of the name.
TEST_F(InventoryLookTest, TheDefaultBadgeStandsBesideAnElidedName)
{
    start();
    getIt().get<AppDatabase>()->customStatement(
        QStringLiteral("UPDATE warehouses SET name = 'Shree Mahalaxmi Wholesale Godown Number Two, Old Market Yard, Ring Road, Surat' "
                       "WHERE id = 'wh-main'"),
        {}, {QStringLiteral("warehouses")});
    // Set before the route is pushed, so that the page is built with Gujarati texts.
    LocalizationX::instance().setLocale(QStringLiteral("gu"));
    app->mainWindow()->resize(1366, 768);
    open("/warehouse");
    QLabel* badge = waitNamed<QLabel>("defaultBadge");
    ElidedLabel* name = waitNamed<ElidedLabel>("warehouseName");
    ASSERT_TRUE(badge && name);
    ASSERT_TRUE(waitFor([&] { return badge->width() > 0 && name->width() > 0; }));
    QTest::qWait(50);
    EXPECT_EQ(badge->text(), loc("itemsDefault"));
    EXPECT_GE(badge->width(), badge->sizeHint().width()) << "the badge is cut";
    QWidget* cell = badge->parentWidget();
    const QRect badgeAt(badge->mapTo(cell, QPoint(0, 0)), badge->size());
    // `name` is the first visible warehouse name in the window and may belong to another row; the
    // one beside the badge is looked up under the badge's own parent.
    ElidedLabel* besideBadge = nullptr;
    for (ElidedLabel* l : cell->findChildren<ElidedLabel*>(QStringLiteral("warehouseName")))
        besideBadge = l;
    ASSERT_TRUE(besideBadge);
    const QRect nameAt(besideBadge->mapTo(cell, QPoint(0, 0)), besideBadge->size());
    // QRect::right() is left + width - 1: a name at x = 0 that is 100 wide ends at 99, so a badge
    // starting at 100 passes.
    EXPECT_LE(nameAt.right(), badgeAt.left()) << "the badge lies over the name";
    EXPECT_TRUE(cell->rect().contains(badgeAt)) << "the badge leaves its cell";
    const QStringList lines = besideBadge->displayedLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().endsWith(QChar(0x2026))) << lines.front().toStdString();
    shot(QStringLiteral("inventory-warehouse-default-badge-gu"));
    LocalizationX::instance().setLocale(QStringLiteral("en"));
}
