/*
 * Limits uploads to files that lie in one folder. A file from elsewhere is brought in by adopt,
 * which copies it under a name derived from its path and content; before a body is sent,
 * stripForeignFiles tests the paths in it again and drops those outside. Both rely on
 * isInsideFolder, which resolves paths on disk, so its answer describes the moment of the call.
 */
#include "sync/sync_attachments.h"

#include "platform/file_writing.h"
#include "platform/logger/logger.h"
#include "utils/utills.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString SyncAttachments::folder()
{
    const QString dir = Utils::appSupportPath();
    QDir().mkpath(dir);
    return dir;
}

bool SyncAttachments::isInsideFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    const QString root = QFileInfo(folder()).canonicalFilePath();
    const QString canonical = info.canonicalFilePath();
    // The slash keeps siblings out: with root /a/Images, the file /a/Images2/x.png matches the
    // bare root but not /a/Images/. An empty root would turn the test into startsWith("/"), which
    // absolute Unix paths pass.
    return !root.isEmpty() && canonical.startsWith(root + QLatin1Char('/'));
}

std::optional<QString> SyncAttachments::adopt(const QString& path)
{
    if (isInsideFolder(path))
        return QFileInfo(path).canonicalFilePath();
    QFile source(path);
    if (!QFileInfo(path).isFile() || !source.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = source.readAll();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hashing the path with the bytes gives equal files from two places separate names; an edited
    // file gets a new name too, so its earlier copy is never overwritten.
    hash.addData(path.toUtf8());
    hash.addData(bytes);
    const QString suffix = QFileInfo(path).suffix();
    const QString name = QString::fromLatin1(hash.result().toHex().left(32)) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    const QString target = folder() + QLatin1Char('/') + name;
    if (!QFileInfo::exists(target)) {
        // Whole or not at all: a copy cut short by a full disk would be taken for the file later.
        try {
            file_writing::writeWhole(target, bytes);
        } catch (const file_writing::CannotWrite& e) {
            loggerDavuveZaz().error(QStringLiteral("[Sync] The attachment was not copied: ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    }
    return target;
}

int SyncAttachments::stripForeignFiles(SyncJson& body)
{
    if (!body.is_object())
        return 0;
    int removed = 0;
    auto check = [&removed](SyncJson& holder, const char* key) {
        auto it = holder.find(key);
        if (it == holder.end() || !it->is_string())
            return;
        const QString file = QString::fromStdString(it->get<std::string>());
        // An empty text counts as outside and is removed, while a null member was already left
        // alone above.
        if (!isInsideFolder(file)) {
            loggerDavuveZaz().warning(QStringLiteral("[Sync] Not uploading a file outside the attachment folder: ") + file);
            holder.erase(it);
            ++removed;
        }
    };
    check(body, "logo");
    if (auto expense = body.find("expense"); expense != body.end() && expense->is_object())
        check(*expense, "attachment");
    return removed;
}
