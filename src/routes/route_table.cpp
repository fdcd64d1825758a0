/*
 * Wraps pages in fading routes and keeps the phone screens in one process-wide map, which
 * installPhonePage fills and phonePage reads.
 */
#include "routes/route_table.h"


#include <map>

namespace {

std::map<QString, RouteTable::Builder>& phoneBuilders()
{
    // Made on the first call, so a builder can be installed even during static initialisation.
    static std::map<QString, RouteTable::Builder> all;
    return all;
}

} // namespace

PageRoute RouteTable::fadeRouteByName(const QString& name, const QVariant& arguments)
{
    return fade(pageFor(name, arguments));
}

PageRoute RouteTable::fade(QWidget* page)
{
    PageRoute route;
    route.page = page;
    route.transition = PageRoute::Transition::fade;
    return route;
}

void RouteTable::installPhonePage(const QString& name, Builder builder)
{
    phoneBuilders()[name] = std::move(builder);
}

std::optional<RouteTable::Builder> RouteTable::phonePage(const QString& name)
{
    const auto it = phoneBuilders().find(name);
    // A name installed with an empty builder counts as not installed.
    if (it == phoneBuilders().end() || !it->second)
        return std::nullopt;
    return it->second;
}
