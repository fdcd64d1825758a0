#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "support/texts_of.h"

#include <gtest/gtest.h>

namespace {

// Counts published states.
struct Published {
    explicit Published(WorkspaceTabsCubit& c)
    {
        QObject::connect(&c, &CubitBase::changed, [this] { ++count; });
    }
    int count = 0;
};

QStringList titles(const std::vector<WorkspaceTab>& tabs) { return test_support::textsOf(tabs, &WorkspaceTab::title); }

} // namespace

TEST(WorkspaceTabs, NewBillsAreNumberedAndNumberingRestartsOnlyWhenTheStripEmpties)
{
    WorkspaceTabsCubit c;
    c.openSaleBill();
    c.openSaleBill();
    EXPECT_EQ(titles(c.state().saleTabs), (QStringList{"Sale Bill 1", "Sale Bill 2"}));
    c.closeTab(c.state().saleTabs[1].id);
    c.openSaleBill();
    EXPECT_EQ(titles(c.state().saleTabs), (QStringList{"Sale Bill 1", "Sale Bill 3"}));
    c.closeTab(c.state().saleTabs[0].id);
    c.closeTab(c.state().saleTabs[0].id);
    EXPECT_TRUE(c.state().saleTabs.empty());
    EXPECT_FALSE(c.state().activeSaleTabId);
    c.openSaleBill();
    EXPECT_EQ(titles(c.state().saleTabs), (QStringList{"Sale Bill 1"}));
    c.openPurchaseBill();
    EXPECT_EQ(titles(c.state().purchaseTabs), (QStringList{"Purchase Bill 1"}));
}

TEST(WorkspaceTabs, AnOpenSaleIsFocusedWhileDuplicatesAlwaysOpenNewTabs)
{
    WorkspaceTabsCubit c;
    c.openSaleBill(QStringLiteral("s1"), true);
    c.openSaleBill(QStringLiteral("s1"));
    ASSERT_EQ(c.state().saleTabs.size(), 2u);
    EXPECT_EQ(titles(c.state().saleTabs), (QStringList{"Duplicate Sale Bill", "Sale Bill"}));
    const QString editing = c.state().saleTabs[1].id;
    c.openSaleBill();
    c.openSaleBill(QStringLiteral("s1"));
    EXPECT_EQ(c.state().saleTabs.size(), 3u);
    EXPECT_EQ(c.state().activeSaleTabId, editing);
    c.openSaleBill(QStringLiteral("s1"), true);
    EXPECT_EQ(c.state().saleTabs.size(), 4u);
}

TEST(WorkspaceTabs, ClosingTheActiveTabHandsOverToTheRightThenTheLeft)
{
    struct Case {
        int active;
        int closed;
        int expectedActive; // position in the strip after closing, -1 for none
    };
    const Case cases[] = {{1, 1, 1}, {2, 2, 1}, {0, 1, 0}, {2, 0, 1}};
    for (const Case& k : cases) {
        WorkspaceTabsCubit c;
        c.openSaleBill();
        c.openSaleBill();
        c.openSaleBill();
        const auto tabs = c.state().saleTabs;
        c.setActive(tabs[size_t(k.active)].id);
        c.closeTab(tabs[size_t(k.closed)].id);
        EXPECT_EQ(c.state().activeIndexOf(WorkspaceTabType::sale), k.expectedActive)
            << "active " << k.active << " closed " << k.closed;
    }
}

TEST(WorkspaceTabs, OperationsThatChangeNothingPublishNothing)
{
    WorkspaceTabsCubit c;
    c.openSaleBill();
    const QString id = c.state().saleTabs[0].id;
    Published p(c);
    c.markDirty(id, false);
    c.setActive(id);
    c.renameTab(id, QStringLiteral("  Sale Bill 1 "));
    c.renameTab(id, QStringLiteral("   "));
    c.closeTab(QStringLiteral("no-such-tab"));
    c.markDirty(QStringLiteral("no-such-tab"), true);
    EXPECT_EQ(p.count, 0);
    c.markDirty(id, true);
    c.renameTab(id, QStringLiteral(" Sale: INV-7 "));
    EXPECT_EQ(p.count, 2);
    EXPECT_TRUE(c.state().saleTabs[0].isDirty);
    EXPECT_EQ(c.state().saleTabs[0].title, QStringLiteral("Sale: INV-7"));
}

TEST(WorkspaceTabs, PosTabsCloseTogetherAndLeaveTheOtherKindsAlone)
{
    WorkspaceTabsCubit c;
    c.openSaleBill();
    c.openPurchaseBill();
    c.openPos(QStringLiteral("T1"));
    c.openPos(QStringLiteral("T1"));
    EXPECT_EQ(titles(c.state().posTabs), (QStringList{"Bill 1", "Bill 2"}));
    const auto before = c.state();
    c.closeAllPosTabs();
    EXPECT_TRUE(c.state().posTabs.empty());
    EXPECT_FALSE(c.state().activePosTabId);
    EXPECT_EQ(c.state().saleTabs, before.saleTabs);
    EXPECT_EQ(c.state().activePurchaseTabId, before.activePurchaseTabId);
    c.openPos(QStringLiteral("T2"));
    EXPECT_EQ(titles(c.state().posTabs), (QStringList{"Bill 1"}));
    c.notifyBillsChanged();
    EXPECT_EQ(c.state().billsChangedTick, 1);
}

TEST(WorkspaceTabs, BlankTitlesFallBackByKind)
{
    WorkspaceTab t;
    t.type = WorkspaceTabType::purchase;
    t.isDuplicate = true;
    EXPECT_EQ(t.displayTitle(), QStringLiteral("Duplicate Purchase Bill"));
    t.type = WorkspaceTabType::pos;
    EXPECT_EQ(t.displayTitle(), QStringLiteral("Bill"));
    t.title = QStringLiteral("  Bill 4 ");
    EXPECT_EQ(t.displayTitle(), QStringLiteral("Bill 4"));
    EXPECT_EQ(workspaceTabTypeText(WorkspaceTabType::pos), QStringLiteral("WorkspaceTabType.pos"));
}
