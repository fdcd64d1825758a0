#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

int PrivateFiles::modeOf(const QString& path)
{
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

bool PrivateFiles::ensureFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QByteArray name = native(folder);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent != folder && !QFileInfo::exists(parent) && !QDir().mkpath(parent))
            return false;
        if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (::lstat(name.constData(), &st) != 0)
            return false;
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        return false;
    return true;
}

bool PrivateFiles::restrictFile(const QString& path)
{
    const QByteArray name = native(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISREG(st.st_mode))
        return false;
    if ((st.st_mode & 077) == 0)
        return true;
    return ::chmod(name.constData(), st.st_mode & 0700) == 0;
}

void PrivateFiles::restrictDatabaseFiles(const QString& databasePath)
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        restrictFile(databasePath + QLatin1String(suffix));
}

PrivateFiles::CreationMask::CreationMask()
    : m_previous(::umask(077))
{
}

PrivateFiles::CreationMask::~CreationMask()
{
    ::umask(m_previous);
}
