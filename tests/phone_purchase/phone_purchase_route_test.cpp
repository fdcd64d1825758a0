#include "phone_frame/phone_frame_fixture.h"

#include "cubit/workspace_tabs/workspace_tabs_cubit.h"
#include "widgets/document_editor/document_editor_pages.h"
#include "screens/purchase_editor/mobile/create_purchase_order_screen_mobile.h"
#include "composition/service_locator.h"
#include "widgets/layouts/mobile/internal_page_appbar.h"
#include "widgets/workspace/workspace_launcher.h"
#include "screens/payments/mobile/payment_link_dialog_mobile.h"
#include "screens/payments/payment_link_dialog_desktop.h"
#include "widgets/document_editor/document_editor_hooks.h"

#include <QLabel>
#include <QPushButton>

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
    request.type = DocumentType::returnNote;
    DocumentEditorPages::open(page(), request);
    ASSERT_TRUE(waitFor([&] { return editorOn(page()) != nullptr; }, 5000));
    EXPECT_EQ(page()->innerBar()->titleLabel()->text(), QStringLiteral("Add Purchase Return"));
    // The program's own sends to the stand-in (started at sign-in) answer before the registry
    // goes with the fixture; a later answer would reach repositories that are gone.
    QTest::qWait(1500);
}

// On a phone the purchase return's "Link" and "History" buttons draw their own icons (no emoji a
// phone font may lack), and the link chooser the editors use opens the phone link page on a page
// of its own, never the desktop dialog.
TEST_F(PhoneFrameTest, PurchaseReturnLinksOnThePhoneLinkPage)
{
    startPhone();
    DocumentEditorRequest request;
    request.purchase = true;
    request.type = DocumentType::returnNote;
    DocumentEditorPages::open(page(), request);
    ASSERT_TRUE(waitFor([&] { return editorOn(page()) != nullptr; }, 5000));
    CreatePurchaseOrderScreenMobile* editor = editorOn(page());
    for (const char* name : {"linkPaymentButton", "paymentHistoryButton"}) {
        auto* b = editor->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
        for (const QChar c : b->text())
            EXPECT_FALSE(c.isSurrogate()) << name << " shows \"" << b->text().toStdString() << "\"";
    }

    ASSERT_TRUE(DocumentEditorHooks::linkDialog());
    PaymentLinkRequest link;
    link.context = editor;
    link.party.id = QStringLiteral("supplier-without-bills");
    link.party.name = QStringLiteral("Ganesh Suppliers");
    link.paidAmount = 500;
    link.direction = 2;
    QCoro::Task<std::optional<OrderedJson>> linking = DocumentEditorHooks::linkDialog()(link);
    ASSERT_TRUE(waitFor([&] { return page() && page()->findChild<PaymentLinkDialogMobile*>() != nullptr; }, 5000));
    EXPECT_EQ(page()->innerBar()->titleLabel()->text(), QStringLiteral("Link Payment"));
    EXPECT_TRUE(editor->window()->findChildren<PaymentLinkDialogDesktop*>().isEmpty());
    EXPECT_LE(page()->width(), 390);
    ASSERT_TRUE(InternalPageAppBar::goBack(page()->findChild<PaymentLinkDialogMobile*>()));
    EXPECT_FALSE(waitForTask(std::move(linking)).has_value());
}
