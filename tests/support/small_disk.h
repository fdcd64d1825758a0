#pragma once

// A real full disk for a test: a small memory file system mounted over a folder while the object
// lives, and a file of its own that fills it to the last page (or leaves a few bytes free). The
// program's writes there fail as on a full drive, with "No space left on device" at whichever
// write finds no room; release() gives the room back. Only a process that may mount (root in its
// namespace) gets the disk: otherwise mounted() is false and why() says so, for GTEST_SKIP.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace test_support {

class SmallDisk {
public:
    // Mounts `bytes` (whole pages) of memory over `folder`, which must exist and is hidden while
    // the disk is there.
    SmallDisk(const QString& folder, qint64 bytes)
        : m_folder(folder)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0)
            m_mounted = true;
        else
            m_why = QStringLiteral("no small file system can be mounted here (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~SmallDisk()
    {
        release();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const QString& why() const { return m_why; }
    QString folder() const { return m_folder; }

    // Fills the disk until no more than `leftFree` bytes are free (rounded down to whole pages).
    void fill(qint64 leftFree = 0)
    {
        release();
        const QByteArray name = fillerName();
        m_filler = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (m_filler < 0)
            return;
        const QByteArray block(1 << 16, 'f');
        for (qint64 chunk = block.size(); chunk >= 512; chunk /= 2) {
            while (::write(m_filler, block.constData(), std::size_t(chunk)) == chunk) {
            }
        }
        if (leftFree > 0) {
            const off_t size = ::lseek(m_filler, 0, SEEK_END);
            ::ftruncate(m_filler, size > leftFree ? size - off_t(leftFree) : 0);
        }
    }
    // Removes the filler: the disk has its room again.
    void release()
    {
        if (m_filler < 0)
            return;
        ::close(m_filler);
        m_filler = -1;
        ::unlink(fillerName().constData());
    }
    qint64 freeBytes() const
    {
        struct statvfs s {};
        if (::statvfs(QFile::encodeName(m_folder).constData(), &s) != 0)
            return -1;
        return qint64(s.f_bavail) * qint64(s.f_frsize);
    }
    // The filler's name in the folder (to leave out of a listing).
    static QString fillerFileName() { return QStringLiteral(".disk-filler"); }

private:
    QByteArray fillerName() const { return QFile::encodeName(m_folder + QLatin1Char('/') + fillerFileName()); }

    QString m_folder;
    bool m_mounted = false;
    QString m_why;
    int m_filler = -1;
};

} // namespace test_support
