#pragma once

#include "platform/credential_backend.h"

#include <memory>

// The credential store of a Linux desktop session: the Secret Service (the session's keyring,
// GNOME Keyring, KWallet and the like) reached through libsecret on the process's session bus. Items carry the attributes "store" (the application-support folder they
// belong to) and "name" (the credential's key); their secret is the value.
class SecretServiceKeyring final : public CredentialBackend {
public:
    ~SecretServiceKeyring() override;

    // The session bus's address: DBUS_SESSION_BUS_ADDRESS, else the user bus socket
    // "$XDG_RUNTIME_DIR/bus" when it exists; empty when the process has no session bus.
    static QString sessionBusAddress();
    // The keyring of the session bus (sessionBusAddress()) for the credentials of `storeFolder`;
    // none when there is no bus, it cannot be reached, or nothing on it owns (or may be started
    // as) the Secret Service. `why` receives the reason in words (no secret is involved). A bus
    // that goes away later makes calls fail; it never ends the process.
    static std::unique_ptr<SecretServiceKeyring> connect(const QString& storeFolder, QString* why = nullptr);
    // Whether the bus at `address` has the Secret Service now (owned, not merely startable).
    static bool serviceRunsOn(const QString& address);

    // A closed unlock prompt is asked once more; after that this connection takes the keyring as
    // locked and asks no more.
    static constexpr int kUnlockPrompts = 2;

    // Found only from an unlocked item; Absent only when no item matches and no collection is
    // locked (a locked collection may hold it). A locked item or collection is unlocked through
    // the keyring's prompt (at most kUnlockPrompts of them on this connection); when it stays
    // locked the answer is Locked, and an error or a timeout is Failed.
    CredentialRead read(const QString& key) override;
    // Stores into the default collection (the keyring may prompt to unlock or to make it); false,
    // with lastProblem() saying why, when the keyring did not keep the value.
    bool write(const QString& key, const QString& value) override;
    bool remove(const QString& key) override;
    // Why the last write or read was not answered, in words (never a secret).
    QString lastProblem() const { return m_lastProblem; }

private:
    struct Handles;
    explicit SecretServiceKeyring(std::unique_ptr<Handles> handles, QString storeFolder);

    // The collections that are locked now, asked of the service itself (not a cached property);
    // none when the question fails (`ok` false).
    QStringList lockedCollections(bool* ok);

    std::unique_ptr<Handles> m_handles;
    QString m_storeFolder;
    int m_promptsLeft = kUnlockPrompts;
    QString m_lastProblem;
};
