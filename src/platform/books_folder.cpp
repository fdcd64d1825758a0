#include "platform/books_folder.h"

#include "platform/app_paths.h"
#include "platform/credential_store.h"
#include "platform/env_file.h"

#include <QFile>
#include <QSettings>

QString BooksFolder::booksFile()
{
    const QString name = EnvFile::value(QStringLiteral("DATABASE_NAME")).value_or(QString());
    return AppPaths::applicationSupportDir() + QLatin1Char('/') + (name.isEmpty() ? QStringLiteral("inventory_test.sqlite") : name);
}

QString BooksFolder::preferencesFile()
{
    return AppPaths::applicationSupportDir() + QStringLiteral("/preferences.enc");
}

bool BooksFolder::holdsEncryptedBooks(const QString& path)
{
    QFile f(path);
    if (path.isEmpty() || !f.exists() || f.size() == 0 || !f.open(QIODevice::ReadOnly))
        return false;
    return f.read(16) != QByteArray("SQLite format 3\0", 16);
}

QString BooksFolder::configuredDatabaseKey()
{
    if (const auto fromEnv = EnvFile::value(QStringLiteral("DATABASE_KEY")); fromEnv && !fromEnv->isEmpty())
        return *fromEnv;
    return QSettings().value(QStringLiteral("DATABASE_KEY")).toString();
}

bool BooksFolder::booksWithoutTheirKey()
{
    if (!holdsEncryptedBooks(booksFile()) || !configuredDatabaseKey().isEmpty())
        return false;
    const CredentialRead kept = CredentialStore::lookup(QString::fromLatin1(kDatabaseKeyName));
    return !kept.found() || kept.value.isEmpty();
}
