#include "routes/route_table.h"

#include "widgets/common/modal_overlay.h"

#include <map>

namespace {

std::map<QString, RouteTable::Builder>& phoneBuilders()
{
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

QCoro::Task<QVariant> RouteTable::rightSideModal(QWidget* context, QWidget* page, double widthFraction)
{
    ModalOverlay::Options o;
    o.placement = ModalOverlay::Placement::right;
    o.barrierColor = QColor::fromRgba(0x8A000000);
    o.barrierDismissible = true;
    o.widthFactor = widthFraction;
    o.sheetShadow = true;
    auto* overlay = new ModalOverlay(context, page, o);
    overlay->open();
    co_return co_await overlay->result();
}

void RouteTable::installPhonePage(const QString& name, Builder builder)
{
    phoneBuilders()[name] = std::move(builder);
}

std::optional<RouteTable::Builder> RouteTable::phonePage(const QString& name)
{
    const auto it = phoneBuilders().find(name);
    if (it == phoneBuilders().end() || !it->second)
        return std::nullopt;
    return it->second;
}
