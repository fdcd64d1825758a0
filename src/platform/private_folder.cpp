#include "platform/private_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

PrivateFolder::State PrivateFolder::inspect(const QString& path)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &st) != 0)
        return errno == ENOENT ? State::Missing : State::Unsafe;
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return State::Unsafe;
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return State::Unsafe;
    return State::Private;
}

bool PrivateFolder::ensure(const QString& path)
{
    if (inspect(path) == State::Missing) {
        // mkdir does not follow a link at the path; EEXIST means someone was first, so inspect again.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return inspect(path) == State::Private;
}

bool PrivateFolder::empty(const QString& path, QString* error)
{
    QDir dir(path);
    const QFileInfoList entries = dir.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System);
    bool ok = true;
    for (const QFileInfo& entry : entries) {
        bool removed;
        if (entry.isDir() && !entry.isSymLink())
            removed = QDir(entry.absoluteFilePath()).removeRecursively();
        else
            removed = QFile::remove(entry.absoluteFilePath());
        if (!removed) {
            ok = false;
            if (error)
                *error = QStringLiteral("cannot remove ") + entry.absoluteFilePath();
        }
    }
    return ok;
}
