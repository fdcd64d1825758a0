#include "phone_frame/phone_frame_fixture.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "screens/document_lists/document_editor_pages.h"
#include "screens/purchase_editor/mobile/create_purchase_order_screen_mobile.h"
#include "service_locator.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/workspace/workspace_launcher.h"

#include <QLabel>

namespace {

CreatePurchaseOrderScreenMobile* editorOn(MobilePage* page)
{
    return page ? page->findChild<CreatePurchaseOrderScreenMobile*>() : nullptr;
}

} // namespace

// In the phone layout a purchase bill opened from anywhere is the phone editor on a page of its
// own (no tabs), titled for the opening and within the phone's width; leaving it leaves no tab.
// The pages the lists push are the phone editor too.
TEST_F(PhoneFrameTest, PurchaseBillOpensThePhoneEditor)
{
    startPhone();
    WorkspaceLauncher::openPurchaseBill(page());
    ASSERT_TRUE(waitFor([&] { return editorOn(page()) != nullptr; }, 10000));
    MobilePage* p = page();
    auto* editor = editorOn(p);
    ASSERT_TRUE(waitFor([&] { return p->innerBar() && p->innerBar()->titleLabel()->text() == QStringLiteral("Add Purchase Bill"); }))
        << (p->innerBar() ? p->innerBar()->titleLabel()->text().toStdString() : std::string("no bar"));
    EXPECT_LE(p->width(), 390);
    EXPECT_LE(editor->width(), 390);
    EXPECT_LE(editor->minimumSizeHint().width(), 390);
    auto tabs = getIt().get<WorkspaceTabsCubit>();
    EXPECT_TRUE(tabs->state().purchaseTabs.empty()) << "no tabs on a phone";
    shot(QStringLiteral("phone-purchase-bill"));

    ASSERT_TRUE(InternalPageAppBar::goBack(editor));
    ASSERT_TRUE(waitFor([&] { return editorOn(page()) == nullptr; }, 5000));
    EXPECT_TRUE(waitFor([&] { return tabs->state().purchaseTabs.empty(); }, 2000)) << "no tab is left behind";

    DocumentEditorRequest request;
    request.purchase = true;
    request.type = 3;
    DocumentEditorPages::open(page(), request);
    ASSERT_TRUE(waitFor([&] { return editorOn(page()) != nullptr; }, 5000));
    EXPECT_EQ(page()->innerBar()->titleLabel()->text(), QStringLiteral("Add Purchase Return"));
    // The program's own sends to the stand-in (started at sign-in) answer before the registry
    // goes with the fixture; a later answer would reach repositories that are gone.
    QTest::qWait(1500);
}
