#pragma once

#include <QObject>

#include <functional>
#include <optional>

// Whether the device has a network connection, as the platform reports it.
class NetworkHelper {
public:
    // False only when the platform reports no connection at all; true when it reports any
    // connection and also when it cannot tell (no network-information back-end, reachability
    // unknown), so that a missing back-end never locks the user out of online features.
    static bool isOnline();
    // Forces the answer (tests); std::nullopt returns to the platform's answer. A changed answer
    // reaches the watchers.
    static void setOverrideForTests(std::optional<bool> online);

    // Calls `onChange` with the current answer at once, then each time the answer changes, on
    // the thread of `context`, until `context` is destroyed or the connection is cut. Without a
    // back-end that reports changes, the first call is the only one (online).
    static QMetaObject::Connection watch(QObject* context, std::function<void(bool online)> onChange);
    // The same without a context object: gives the number that ends the subscription.
    static int listen(std::function<void(bool online)> onChange);
    static void unlisten(int subscription);
};

// The change stream behind NetworkHelper::watch: one for the process, fed by the platform's
// reachability changes (and by the test override).
class ConnectivityStream : public QObject {
    Q_OBJECT
public:
    static ConnectivityStream& instance();
    bool lastReported() const { return m_last; }

signals:
    void onlineChanged(bool online);

private:
    ConnectivityStream();
    void report(bool online);
    friend class NetworkHelper;

    bool m_last = true;
};
