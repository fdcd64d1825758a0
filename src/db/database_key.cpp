#include "db/database_key.h"

#include "platform/credential_store.h"
#include "platform/env_file.h"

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

QString DatabaseKey::resolve()
{
    if (const auto fromEnv = EnvFile::value(QStringLiteral("DATABASE_KEY")); fromEnv && !fromEnv->isEmpty())
        return *fromEnv;
    const QString fromSettings = QSettings().value(QStringLiteral("DATABASE_KEY")).toString();
    if (!fromSettings.isEmpty())
        return fromSettings;
    const QString credentialKey = QString::fromLatin1(kCredentialKey);
    if (const auto stored = CredentialStore::read(credentialKey); stored && !stored->isEmpty())
        return *stored;
    const QString made = generate();
    if (!CredentialStore::write(credentialKey, made))
        throw std::runtime_error("The database key could not be stored in the credential store");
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
    add(CredentialStore::read(QString::fromLatin1(kCredentialKey)).value_or(QString()));
    return keys;
}
