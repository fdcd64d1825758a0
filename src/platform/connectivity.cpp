#include "platform/connectivity.h"

#include <QNetworkInformation>

#include <map>

namespace {

std::optional<bool>& overrideValue()
{
    static std::optional<bool> value;
    return value;
}

QNetworkInformation* reachabilityBackend()
{
    if (!QNetworkInformation::instance() && !QNetworkInformation::load(QNetworkInformation::Feature::Reachability))
        return nullptr;
    QNetworkInformation* info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return nullptr;
    return info;
}

std::map<int, QMetaObject::Connection>& subscriptions()
{
    static std::map<int, QMetaObject::Connection> value;
    return value;
}

} // namespace

bool NetworkHelper::isOnline()
{
    if (overrideValue())
        return *overrideValue();
    QNetworkInformation* info = reachabilityBackend();
    if (!info)
        return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void NetworkHelper::setOverrideForTests(std::optional<bool> online)
{
    overrideValue() = online;
    ConnectivityStream::instance().report(isOnline());
}

QMetaObject::Connection NetworkHelper::watch(QObject* context, std::function<void(bool online)> onChange)
{
    ConnectivityStream& stream = ConnectivityStream::instance();
    QMetaObject::Connection c = QObject::connect(&stream, &ConnectivityStream::onlineChanged, context, onChange);
    onChange(isOnline());
    return c;
}

ConnectivityStream::ConnectivityStream()
{
    m_last = NetworkHelper::isOnline();
    if (QNetworkInformation* info = reachabilityBackend()) {
        connect(info, &QNetworkInformation::reachabilityChanged, this, [this](QNetworkInformation::Reachability r) {
            if (!overrideValue())
                report(r != QNetworkInformation::Reachability::Disconnected);
        });
    }
}

ConnectivityStream& ConnectivityStream::instance()
{
    static ConnectivityStream* stream = new ConnectivityStream;
    return *stream;
}

void ConnectivityStream::report(bool online)
{
    if (online == m_last)
        return;
    m_last = online;
    emit onlineChanged(online);
}

int NetworkHelper::listen(std::function<void(bool online)> onChange)
{
    static int next = 0;
    const int id = ++next;
    subscriptions()[id] = watch(&ConnectivityStream::instance(), std::move(onChange));
    return id;
}

void NetworkHelper::unlisten(int subscription)
{
    const auto it = subscriptions().find(subscription);
    if (it == subscriptions().end())
        return;
    QObject::disconnect(it->second);
    subscriptions().erase(it);
}
