#include "platform/credential_store.h"

#include "platform/app_paths.h"
#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QJsonObject load()
{
    PrivateFiles::restrictFile(CredentialStore::storePath());
    QFile f(CredentialStore::storePath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

bool save(const QJsonObject& object)
{
    const QString path = CredentialStore::storePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!PrivateFiles::ensureFolder(folder) && !QDir().mkpath(folder))
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (!f.commit())
        return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

QString CredentialStore::storePath()
{
    return AppPaths::applicationSupportDir() + QStringLiteral("/credentials.json");
}

std::optional<QString> CredentialStore::read(const QString& key)
{
    const QJsonObject object = load();
    const auto it = object.find(key);
    if (it == object.end() || !it->isString())
        return std::nullopt;
    return it->toString();
}

bool CredentialStore::write(const QString& key, const QString& value)
{
    QJsonObject object = load();
    object.insert(key, value);
    return save(object);
}

bool CredentialStore::remove(const QString& key)
{
    QJsonObject object = load();
    object.remove(key);
    return save(object);
}
