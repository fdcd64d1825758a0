#include "platform/encrypted_preferences.h"

#include "platform/app_paths.h"
#include "platform/private_files.h"
#include "platform/credential_store.h"
#include "platform/env_file.h"
#include "platform/file_writing.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <sodium.h>

#include <memory>
#include <stdexcept>

namespace {

const QString kKeyName = QStringLiteral("orvane_preferences_key");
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

QString storeKey()
{
    if (auto fromEnv = EnvFile::value(QStringLiteral("PREFERENCES_KEY")); fromEnv && !fromEnv->isEmpty())
        return *fromEnv;
    const CredentialRead stored = CredentialStore::lookup(kKeyName);
    if (stored.found() && !stored.value.isEmpty())
        return stored.value;
    // A keyring that gives no answer may still hold the key: a new one would replace it.
    if (stored.failed())
        throw std::runtime_error("the credential store that keeps the preference-store key could not be read");
    const QString made = randomStoreKey();
    if (!CredentialStore::write(kKeyName, made))
        throw std::runtime_error("cannot keep the preference-store key in the credential store");
    return made;
}

QByteArray deriveKey(const QString& storeKeyText)
{
    const QByteArray text = storeKeyText.toUtf8();
    QByteArray key(crypto_secretbox_KEYBYTES, 0);
    crypto_generichash(reinterpret_cast<unsigned char*>(key.data()), key.size(),
                       reinterpret_cast<const unsigned char*>(text.constData()), text.size(), nullptr, 0);
    return key;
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
        throw std::runtime_error("no application-support folder for the preference store");
    const QString path = dir + QStringLiteral("/preferences.enc");
    PrivateFiles::restrictFile(path);
    const QByteArray key = deriveKey(storeKey());

    QJsonObject values;
    QFile f(path);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("the preference store cannot be read");
        const QByteArray sealed = f.readAll();
        if (sealed.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
            throw std::runtime_error("the preference store is damaged");
        QByteArray plain(sealed.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, 0);
        const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
        const auto* cipher = nonce + crypto_secretbox_NONCEBYTES;
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), cipher,
                                       sealed.size() - crypto_secretbox_NONCEBYTES, nonce,
                                       reinterpret_cast<const unsigned char*>(key.constData()))
            != 0)
            throw std::runtime_error("the preference store cannot be opened with its key");
        // A store that opens but holds no JSON object would be replaced by the next write;
        // refuse it instead of silently losing every preference.
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(plain, &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject())
            throw std::runtime_error("the preference store is damaged");
        values = doc.object();
    }
    current().reset(new EncryptedPreferences(path, key, values));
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
    QJsonObject next = m_values;
    next.insert(key, value);
    persist(std::move(next));
}

void EncryptedPreferences::setBool(const QString& key, bool value)
{
    QJsonObject next = m_values;
    next.insert(key, value);
    persist(std::move(next));
}

void EncryptedPreferences::setInt(const QString& key, qint64 value)
{
    QJsonObject next = m_values;
    next.insert(key, value);
    persist(std::move(next));
}

void EncryptedPreferences::setDouble(const QString& key, double value)
{
    QJsonObject next = m_values;
    next.insert(key, value);
    persist(std::move(next));
}

void EncryptedPreferences::remove(const QString& key)
{
    QJsonObject next = m_values;
    next.remove(key);
    persist(std::move(next));
}

void EncryptedPreferences::clear()
{
    persist(QJsonObject{});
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
