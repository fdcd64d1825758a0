/*
 * Checks how route names turn into pages, how the navigator stacks and replaces them, and how the
 * main window answers with shortcuts and a header. Some tests call the route table directly and
 * delete the pages they get, while others hand routes to a navigator or drive the whole
 * application. Pages are recognised by the route name they carry. After a named replacement the
 * application tests wait for currentRoute() before they look at shortcuts or the header, because
 * both depend on the route the window has taken up.
 */
#include "ui_fixture.h"

#include "app/my_app.h"
#include "app/app_routes.h"
#include "routes/navigator.h"
#include "screens/auth/login_screen.h"
#include "widgets/common/not_available_screen.h"
#include "screens/theme_settings/theme_settings_screen.h"
#include "utils/app_shortcuts.h"

#include <QMainWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// Tries the sign-in page by type first, then the name kept by the "not available" page, then the
// "routeName" property. A null page gives an empty string, since qobject_cast passes null through.
QString screenRoute(QWidget* page)
{
    if (qobject_cast<LoginScreen*>(page))
        return QStringLiteral("/login");
    if (auto* na = qobject_cast<NotAvailableScreen*>(page))
        return na->routeName();
    // Menu destinations and workspaces stand in the frame under their route name.
    return page ? page->property("routeName").toString() : QString();
}

} // namespace

TEST_F(UiTest, UnknownNamesOpenTheDashboardUnderTheirName)
{
    // Three different kinds of unknown: a name outside the table, an empty name and no name at
    // all. All open the dashboard, but the route keeps exactly what was asked for, so an absent
    // name stays absent and does not become an empty string.
    for (const std::optional<QString>& name : {std::optional<QString>(QStringLiteral("/nowhere")),
                                               std::optional<QString>(QString()), std::optional<QString>()}) {
        PageRoute r = AppRoutes::onGenerateRoute({name, {}});
        EXPECT_EQ(screenRoute(r.page), QStringLiteral("/dashboard"));
        EXPECT_EQ(r.name, name);
        // The route was never given to a navigator, so the test still has to delete the page
        // itself.
        delete r.page;
    }
    QWidget* page = AppRoutes::getPageForRoute(QStringLiteral("/Dashboard")); // case matters
    EXPECT_EQ(screenRoute(page), QStringLiteral("/dashboard"));
    delete page;
}

TEST_F(UiTest, OnlyTheNineRouteKindsCarryTheirSettings)
{
    // The names that survive in PageRoute::name. The loop checks both directions: a listed route
    // must keep its name and any other route of the table must leave it unset.
    const QStringList carrying = {"/sale-bills-workspace", "/purchase-bills-workspace", "/pos-workspace", "/warehouse",
                                  "/stock_transfer", "/stock_transaction_history", "/pos_screen", "/pos_terminal_selection"};
    for (const QString& name : AppRoutes::routeNames()) {
        PageRoute r = AppRoutes::onGenerateRoute({name, {}});
        EXPECT_EQ(r.name.has_value(), carrying.contains(name)) << name.toStdString();
        delete r.page;
    }
    // The fade route opens the right page but records no name, so the page has to be recognised by
    // its property. 14 is also the menu index of "/parties" in the shortcut list.
    PageRoute fade = AppRoutes::fadeRouteByName(QStringLiteral("/parties"), 14);
    EXPECT_FALSE(fade.name.has_value());
    EXPECT_EQ(fade.transition, PageRoute::Transition::fade);
    EXPECT_EQ(screenRoute(fade.page), QStringLiteral("/parties"));
    delete fade.page;
}

TEST_F(UiTest, RouteArgumentsOfTheWrongKindAreRefused)
{
    // Arguments are checked by kind and not converted: the text "3" is refused for "/expanse"
    // although it reads as a number, while the integer 7 is accepted below. A bare phone number is
    // refused where a map is expected, and so is a fraction for "/warehouse".
    EXPECT_THROW(AppRoutes::onGenerateRoute({QStringLiteral("/otp_verify"), QStringLiteral("9876543210")}), RouteArgumentError);
    EXPECT_THROW(AppRoutes::onGenerateRoute({QStringLiteral("/expanse"), QStringLiteral("3")}), RouteArgumentError);
    EXPECT_THROW(AppRoutes::onGenerateRoute({QStringLiteral("/warehouse"), 1.5}), RouteArgumentError);
    // A key missing from the map counts as false, as "isForgotPasscode" shows.
    const auto otp = AppRoutes::otpVerifyArguments(QVariantMap{{"mobile", "9876543210"}, {"isSignup", true}});
    EXPECT_EQ(otp.mobile, QStringLiteral("9876543210"));
    EXPECT_TRUE(otp.isSignup);
    EXPECT_FALSE(otp.isForgotPasscode);
    // Having no arguments at all is allowed and is not an error: no mobile number and both flags
    // false.
    const auto none = AppRoutes::otpVerifyArguments({});
    EXPECT_FALSE(none.mobile || none.isSignup || none.isForgotPasscode);
    EXPECT_EQ(AppRoutes::optionalInt(7, QStringLiteral("/expanse")), 7);
    // An absent value gives an empty optional and does not throw; only a value of the wrong kind
    // does.
    EXPECT_FALSE(AppRoutes::optionalInt({}, QStringLiteral("/cheque_payments")).has_value());
}

