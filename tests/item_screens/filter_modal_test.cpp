/*
 * Drives the item filter modal by its own methods and buttons and checks the result its coroutine
 * hands back, then checks how the desktop item list reacts to a filter. Categories have to be
 * seeded before they are loaded, and loaded before the modal opens, because the modal is given the
 * registry's CategoryCubit and not the rows themselves. A filled result means Clear or Apply was
 * pressed, an empty one means the modal was dismissed.
 */
#include "item_screens_fixture.h"

#include "composition/holders_from_registry.h"
#include "cubit/category/category_cubit.h"
#include "cubit/item/item_cubit.h"
#include "screens/items/item_filter_modal.h"
#include "screens/items/item_screen_desktop.h"

#include <QPushButton>

namespace {

class FilterModalTest : public ItemScreensTest {
protected:
    void addCategory(const char* id, const char* name)
    {
        test_support::seedCategory({.id = QString::fromLatin1(id), .companyId = kCompanyId, .name = QString::fromLatin1(name)});
    }
    // Call this after addCategory, since the fetch can only bring in what has been seeded by then.
    std::shared_ptr<CategoryCubit> loadedCategories()
    {
        auto cubit = getIt().get<CategoryCubit>();
        cubit->resetCategoryState();
        waitForTask(cubit->fetchCategories());
        return cubit;
    }
    // Opens the modal with `given`, runs `act` on it and presses the named button.
    std::optional<ItemFilterResult> run(const ItemFilterResult& given, std::function<void(ItemFilterModal*)> act, const char* button)
    {
        // The coroutine below writes both variables by reference. `done` is separate because an
        // empty `out` is also a valid outcome.
        std::optional<ItemFilterResult> out;
        bool done = false;
        // The lambda needs a name: its captures live in the closure object and not in the
        // coroutine frame, so a temporary one would leave them dangling after the first
        // suspension.
        auto task = [&]() -> QCoro::Task<void> {
            const std::shared_ptr<CategoryCubit> categories = getIt().get<CategoryCubit>();
            auto showing = ItemFilterModal::show(app->mainWindow(), given, categories);
            out = co_await std::move(showing);
            done = true;
        };
        auto t = task();
        EXPECT_TRUE(waitFor([&] { return top<ItemFilterModal>() != nullptr; }));
        auto* modal = top<ItemFilterModal>();
        if (act)
            act(modal);
        // With no button name the last open overlay is closed without a value, which is the
        // dismissal case.
        if (button)
            QTest::mouseClick(modal->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        else
            ModalOverlay::openOverlays(app->mainWindow()).back()->closeWith();
        EXPECT_TRUE(waitFor([&] { return done; }));
        return out;
    }
};

TEST_F(FilterModalTest, ClearApplyAndDismissGiveTheirResults)
{
    start();
    addCategory("cat-oil", "Edible Oil");
    addCategory("cat-dal", "Pulses");
    addCategory("cat-dal-2", "Pulses");
    loadedCategories();
    // Category, sort column and direction all differ from the defaults, so Clear has to reset each
    // of them.
    const ItemFilterResult current{QStringLiteral("cat-oil"), QStringLiteral("Edible Oil"), ItemSortColumn::name, ItemSortDirection::ascending};

    // "Clear" gives the defaults whatever is chosen on screen.
    auto cleared = run(current, [](ItemFilterModal* m) { m->chooseSort(ItemSortColumn::sellingPrice); }, "filterClear");
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(cleared->categoryId);
    EXPECT_EQ(cleared->categoryName, QStringLiteral("All Categories"));
    EXPECT_EQ(cleared->sortBy, ItemSortColumn::updatedAt);
    EXPECT_EQ(cleared->sortDirection, ItemSortDirection::descending);

    // Two categories of one name: the first loaded one is taken.
    auto applied = run(ItemFilterModal::defaults(), [](ItemFilterModal* m) {
        m->chooseCategory(QStringLiteral("Pulses"));
        m->chooseSort(ItemSortColumn::purchasePrice);
        QTest::mouseClick(m->findChild<QPushButton*>(QStringLiteral("filterAscending")), Qt::LeftButton);
    }, "filterApply");
    ASSERT_TRUE(applied);
    // Index 1 counts on Edible Oil being listed first. The expected id is read back from the
    // repository, so the test does not fix which of the two equal names leads.
    EXPECT_EQ(applied->categoryId.value_or(QString()), getIt().get<CategoryRepository>()->getAllCategories(kCompanyId).at(1).id);
    EXPECT_EQ(applied->sortBy, ItemSortColumn::purchasePrice);
    EXPECT_EQ(applied->sortDirection, ItemSortDirection::ascending);

    // "All Categories" after a category: no id.
    auto all = run(current, [](ItemFilterModal* m) { m->chooseCategory(QStringLiteral("All Categories")); }, "filterApply");
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->categoryId);

    // Dismissed: nothing comes back.
    EXPECT_FALSE(run(current, {}, nullptr));
}

TEST_F(FilterModalTest, AFilterOnADeletedCategoryFallsBackToAllCategories)
{
    start();
    addCategory("cat-oil", "Edible Oil");
    loadedCategories();
    // No category with this id is seeded, so neither the id nor the remembered name may survive
    // Apply.
    const ItemFilterResult stale{QStringLiteral("cat-gone"), QStringLiteral("Dry Fruits"), ItemSortColumn::updatedAt, ItemSortDirection::descending};
    auto r = run(stale, {}, "filterApply");
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->categoryId);
    EXPECT_EQ(r->categoryName, QStringLiteral("All Categories"));
}

// The list shows the filter mark for anything but the default sort and no category.
TEST_F(FilterModalTest, TheListMarksAFilterAndReloadsFromTheFirstPage)
{
    start();
    auto holders = itemHoldersFromRegistry(true);
    ItemScreenDesktop screen(holders);
    screen.show();
    EXPECT_FALSE(screen.hasItemFilter());
    // Only the sort column differs from the defaults here, which is enough to set the mark.
    screen.applyFilter({std::nullopt, QStringLiteral("All Categories"), ItemSortColumn::name, ItemSortDirection::descending});
    EXPECT_TRUE(screen.hasItemFilter());
    EXPECT_EQ(screen.pageIndex(), 0);
    screen.applyFilter(ItemFilterModal::defaults());
    EXPECT_FALSE(screen.hasItemFilter());
    holders.items->close();
}

} // namespace
