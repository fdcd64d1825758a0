#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A keyring of a test's own: a private session bus (dbus-daemon with a configuration of its own)
// and, when asked, gnome-keyring-daemon's Secret Service on it, its files under a temporary home.
// While it runs, DBUS_SESSION_BUS_ADDRESS of this test process alone names the private bus; the
// session that runs the tests is never reached. Stopping and starting again keeps the home, so
// the same keyring comes back (the same user's next session).
//
// The daemon's prompts (unlock a keyring, make a new one) go to a prompter of the test's own on
// the bus (gcr's mock prompter, in a thread of this process): the test says beforehand what the
// user does at each prompt, in order (types a password, or closes it with Escape). A prompt for
// which no answer was given is closed, and counted.
class PrivateKeyring {
public:
    // The login keyring as the session starts.
    enum class Collection {
        // Made with kPassword and unlocked with it at the start (a session that unlocks it at login).
        Unlocked,
        // Made with kPassword, not unlocked: its items need the prompt and the password.
        Locked,
        // None made yet (a fresh home): only the daemon's in-memory session collection exists, and
        // a write asks the prompter for the password of a new keyring.
        None,
    };
    struct Options {
        bool secretService = true;
        Collection collection = Collection::Unlocked;
        // The daemon may write none of its files (a full or read-only home): a stored item is refused.
        bool refuseWrites = false;
        // The bus starts the daemon on the first call for the Secret Service, as a distribution's
        // session bus does (its service file), instead of the daemon running from the start.
        bool startedOnDemand = false;
    };
    static constexpr const char* kPassword = "login-password";

    PrivateKeyring();
    ~PrivateKeyring();
    PrivateKeyring(const PrivateKeyring&) = delete;
    PrivateKeyring& operator=(const PrivateKeyring&) = delete;

    // Starts the bus and, with `withSecretService`, the keyring daemon with an unlocked login
    // keyring, and waits until the bus name of the Secret Service is owned. False, with error()
    // saying why, when they cannot start.
    bool start(bool withSecretService = true);
    bool start(const Options& options);
    // Ends both daemons and gives the process back its earlier DBUS_SESSION_BUS_ADDRESS.
    void stop();
    QString error() const { return m_error; }
    QString address() const { return m_address; }

    // What the user does at the keyring's next prompt (after the ones given before).
    void typePasswordAtNextPrompt(const QString& password);
    void closeNextPrompt();
    // True while some given answer has not been taken by a prompt.
    bool answersLeft() const;
    // Prompts that came when no answer was left (each closed) since the start.
    int promptsWithoutAnswer() const;

private:
    bool startBus(bool withServiceFile);
    bool startPrompter();
    bool startSecretService(const Options& options, bool unlock);
    bool writeActivationScript(const Options& options);
    bool hasLoginKeyring() const;
    void endOnDemandDaemon();

    QTemporaryDir m_home;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_keyring;
    QString m_address;
    QString m_prompterName;
    bool m_prompterRunning = false;
    QString m_error;
    bool m_envSaved = false;
    QByteArray m_savedEnv;
};