TEST_F(UiTest, NavigatorStackOperations)
{
    QStackedWidget stack;
    // The navigator gets its pages for named routes from this callback, so the test runs on the
    // real route table without starting the application.
    Navigator nav(&stack, [](const RouteSettings& s) { return AppRoutes::onGenerateRoute(s); });
    nav.pushNamed(QStringLiteral("/login"));
    nav.pushNamed(QStringLiteral("/pos_screen"));
    nav.pushNamed(QStringLiteral("/settings"));
    // Only "/pos_screen" keeps its name; the other two routes are listed as empty strings although
    // their pages are real.
    EXPECT_EQ(nav.routeNames(), (QStringList{"", "/pos_screen", ""}));
    QVariant popped;
    PageRoute r = AppRoutes::fade(new QWidget);
    // Receives the value given to pop(). It writes to a local variable by reference, so the route
    // must be popped before the test ends.
    r.onPopped = [&](const QVariant& v) { popped = v; };
    nav.push(std::move(r));
    // Takes the stack from four pages to three and hands 42 to the callback.
    EXPECT_TRUE(nav.pop(42));
    EXPECT_EQ(popped, QVariant(42));
    // Swaps only the top page, so the depth stays 3.
    nav.pushReplacementNamed(QStringLiteral("/units"));
    EXPECT_EQ(nav.depth(), 3);
    EXPECT_EQ(screenRoute(nav.currentPage()), QStringLiteral("/units"));
    nav.popUntilRoot();
    EXPECT_EQ(nav.depth(), 1);
    // The last page cannot be popped: pop() returns false when only the root is left.
    EXPECT_FALSE(nav.pop());
    // Removes the root as well before the new page goes in, so the depth is 1 and not 2.
    nav.pushNamedAndRemoveUntilEmpty(QStringLiteral("/dashboard"));
    EXPECT_EQ(nav.depth(), 1);
    EXPECT_EQ(screenRoute(nav.currentPage()), QStringLiteral("/dashboard"));
}

