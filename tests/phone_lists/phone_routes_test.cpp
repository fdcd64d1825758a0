#include "phone_frame/phone_frame_fixture.h"

#include "widgets/layouts/route_guard.h"
#include "screens/dashboard/mobile/mobile_dashboard.h"
#include "screens/dashboard/mobile/more_actions_screen.h"
#include "screens/document_lists/mobile/quotation_screen_mobile.h"
#include "screens/document_lists/mobile/sale_screen_mobile.h"
#include "widgets/common/delete_alert_dialog.h"
#include "widgets/common/modal_overlay.h"
#include "widgets/layouts/mobile/mobile_bottom_nav.h"

#include <QTest>

namespace {

class PhoneRoutesTest : public PhoneFrameTest {};

} // namespace

// In the phone layout the lists, the dashboard and the More page are the phone screens, in the
// phone frame and under the routes' guards.
TEST_F(PhoneRoutesTest, TheRoutesOpenThePhoneScreens)
{
    startPhone();
    ASSERT_TRUE(waitFor([&] { return page() && page()->findChild<MobileDashboard*>(); }));
    EXPECT_TRUE(page()->isMainPage());
    struct Case {
        const char* route;
        std::function<bool(QWidget*)> found;
    };
    const Case cases[] = {
        {"/quotations", [](QWidget* p) { return p->findChild<QuotationScreenMobile*>() != nullptr; }},
        {"/bills", [](QWidget* p) { return p->findChild<SaleScreenMobile*>() != nullptr; }},
        {"/sale-bills", [](QWidget* p) { auto* s = p->findChild<SaleScreenMobile*>(); return s && s->controller()->kind() == DocumentKind::saleBill; }},
        {"/more-actions", [](QWidget* p) { return p->findChild<MoreActionsScreen*>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        nav()->pushNamed(QString::fromLatin1(c.route));
        ASSERT_TRUE(waitFor([&] { return page() && c.found(page()); }));
        EXPECT_TRUE(page()->findChild<RouteGuard*>());
        EXPECT_LE(page()->width(), 390);
    }
    EXPECT_TRUE(page()->isMainPage()); // "More" is a bottom-menu destination
}

// Back on the dashboard with nothing below it asks whether to leave; "Cancel" stays.
TEST_F(PhoneRoutesTest, BackOnTheDashboardAsksBeforeLeaving)
{
    startPhone();
    ASSERT_TRUE(waitFor([&] { return page() && page()->findChild<MobileDashboard*>(); }));
    page()->setFocus();
    QTest::keyClick(page(), Qt::Key_Escape);
    DeleteAlertDialog* dialog = nullptr;
    ASSERT_TRUE(waitFor([&] {
        for (ModalOverlay* o : ModalOverlay::openOverlays())
            if ((dialog = o->findChild<DeleteAlertDialog*>()))
                return true;
        return false;
    }));
    dialog->cancel();
    QTest::qWait(50);
    EXPECT_TRUE(app->mainWindow()->isVisible());
    EXPECT_EQ(app->currentRoute(), QStringLiteral("/dashboard"));
}
