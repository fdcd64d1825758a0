#include "platform/credential_file.h"

#include "platform/private_files.h"
#include "platform/file_writing.h"
#include "platform/logger/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace {

// The file's object; none when it exists but cannot be read.
std::optional<QJsonObject> loadCredentialFile(const QString& path)
{
    PrivateFiles::restrictFile(path);
    QFile f(path);
    if (!f.exists())
        return QJsonObject();
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QJsonDocument::fromJson(f.readAll()).object();
}

bool saveCredentialFile(const QString& path, const QJsonObject& object)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!PrivateFiles::ensureFolder(folder) && !QDir().mkpath(folder))
        return false;
    // Written whole beside the file and renamed over it only then: a write the disk refuses leaves
    // every credential the file held.
    try {
        file_writing::writeWhole(path, QJsonDocument(object).toJson(QJsonDocument::Compact), 0600);
    } catch (const file_writing::CannotWrite& e) {
        loggerDavuveZaz().error(QStringLiteral("The credential file was not written: ") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

} // namespace

CredentialFile::CredentialFile(QString path)
    : m_path(std::move(path))
{
}

bool CredentialFile::exists() const
{
    return QFileInfo::exists(m_path);
}

CredentialRead CredentialFile::read(const QString& key)
{
    const std::optional<QJsonObject> object = loadCredentialFile(m_path);
    if (!object)
        return {CredentialRead::Status::Failed, {}};
    const auto it = object->find(key);
    if (it == object->end() || !it->isString())
        return {CredentialRead::Status::Absent, {}};
    return {CredentialRead::Status::Found, it->toString()};
}

bool CredentialFile::write(const QString& key, const QString& value)
{
    std::optional<QJsonObject> object = loadCredentialFile(m_path);
    if (!object)
        return false;
    object->insert(key, value);
    return saveCredentialFile(m_path, *object);
}

bool CredentialFile::remove(const QString& key)
{
    std::optional<QJsonObject> object = loadCredentialFile(m_path);
    if (!object)
        return false;
    if (!object->contains(key))
        return true;
    object->remove(key);
    return saveCredentialFile(m_path, *object);
}

QStringList CredentialFile::keys()
{
    QStringList names;
    const std::optional<QJsonObject> object = loadCredentialFile(m_path);
    if (!object)
        return names;
    for (auto it = object->begin(); it != object->end(); ++it)
        if (it->isString())
            names << it.key();
    return names;
}
