#include "platform/folder_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

struct Held {
    int fd = -1;
    int count = 0;
};

QHash<QString, Held>& heldFolders()
{
    static QHash<QString, Held> folders;
    return folders;
}

QString keyOf(const QString& folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// An open descriptor of the folder's lock file, or -1. A folder that refuses writes (a read-only
// mount) is still locked through a lock file that is there: flock needs no write access.
int openLockFile(const QString& folder)
{
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(FolderLock::lockFilePath(folder));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM))
        return fd;
    return ::open(path.constData(), O_RDONLY | O_CLOEXEC);
}

} // namespace

QString FolderLock::lockFilePath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral(".orvane-books.lock"));
}

bool FolderLock::acquire(const QString& folder)
{
    if (folder.isEmpty())
        return true;
    const QString key = keyOf(folder);
    auto it = heldFolders().find(key);
    if (it != heldFolders().end()) {
        ++it->count;
        return true;
    }
    const int fd = openLockFile(folder);
    if (fd < 0) {
        // No lock file and none can be made: no program can be writing here, and the database
        // opening says that the folder cannot be written.
        heldFolders().insert(keyOf(folder), Held{-1, 1});
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    heldFolders().insert(keyOf(folder), Held{fd, 1});
    return true;
}

void FolderLock::release(const QString& folder)
{
    auto it = heldFolders().find(keyOf(folder));
    if (it == heldFolders().end() || --it->count > 0)
        return;
    if (it->fd >= 0) {
        ::flock(it->fd, LOCK_UN);
        ::close(it->fd);
    }
    heldFolders().erase(it);
}

bool FolderLock::heldElsewhere(const QString& folder)
{
    if (folder.isEmpty() || heldFolders().contains(keyOf(folder)))
        return false;
    const int fd = openLockFile(folder);
    if (fd < 0)
        return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!taken)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return taken;
}
