#include "platform/connectivity.h"

#include <QNetworkInformation>

namespace {

std::optional<bool>& overrideValue()
{
    static std::optional<bool> value;
    return value;
}

} // namespace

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
    overrideValue() = online;
}
