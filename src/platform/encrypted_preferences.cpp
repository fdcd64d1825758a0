#include "platform/encrypted_preferences.h"

#include "platform/app_paths.h"
#include "platform/books_folder.h"
#include "platform/private_files.h"
#include "platform/credential_store.h"
#include "platform/env_file.h"
#include "platform/file_writing.h"
#include "platform/key_store_failure.h"
#include "platform/logger/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <sodium.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

const QString kKeyName = QString::fromLatin1(BooksFolder::kPreferencesKeyName);
constexpr int kStoreKeyLength = 16;

std::unique_ptr<EncryptedPreferences>& current()
{
    static std::unique_ptr<EncryptedPreferences> store;
    return store;
}

QString randomStoreKey()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!@#$%^&*-_=+";
    QString key;
    for (int i = 0; i < kStoreKeyLength; ++i)
        key += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return key;
}

// The keys that may open the store at `path`, the first one for a new store. `unkept`: the store
// stays in memory in this start (no key may be made, and nothing is written).
struct StoreKeys {
    std::vector<QString> keys;
    bool unkept = false;
};

// The deployment's key (PREFERENCES_KEY), else every key kept in the credential store. A new key
// is made only for a store that does not exist yet, in a folder whose books (if any) have their
// key here, and only on a definite answer of the keyring (or, on the folder's first start, in the
// file where the keyring gives none). Anything else stops the start before a byte is written: a
// new key would hide the kept one, and the store would not open with it.
StoreKeys storeKeys(const QString& path)
{
    if (auto fromEnv = EnvFile::value(QStringLiteral("PREFERENCES_KEY")); fromEnv && !fromEnv->isEmpty())
        return {{*fromEnv}};
    const QString folder = QFileInfo(path).absolutePath();
    const CredentialRead stored = CredentialStore::lookup(kKeyName);
    if (stored.found() && !stored.value.isEmpty()) {
        std::vector<QString> keys = CredentialStore::keptValues(kKeyName);
        if (keys.empty() || keys.front() != stored.value)
            keys.insert(keys.begin(), stored.value);
        return {keys};
    }
    if (QFileInfo::exists(path)) {
        if (stored.failed())
            throw CredentialStore::unanswered(stored, folder, "the credential store that keeps the preference-store key gave no answer");
        throw KeyStoreFailure(KeyStoreFailure::Cause::KeysElsewhere, folder, "the preference store exists and no key of it is kept here");
    }
    if (BooksFolder::booksWithoutTheirKey()) {
        loggerDavuveZaz().warning(QStringLiteral("The books in ") + folder
                                  + QStringLiteral(" have no key on this computer: no preference-store key is made, and the settings of this start are not kept"));
        return {{randomStoreKey()}, true};
    }
    if (stored.failed() && !CredentialStore::folderWasFresh())
        throw CredentialStore::unanswered(stored, folder, "the credential store that keeps the preference-store key gave no answer");
    const QString made = randomStoreKey();
    if (!CredentialStore::write(kKeyName, made))
        throw KeyStoreFailure(KeyStoreFailure::Cause::KeyNotKept, CredentialStore::storePath(), "cannot keep the preference-store key in the credential store");
    return {{made}};
}

QByteArray deriveKey(const QString& storeKeyText)
{
    const QByteArray text = storeKeyText.toUtf8();
    QByteArray key(crypto_secretbox_KEYBYTES, 0);
    crypto_generichash(reinterpret_cast<unsigned char*>(key.data()), key.size(),
                       reinterpret_cast<const unsigned char*>(text.constData()), text.size(), nullptr, 0);
    return key;
}

// The plain text of `sealed` opened with `key`; none when the key does not open it.
std::optional<QByteArray> openSealed(const QByteArray& sealed, const QByteArray& key)
{
    QByteArray plain(sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, 0);
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
    const auto* cipher = nonce + crypto_secretbox_NONCEBYTES;
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), cipher, sealed.size() - crypto_secretbox_NONCEBYTES,
                                   nonce, reinterpret_cast<const unsigned char*>(key.constData()))
        != 0)
        return std::nullopt;
    return plain;
}

} // namespace

EncryptedPreferences::EncryptedPreferences(QString path, QByteArray key, QJsonObject values)
    : m_path(std::move(path))
    , m_key(std::move(key))
    , m_values(std::move(values))
{
}

