#include "item_screens_fixture.h"

#include "repositories/unit_repository.h"
#include "screens/inventory/units/unit_screen.h"
#include "screens/items/item_screen_desktop.h"
#include "screens/items/item_tab_screen.h"
#include "screens/items/unit_selection_screen_desktop.h"
#include "widgets/common/common_text_field.h"
#include "widgets/common/desktop_search_field.h"

#include "support/wait_and_shots.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The item catalogue screens driven as a keyboard user drives them: keys go to the focus widget.
class ItemKeyboardTest : public ItemScreensTest {
protected:
    void openItems()
    {
        start();
        app->mainWindow()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainWindow()));
        app->navigator()->pushReplacementNamed(QStringLiteral("/items"));
        ASSERT_TRUE(waitFor([&] { return page<ItemScreenDesktop>() != nullptr; }));
    }
    QWidget* focus() const { return QApplication::focusWidget(); }
};

// The search box's clear button empties it and leaves the typing in the box: a search typed next
// goes into the box, not into the warehouse pick list beside it.
TEST_F(ItemKeyboardTest, ClearingTheSearchKeepsTheFocusInTheSearchBox)
{
    openItems();
    auto* search = page<ItemScreenDesktop>()->findChild<DesktopSearchField*>(QStringLiteral("itemSearch"));
    ASSERT_NE(search, nullptr);
    QTest::mouseClick(search->lineEdit(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return focus() == search->lineEdit(); }));
    QTest::keyClicks(focus(), QStringLiteral("soap"));
    ASSERT_TRUE(waitFor([&] { return search->clearButton()->isVisible(); }));
    QTest::mouseClick(search->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_FALSE(search->clearButton()->isVisible());
    ASSERT_TRUE(waitFor([&] { return focus() == search->lineEdit(); }))
        << "the focus went to " << (focus() ? focus()->metaObject()->className() : "nothing");
    QTest::keyClicks(focus(), QStringLiteral("oil"));
    EXPECT_EQ(search->text(), QStringLiteral("oil"));
}

// "Add Unit" by keyboard: Enter in the name goes on to the short name, Enter there submits, and
// the unit is stored; a blank short name is refused with its message, nothing stored.
TEST_F(ItemKeyboardTest, EnterInTheAddUnitFormGoesOnAndSubmits)
{
    openItems();
    auto* units = new UnitScreen;
    units->setAttribute(Qt::WA_DeleteOnClose);
    units->resize(1000, 700);
    units->show();
    units->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(units));
    auto* add = units->findChild<QPushButton*>(QStringLiteral("addUnitButton"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    AddUnitDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] { return (dialog = units->window()->findChild<AddUnitDialog*>()) != nullptr && dialog->isVisible(); }));
    auto* name = dialog->findChild<CommonTextField*>(QStringLiteral("unitName"));
    auto* shortName = dialog->findChild<CommonTextField*>(QStringLiteral("unitShortName"));
    ASSERT_TRUE(name && shortName);
    QTest::mouseClick(name->editor(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return focus() == name->editor(); }));
    QTest::keyClicks(focus(), QStringLiteral("Dozen"));
    QTest::keyClick(focus(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return focus() == shortName->editor(); })) << "Enter in the name did not go on";
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(shortName->errorText(), loc("itemsUnitShortNameRequired"));
    auto storedNames = [] {
        QStringList names;
        for (const auto& u : getIt().get<UnitRepository>()->getUnitsByCompany(kCompanyId))
            names << u.name;
        return names;
    };
    EXPECT_FALSE(storedNames().contains(QStringLiteral("Dozen")));
    QTest::keyClicks(focus(), QStringLiteral("dz"));
    QTest::keyClick(focus(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return storedNames().contains(QStringLiteral("Dozen")); })) << "Enter did not submit the unit";
    EXPECT_TRUE(waitFor([&] { return units->window()->findChild<AddUnitDialog*>() == nullptr; }));
    units->close();
}

// The unit picker of a new item offers no "Delete" (there is no unit to clear); one opened on an
// item's unit does. Its title stands at the top of the dialog, under no empty band.
TEST_F(ItemKeyboardTest, TheUnitPickerOffersDeleteOnlyForAUnitTheItemHas)
{
    openItems();
    struct Case {
        const char* primary;
        bool offersDelete;
    };
    for (const Case c : {Case{"", false}, Case{"u-box", true}}) {
        SCOPED_TRACE(c.primary);
        UnitChoice given;
        if (*c.primary) {
            given.primaryUnitId = QString::fromLatin1(c.primary);
            given.primaryUnitName = QStringLiteral("Box");
        }
        auto units = getIt().get<UnitCubit>();
        auto conversions = std::make_shared<UnitConversationCubit>(getIt().get<UnitConversationRepository>(), getIt().get<AppDatabase>());
        auto opening = UnitSelectionScreenDesktop::open(page<ItemScreenDesktop>(), given, units, conversions);
        UnitSelectionScreenDesktop* picker = nullptr;
        ASSERT_TRUE(waitFor([&] { return (picker = top<UnitSelectionScreenDesktop>()) != nullptr && picker->isVisible(); }));
        QTest::qWait(50);
        auto* del = picker->findChild<QPushButton*>(QStringLiteral("unitSelectionDelete"));
        ASSERT_NE(del, nullptr);
        EXPECT_EQ(del->isVisible(), c.offersDelete);
        auto* back = picker->findChild<QWidget*>(QStringLiteral("unitSelectionBack"));
        ASSERT_NE(back, nullptr);
        // The header is the first thing in the dialog's card: at most its own margin above it.
        const QPoint inCard = back->mapTo(picker->window(), QPoint(0, 0)) - picker->mapTo(picker->window(), QPoint(0, 0));
        EXPECT_LE(inCard.y(), 24) << "an empty band of " << inCard.y() << " px over the title";
        test_support::frameShot(*app->mainWindow(), QStringLiteral("unit-picker-") + QString::fromLatin1(*c.primary ? "unit" : "new"));
        QTest::mouseClick(back, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return top<UnitSelectionScreenDesktop>() == nullptr; }));
        (void)waitForTask(std::move(opening));
    }
}

} // namespace
