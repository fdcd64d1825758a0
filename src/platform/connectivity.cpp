#include "platform/connectivity.h"

#include <QNetworkInformation>
#include <QObject>

#include <map>

namespace {

std::optional<bool>& overrideValue()
{
    static std::optional<bool> value;
    return value;
}

std::map<int, std::function<void(bool)>>& listeners()
{
    static std::map<int, std::function<void(bool)>> value;
    return value;
}

void tellListeners()
{
    const bool online = NetworkHelper::isOnline();
    // A copy: a listener may end its own subscription while it is told.
    const auto current = listeners();
    for (const auto& [id, f] : current)
        if (listeners().count(id))
            f(online);
}

void watchPlatform()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    if (!QNetworkInformation::instance() && !QNetworkInformation::load(QNetworkInformation::Feature::Reachability))
        return;
    if (QNetworkInformation* info = QNetworkInformation::instance())
        QObject::connect(info, &QNetworkInformation::reachabilityChanged, info, [] { tellListeners(); });
}

} // namespace

int NetworkHelper::listen(std::function<void(bool online)> onChange)
{
    static int next = 0;
    const int id = ++next;
    watchPlatform();
    listeners()[id] = onChange;
    onChange(isOnline());
    return id;
}

void NetworkHelper::unlisten(int subscription)
{
    listeners().erase(subscription);
}

bool NetworkHelper::isOnline()
{
    if (overrideValue())
        return *overrideValue();
    if (!QNetworkInformation::instance() && !QNetworkInformation::load(QNetworkInformation::Feature::Reachability))
        return true;
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void NetworkHelper::setOverrideForTests(std::optional<bool> online)
{
    const bool changed = overrideValue() != online;
    overrideValue() = online;
    if (changed)
        tellListeners();
}