EncryptedPreferences& EncryptedPreferences::init()
{
    if (current())
        return *current();
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
    const QString dir = AppPaths::applicationSupportDir();
    if (dir.isEmpty() || (!PrivateFiles::ensureFolder(dir) && !QDir().mkpath(dir)))
        throw KeyStoreFailure(KeyStoreFailure::Cause::Unreadable, dir, "no application-support folder for the preference store");
    const QString path = BooksFolder::preferencesFile();
    PrivateFiles::restrictFile(path);
    const StoreKeys candidates = storeKeys(path);

    QByteArray key = deriveKey(candidates.keys.front());
    QJsonObject values;
    QFile f(path);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw KeyStoreFailure(KeyStoreFailure::Cause::Unreadable, path, "the preference store cannot be read");
        const QByteArray sealed = f.readAll();
        if (sealed.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
            throw KeyStoreFailure(KeyStoreFailure::Cause::Damaged, path, "the preference store is damaged");
        std::optional<QByteArray> plain;
        for (std::size_t i = 0; i < candidates.keys.size() && !plain; ++i) {
            key = deriveKey(candidates.keys[i]);
            plain = openSealed(sealed, key);
            if (plain && i > 0)
                loggerDavuveZaz().warning(QStringLiteral("The preference store opens with the credentials file's copy of its key, not the keyring's"));
        }
        if (!plain)
            throw KeyStoreFailure(KeyStoreFailure::Cause::WrongKey, path, "the preference store cannot be opened with its key");
        // A store that opens but holds no JSON object would be replaced by the next write;
        // refuse it instead of silently losing every preference.
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(*plain, &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject())
            throw KeyStoreFailure(KeyStoreFailure::Cause::Damaged, path, "the preference store is damaged");
        values = doc.object();
    }
    current().reset(new EncryptedPreferences(path, key, values));
    current()->m_unkept = candidates.unkept;
    return *current();
}

EncryptedPreferences& EncryptedPreferences::instance()
{
    if (!current())
        throw std::runtime_error("the preference store is not ready yet");
    return *current();
}

bool EncryptedPreferences::isInitialised()
{
    return current() != nullptr;
}

void EncryptedPreferences::resetForTests()
{
    current().reset();
}

std::optional<QString> EncryptedPreferences::getString(const QString& key) const
{
    const auto v = m_values.value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

std::optional<bool> EncryptedPreferences::getBool(const QString& key) const
{
    const auto v = m_values.value(key);
    if (!v.isBool())
        return std::nullopt;
    return v.toBool();
}

std::optional<qint64> EncryptedPreferences::getInt(const QString& key) const
{
    const auto v = m_values.value(key);
    if (!v.isDouble())
        return std::nullopt;
    return v.toInteger();
}

std::optional<double> EncryptedPreferences::getDouble(const QString& key) const
{
    const auto v = m_values.value(key);
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

bool EncryptedPreferences::containsKey(const QString& key) const
{
    return m_values.contains(key);
}

void EncryptedPreferences::setString(const QString& key, const QString& value)
{
    put(key, value);
}

void EncryptedPreferences::setBool(const QString& key, bool value)
{
    put(key, value);
}

void EncryptedPreferences::setInt(const QString& key, qint64 value)
{
    put(key, value);
}

void EncryptedPreferences::setDouble(const QString& key, double value)
{
    put(key, value);
}

void EncryptedPreferences::put(const QString& key, QJsonValue value)
{
    QJsonObject next = m_values;
    next.insert(key, std::move(value));
    keep(std::move(next));
}

void EncryptedPreferences::remove(const QString& key)
{
    QJsonObject next = m_values;
    next.remove(key);
    keep(std::move(next));
}

void EncryptedPreferences::clear()
{
    keep(QJsonObject{});
}

void EncryptedPreferences::keep(QJsonObject next)
{
    // A start whose books have no key here keeps its settings in memory only.
    if (m_unkept)
        m_values = std::move(next);
    else
        persist(std::move(next));
}

void EncryptedPreferences::persist(QJsonObject next)
{
    const QByteArray plain = QJsonDocument(next).toJson(QJsonDocument::Compact);
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), 0);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                          plain.size(), nonce, reinterpret_cast<const unsigned char*>(m_key.constData()));
    // Written whole beside the store and renamed over it only then: a write the disk refuses
    // (file_writing::CannotWrite, naming the store and the system's reason) leaves the stored file,
    // and the values held here, as they were.
    file_writing::writeWhole(m_path, sealed, 0600);
    m_values = std::move(next);
}
