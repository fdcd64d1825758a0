#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A keyring of a test's own: a private session bus (dbus-daemon with a configuration of its own,
// which starts nothing on demand) and, when asked, gnome-keyring-daemon's Secret Service on it,
// unlocked with an empty password (an empty line on its standard input), its files under a temporary home.
// While it runs, DBUS_SESSION_BUS_ADDRESS of this test process alone names the private bus; the
// session that runs the tests is never reached. Stopping and starting again keeps the home, so
// the same keyring comes back (the same user's next session).
class PrivateKeyring {
public:
    PrivateKeyring();
    ~PrivateKeyring();
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    // Starts the bus and, with `withSecretService`, the keyring daemon, and waits until the bus
    // name of the Secret Service is owned. False, with error() saying why, when they cannot start.
    bool start(bool withSecretService = true);
    // Ends both daemons and gives the process back its earlier DBUS_SESSION_BUS_ADDRESS.
    void stop();
    QString error() const { return m_error; }
    QString address() const { return m_address; }

private:
    bool startBus();
    bool startSecretService();

    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_keyring;
    QString m_address;
    QString m_error;
    bool m_envSaved = false;
    QByteArray m_savedEnv;
};
