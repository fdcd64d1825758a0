/*
 * Starts the whole program window on the splash screen and checks which pulls it makes on the way
 * to the dashboard. Progress is read from the navigator's current route and from the request
 * counts of the test server.
 */
#include "wire_fixture.h"

#include "app/my_app.h"
#include "repositories/company_repository.h"
#include "repositories/state_repository.h"
#include "routes/navigator.h"
#include "widgets/common/not_available_screen.h"
#include "widgets/common/common_snackbar.h"

#include <QMainWindow>

namespace {

// A NotAvailableScreen reports its route itself; other pages carry it as a property. Without a
// page the result is empty, so it can be polled during start.
QString currentRoute(MyApp& app)
{
    QWidget* page = app.navigator()->currentPage();
    if (auto* na = qobject_cast<NotAvailableScreen*>(page))
        return na->routeName();
    return page ? page->property("routeName").toString() : QString();
}

} // namespace

// The real splash screen, online and signed in, runs both pulls through the installed adapter
// against the stand-in and moves on to the dashboard.
TEST_F(WireTest, TheSplashRunsBothPullsWhenOnlineAndSignedIn)
{
    signIn();
    serverCompany(kCompanyId, QStringLiteral("Shree Traders"), QString());

    auto app = std::make_unique<MyApp>();
    app->mainWindow()->resize(1280, 800);
    app->start();
    EXPECT_TRUE(waitFor([&] { return currentRoute(*app) == QStringLiteral("/dashboard"); }));
    ASSERT_TRUE(waitFor([&] { return requestsTo(QStringLiteral("/sync/master-data")) == 1 && requestsTo(QStringLiteral("/sync")) == 1; }));
    // A request is counted before its answer is stored, so the row needs its own wait.
    ASSERT_TRUE(waitFor([&] { return getIt().get<CompanyRepository>()->getCompanyById(kCompanyId).has_value(); }));
    EXPECT_EQ(getIt().get<StateRepository>()->fetchStateName(QStringLiteral("24")), QStringLiteral("Gujarat"));
    EXPECT_FALSE(exitCode);
    // The overlay can be null, which also counts as no error shown.
    ToastOverlay* overlay = CommonSnackbar::overlay();
    EXPECT_TRUE(!overlay || overlay->toasts().isEmpty()) << "a pull failed";
    CommonSnackbar::closeAll();
    app.reset();
    QTest::qWait(20);
}

TEST_F(WireTest, TheSplashOfflineStartsNoPull)
{
    signIn();
    NetworkHelper::setOverrideForTests(false);
    auto app = std::make_unique<MyApp>();
    app->start();
    ASSERT_TRUE(waitFor([&] { return currentRoute(*app) == QStringLiteral("/dashboard"); }));
    // Leaves time for a wrongly started pull to reach the server before the zero counts are
    // checked.
    QTest::qWait(50);
    EXPECT_EQ(requestsTo(QStringLiteral("/sync/master-data")), 0);
    EXPECT_EQ(requestsTo(QStringLiteral("/sync")), 0);
    app.reset();
    QTest::qWait(20);
}
