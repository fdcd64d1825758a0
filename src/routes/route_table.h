#pragma once

#include "routes/navigator.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QWidget;

// Pages by route name for screens and shared widgets, which know route names and navigators but
// no screen. The route table of the composition (AppRoutes, app/) builds the pages: pageFor and
// routeFor are defined with it. The phone pages that features install wait here until the table
// takes them.
class RouteTable {
public:
    using Builder = std::function<QWidget*(const QVariant& arguments)>;

    // The page of the route `name` in the layout in use (the dashboard for an unknown name), as
    // the desktop menu and the shortcuts open it. Never fails.
    static QWidget* pageFor(const QString& name, const QVariant& arguments = {});
    // A fading route around pageFor; it carries no name.
    static PageRoute fadeRouteByName(const QString& name, const QVariant& arguments = {});
    // The route the route table makes for `settings`, without a navigator's own additions.
    // Throws RouteArgumentError when the arguments are of the wrong kind for the route.
    static PageRoute routeFor(const RouteSettings& settings);

    static PageRoute fade(QWidget* page);
    // The phone screen of a route: taken in the phone layout in place of the desktop screen.
    static void installPhonePage(const QString& name, Builder builder);
    // The installed phone screen of the route, if any.
    static std::optional<Builder> phonePage(const QString& name);
};
