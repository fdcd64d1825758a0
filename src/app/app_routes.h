#pragma once

#include "routes/navigator.h"

#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;

// The one place that turns a route name into a screen. Names are matched exactly; a name that is
// not in the table (also the empty name) opens the dashboard. Screens that this build does not
// have yet show NotAvailableScreen under their route name.
class AppRoutes {
public:
    using Builder = std::function<QWidget*(const QVariant& arguments)>;

    // The route generator of named navigation. Only the workspace, warehouse, stock transfer,
    // stock history, POS and unknown-name routes carry their settings. Throws RouteArgumentError
    // when the arguments are of the wrong kind for the route.
    static PageRoute onGenerateRoute(const RouteSettings& settings);
    // The page the desktop menu and the shortcuts open (list screens get the menu index). Never
    // fails: an unknown name gives the dashboard.
    static QWidget* getPageForRoute(const QString& name, const QVariant& arguments = {});
    // A fading route around getPageForRoute; it carries no name.
    static PageRoute fadeRouteByName(const QString& name, const QVariant& arguments = {});
    static PageRoute fade(QWidget* page);
    // A side sheet over the window of `context`: `page` in a white, shadowed panel at the right
    // edge, `widthFraction` of the window wide, over black at 54 %, sliding in; a click on the
    // barrier closes it. Completes with the value it closes with (invalid when dismissed).
    static QCoro::Task<QVariant> rightSideModal(QWidget* context, QWidget* page, double widthFraction = 0.82);

    // The phone screen of a route: taken in the phone layout in place of the desktop screen,
    // under the route's same permission guard and in the phone frame. Routes without one open
    // their desktop screen in the phone frame.
    static void installPhonePage(const QString& name, Builder builder);
    // Whether a phone screen is installed for the route.
    static bool hasPhonePage(const QString& name);
    // False when `page` is a page of the route table built for the other layout.
    static bool isBuiltForCurrentLayout(const QWidget* page);
    // The same route as `page` (name and arguments) built for the layout in use; null for pages
    // that the route table did not build.
    static QWidget* buildTwin(const QWidget* page);

    // Every route name of the table, in table order.
    static QStringList routeNames();
    // Routes shown without the application header and the global shortcuts.
    static const QStringList& headerlessRoutes();

    // The values the route generator reads from "/otp_verify" arguments.
    struct OtpVerifyArguments {
        std::optional<QString> mobile;
        bool isForgotPasscode = false;
        bool isSignup = false;
    };
    static OtpVerifyArguments otpVerifyArguments(const QVariant& arguments);
    // An optional whole-number argument; throws RouteArgumentError for any other kind.
    static std::optional<int> optionalInt(const QVariant& arguments, const QString& routeName);
};
