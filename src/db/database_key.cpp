#include "db/database_key.h"

#include "platform/app_paths.h"
#include "platform/books_folder.h"
#include "platform/credential_store.h"
#include "platform/key_store_failure.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>
#include <stdexcept>

QString DatabaseKey::generate()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString key;
    key.reserve(kLength);
    auto* rng = QRandomGenerator::system();
    for (int i = 0; i < kLength; ++i)
        key += QLatin1Char(alphabet[rng->bounded(int(sizeof(alphabet) - 1))]);
    return key;
}

DatabaseKeyMissing::DatabaseKeyMissing(const QString& databasePath)
    : std::runtime_error(("No key for the encrypted database file is kept on this computer: " + databasePath).toStdString())
    , m_path(databasePath)
{
}

QString DatabaseKey::resolve()
{
    return resolve(QString());
}

QString DatabaseKey::resolve(const QString& databasePath)
{
    if (const QString configured = BooksFolder::configuredDatabaseKey(); !configured.isEmpty())
        return configured;
    const QString credentialKey = QString::fromLatin1(kCredentialKey);
    const CredentialRead kept = CredentialStore::lookup(credentialKey);
    if (kept.found() && !kept.value.isEmpty())
        return kept.value;
    const QString folder = databasePath.isEmpty() ? AppPaths::applicationSupportDir() : QFileInfo(databasePath).absolutePath();
    // A new key would not open these books, and kept in place of the missing one it would hide
    // that the key is elsewhere.
    if (BooksFolder::holdsEncryptedBooks(databasePath)) {
        if (kept.failed())
            throw CredentialStore::unanswered(kept, folder, "The credential store that keeps the database key gave no answer");
        throw DatabaseKeyMissing(databasePath);
    }
    // The keyring may hold the key of books that were here: only a folder's first start makes
    // one without a definite answer (in the file then).
    if (kept.failed() && !CredentialStore::folderWasFresh())
        throw CredentialStore::unanswered(kept, folder, "The credential store that keeps the database key gave no answer");
    const QString made = generate();
    if (!CredentialStore::write(credentialKey, made))
        throw KeyStoreFailure(KeyStoreFailure::Cause::KeyNotKept, CredentialStore::storePath(),
                              "The database key could not be stored in the credential store");
    return made;
}

std::vector<QString> DatabaseKey::storedKeys()
{
    std::vector<QString> keys;
    const auto add = [&keys](const QString& k) {
        if (!k.isEmpty() && std::find(keys.begin(), keys.end(), k) == keys.end())
            keys.push_back(k);
    };
    add(QSettings().value(QStringLiteral("DATABASE_KEY")).toString());
    for (const QString& k : CredentialStore::keptValues(QString::fromLatin1(kCredentialKey)))
        add(k);
    return keys;
}
