#include "item_screens_fixture.h"

#include "repositories/item_repository.h"
#include "screens/items/item_form_desktop.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/screen_openers.h"

#include <QCoro/QCoroTask>

namespace {

class SharedWidgetOpenersTest : public ItemScreensTest {
protected:
    CommonTextField* formField(ItemFormDesktop* f, const char* name) { return f->findChild<CommonTextField*>(QString::fromLatin1(name)); }
};

// The running program has chosen every form and page its shared widgets open.
TEST_F(SharedWidgetOpenersTest, TheProgramInstallsEveryOpeningOfTheSharedWidgets)
{
    start();
    const ScreenOpeners::Openers& o = ScreenOpeners::installed();
    const std::pair<const char*, bool> openings[] = {
        {"new item form", bool(o.newItemForm)}, {"new item page", bool(o.newItemPage)},
        {"add company", bool(o.addCompany)},    {"edit company", bool(o.editCompany)},
        {"company list", bool(o.companyList)},  {"quick-create menu", bool(o.quickCreateMenu)},
    };
    for (const auto& [what, installed] : openings)
        EXPECT_TRUE(installed) << what;
}

// The line grid's "Add New Item" opening shows the desktop item form in its side panel in a wide
// window; the item saved there comes back by id.
TEST_F(SharedWidgetOpenersTest, TheLineGridsNewItemOpensTheDesktopItemFormAndReturnsTheItem)
{
    start();
    app->mainWindow()->resize(1366, 768);
    QTest::qWait(50);
    auto opening = ScreenOpeners::openNewItemForm(app->navigator()->currentPage());
    ItemFormDesktop* f = nullptr;
    ASSERT_TRUE(waitFor([&] { return (f = top<ItemFormDesktop>()) != nullptr; }));
    QTest::qWait(300);
    shot(QStringLiteral("line-grid-new-item-form"));
    formField(f, "itemName")->setText(QStringLiteral("Jaggery 1kg"));
    formField(f, "itemSalePrice")->setText(QStringLiteral("70"));
    ASSERT_TRUE(f->save());
    const std::optional<QString> created = waitForTask(std::move(opening));
    ASSERT_TRUE(created);
    EXPECT_EQ(getIt().get<ItemRepository>()->getSingleItem(*created)->name, QStringLiteral("Jaggery 1kg"));
}

} // namespace