TEST_F(UiTest, NotAvailablePageOffersTheWayBack)
{
    startApp();
    Navigator* nav = app->navigator();
    PageRoute r;
    r.page = new NotAvailableScreen(QStringLiteral("/somewhere"));
    nav->push(std::move(r));
    auto* page = nav->currentPage();
    auto* back = page->findChild<QPushButton*>(QStringLiteral("notAvailableBackButton"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isVisible());
    // The button pops its own page, which brings the depth from 2 back to 1.
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(nav->depth(), 1);
    // The same screen as the only page has nowhere to go back to, so its button must be hidden.
    PageRoute first;
    first.page = new NotAvailableScreen(QStringLiteral("/somewhere"));
    nav->pushReplacement(std::move(first));
    EXPECT_FALSE(nav->currentPage()->findChild<QPushButton*>(QStringLiteral("notAvailableBackButton"))->isVisible());
}

// Every route of the table builds its real screen on the desktop: none ends on the "Not available
// yet" page; "/more-actions" and "/barcode_list" are their screens, and a name outside the table
// ("/tally") opens the dashboard like any unknown name.
TEST_F(UiTest, NoRouteOfTheTableEndsOnAPlaceholder)
{
    startApp();
    for (const QString& name : AppRoutes::routeNames()) {
        PageRoute r = AppRoutes::onGenerateRoute({name, {}});
        ASSERT_TRUE(r.page) << name.toStdString();
        // A route may wrap its screen in a frame, so the placeholder is looked for both as the
        // page itself and among its descendants.
        EXPECT_FALSE(qobject_cast<NotAvailableScreen*>(r.page) || r.page->findChild<NotAvailableScreen*>()) << name.toStdString();
        delete r.page;
    }
    const std::vector<std::pair<QString, const char*>> real = {{QStringLiteral("/more-actions"), "MoreActionsScreen"},
                                                               {QStringLiteral("/barcode_list"), "BarcodeListScreenMobile"}};
    // Compares class names from the meta-object, first of the page and then of every widget inside
    // it, because the screen may sit deeper in the page.
    for (const auto& [name, screen] : real) {
        PageRoute r = AppRoutes::onGenerateRoute({name, {}});
        bool found = QLatin1String(r.page->metaObject()->className()) == QLatin1String(screen);
        for (QWidget* w : r.page->findChildren<QWidget*>())
            found = found || QLatin1String(w->metaObject()->className()) == QLatin1String(screen);
        EXPECT_TRUE(found) << name.toStdString();
        delete r.page;
    }
    EXPECT_FALSE(AppRoutes::routeNames().contains(QStringLiteral("/tally")));
    PageRoute tally = AppRoutes::onGenerateRoute({QStringLiteral("/tally"), {}});
    EXPECT_EQ(screenRoute(tally.page), QStringLiteral("/dashboard"));
    delete tally.page;
}

// Needs no application, so it runs without the fixture. The fixed indexes also pin the order of
// the list: an entry inserted near the front would break them.
TEST(AppShortcuts, LabelsAndList)
{
    const auto& list = appShortcuts();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[5].keyLabel(), QStringLiteral("Ctrl + Shift + B"));
    EXPECT_EQ(list[4].route, QStringLiteral("/parties"));
    EXPECT_EQ(list[4].menuIndex, 14);
    EXPECT_EQ(list[0].label(), QStringLiteral("Items"));
    // Ctrl+S for saving is defined apart from the global list, whose second entry is Ctrl+Shift+S.
    EXPECT_EQ(QKeySequence(saveShortcut().combination()), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(QKeySequence(list[1].activator.combination()), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
}

TEST_F(UiTest, GlobalShortcutsOnlyAfterSignIn)
{
    startApp();
    Navigator* nav = app->navigator();
    nav->pushReplacementNamed(QStringLiteral("/login"));
    // The shortcuts follow the route the window has taken up, so the key must not be sent before
    // this route has arrived.
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/login"); }));
    EXPECT_FALSE(app->areShortcutsActive());
    // On the sign-in page the key combination must have no effect, so the page stays.
    QTest::keyClick(app->mainWindow(), Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(screenRoute(nav->currentPage()), QStringLiteral("/login"));

    nav->pushReplacementNamed(QStringLiteral("/dashboard"));
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/dashboard"); }));
    EXPECT_TRUE(app->areShortcutsActive());
    // The same kind of key press now works and opens "/parties".
    QTest::keyClick(app->mainWindow(), Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(screenRoute(nav->currentPage()), QStringLiteral("/parties"));
    EXPECT_EQ(nav->depth(), 1); // replaced: Back does not return to the dashboard
    // Ctrl + S alone is not a global shortcut.
    QTest::keyClick(app->mainWindow(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(screenRoute(nav->currentPage()), QStringLiteral("/parties"));
}

TEST_F(UiTest, HeaderOnlyOnRoutesAfterSignIn)
{
    int headersMade = 0;
    // Set before the start so that the application builds its header through this factory. The
    // counter shows how often it is asked.
    MyApp::setHeaderFactory([&] {
        ++headersMade;
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("appHeader"));
        w->setFixedHeight(40);
        return w;
    });
    startApp();
    EXPECT_FALSE(app->isHeaderShown());
    // These pages come before sign-in and must leave the header hidden, whichever of them was
    // shown before.
    for (const char* name : {"/login", "/registration", "/otp_verify", "/pin_entry"}) {
        app->navigator()->pushReplacementNamed(QString::fromLatin1(name));
        ASSERT_TRUE(waitFor([&] { return app->currentRoute() == QLatin1String(name); }));
        EXPECT_FALSE(app->isHeaderShown()) << name;
    }
    app->navigator()->pushReplacementNamed(QStringLiteral("/dashboard"));
    ASSERT_TRUE(waitFor([&] { return app->currentRoute() == QStringLiteral("/dashboard"); }));
    EXPECT_TRUE(app->isHeaderShown());
    // Counts the whole run so far: the four pages before sign-in did not have a header made in the
    // background.
    EXPECT_EQ(headersMade, 1);
    // Pages pushed ready-made leave the frame as it is.
    app->navigator()->push(AppRoutes::fadeRouteByName(QStringLiteral("/login")));
    // Gives a pending route change the chance to run, so the checks below would notice if the
    // pushed sign-in page altered the frame.
    processEvents();
    EXPECT_EQ(app->currentRoute(), QStringLiteral("/dashboard"));
    EXPECT_TRUE(app->isHeaderShown());
    // The factory is shared by the whole process and refers to a counter local to this test, so it
    // is cleared before the counter goes away.
    MyApp::setHeaderFactory({});
}
