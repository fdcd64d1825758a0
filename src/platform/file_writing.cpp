#include "platform/file_writing.h"

#include "platform/crash_point.h"
#include "platform/logger/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file_writing {

namespace {

[[noreturn]] void fail(const QString& path, int errnum)
{
    throw CannotWrite(path, errnum);
}

// Closes the descriptor and removes the half-written file when the write does not finish.
class TemporaryFile {
public:
    TemporaryFile(int fd, QByteArray name)
        : m_fd(fd)
        , m_name(std::move(name))
    {
    }
    ~TemporaryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_kept)
            ::unlink(m_name.constData());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return m_fd; }
    const QByteArray& name() const { return m_name; }
    // Closes the descriptor; the errno of a failed close, else 0.
    int close()
    {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0 ? 0 : errno;
    }
    void keep() { m_kept = true; }

private:
    int m_fd = -1;
    QByteArray m_name;
    bool m_kept = false;
};

// The part files this process writes now.
QSet<QString>& liveParts()
{
    static QSet<QString> parts;
    return parts;
}

bool processIsRunning(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString partName(const QString& stem, const QString& stamp)
{
    return QStringLiteral(".") + stem + QLatin1Char('.') + QString::number(::getpid()) + QLatin1Char('-') + stamp + QStringLiteral(".part");
}

QString partStamp()
{
    return QString::number(QRandomGenerator::global()->generate64() & 0xffffffffffffULL, 16).rightJustified(12, QLatin1Char('0'));
}

void markLivePart(const QString& path)
{
    liveParts().insert(path);
}

void unmarkLivePart(const QString& path)
{
    liveParts().remove(path);
}

void removeLeftoverParts(const QString& folder, const QStringList& oldStems)
{
    static const QRegularExpression named(QStringLiteral("^\\..+\\.([0-9]{1,10})-[0-9a-f]{12}\\.part$"));
    QStringList escaped;
    for (const QString& stem : oldStems)
        escaped << QRegularExpression::escape(stem);
    // Files of an earlier build carry no process id: no writer of theirs can still be running.
    const QRegularExpression unnamed(escaped.isEmpty() ? QStringLiteral("(?!)")
                                                       : QStringLiteral("^\\.(?:%1)\\.[0-9a-f]{12}\\.part$").arg(escaped.join(QLatin1Char('|'))));
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(entry);
        if (const QRegularExpressionMatch m = named.match(entry); m.hasMatch()) {
            const qint64 pid = m.captured(1).toLongLong();
            if (pid == ::getpid() ? liveParts().contains(path) : processIsRunning(pid))
                continue;
        } else if (!unnamed.match(entry).hasMatch()) {
            continue;
        }
        if (QFile::remove(path))
            loggerDavuveZaz().info(QStringLiteral("Removed the unfinished file of an interrupted writer: ") + path);
    }
}

CannotWrite::CannotWrite(const QString& path, int errnum, const QString& verb)
    : std::runtime_error((verb + QLatin1Char(' ') + path + QStringLiteral(": ") + systemReason(errnum)).toStdString())
    , m_path(path)
    , m_error(errnum)
    , m_verb(verb)
{
}

QString CannotWrite::textFor(const QString& shownPath) const
{
    return m_verb + QLatin1Char(' ') + shownPath + QStringLiteral(": ") + systemReason(m_error);
}

QString systemReason(int errnum)
{
    return QString::fromLocal8Bit(std::strerror(errnum));
}

QString cannotWriteText(const QString& path, int errnum)
{
    return QStringLiteral("cannot write ") + path + QStringLiteral(": ") + systemReason(errnum);
}

void makeFolder(const QString& folder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString built;
    for (const QString& part : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        built += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(built);
        if (::mkdir(name.constData(), 0777) == 0)
            continue;
        const int error = errno;
        struct stat st {};
        if (error == EEXIST && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        throw std::runtime_error((QStringLiteral("cannot create the folder ") + folder + QStringLiteral(": ")
                                  + systemReason(error == EEXIST ? ENOTDIR : error))
                                     .toStdString());
    }
}

void writeAll(int fd, const char* data, qint64 size, const QString& path)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, std::size_t(size - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(path, errno);
        }
        if (n == 0)
            fail(path, EIO);
        written += qint64(n);
    }
}

namespace {

// The part file as a device: each write goes to the descriptor at once, and the first refusal is
// kept for the writer to throw.
class PartDevice : public QIODevice {
public:
    explicit PartDevice(int fd)
        : m_fd(fd)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    int failure() const { return m_failure; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_failure != 0)
            return -1;
        qint64 written = 0;
        while (written < size) {
            const ssize_t n = ::write(m_fd, data + written, std::size_t(size - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                m_failure = n < 0 ? errno : EIO;
                setErrorString(systemReason(m_failure));
                return -1;
            }
            written += qint64(n);
        }
        return size;
    }

private:
    int m_fd;
    int m_failure = 0;
};

} // namespace

struct WholeFile::State {
    QString path;
    QByteArray targetName;
    QString partPath;
    // A device or a pipe at the target: written as it is, never renamed.
    bool inPlace = false;
    // Made private (a mode given): the program's own state, not a file of the user's.
    bool privateFile = false;
    std::optional<TemporaryFile> file;
    std::optional<PartDevice> device;
    ~State()
    {
        device.reset();
        file.reset();
        if (!partPath.isEmpty())
            unmarkLivePart(partPath);
    }
};

WholeFile::WholeFile(const QString& path, std::optional<int> mode)
    : m(std::make_unique<State>())
{
    m->path = path;
    m->privateFile = mode.has_value();
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        target = info.canonicalFilePath();
    m->targetName = QFile::encodeName(target);

    struct stat existing {};
    const bool exists = ::stat(m->targetName.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        fail(path, EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        const int fd = ::open(m->targetName.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0)
            fail(path, errno);
        m->inPlace = true;
        m->file.emplace(fd, QByteArray());
        m->file->keep();
        m->device.emplace(fd);
        return;
    }

    // The new file is a part file beside the target. A target whose name is already near the 255
    // bytes a name may hold gets a short stand-in stem, so the suffix never makes it too long.
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    const QString stem = QFile::encodeName(targetInfo.fileName()).size() <= 220 ? targetInfo.fileName() : QStringLiteral("orvane-write");
    removeLeftoverParts(folder);
    // A private file is made with its own bits, never wider for a moment.
    const mode_t createMode = mode ? mode_t(*mode) : mode_t(0666);
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        m->partPath = QDir(folder).filePath(partName(stem, partStamp()));
        fd = ::open(QFile::encodeName(m->partPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd < 0 && (errno != EEXIST || attempt == 16)) {
            const int error = errno;
            m->partPath.clear();
            fail(path, error);
        }
    }
    markLivePart(m->partPath);
    m->file.emplace(fd, QFile::encodeName(m->partPath));
    if (mode)
        ::fchmod(fd, mode_t(*mode));
    else if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    m->device.emplace(fd);
}

WholeFile::~WholeFile() = default;

QIODevice& WholeFile::device()
{
    return *m->device;
}

void WholeFile::check()
{
    if (!m->file)
        fail(m->path, EBADF);
    if (const int failure = m->device->failure())
        fail(m->path, failure);
}

void WholeFile::write(const char* data, qint64 size)
{
    check();
    writeAll(m->file->fd(), data, size, m->path);
}

void WholeFile::commit()
{
    check();
    TemporaryFile& file = *m->file;
    if (!m->inPlace && ::fsync(file.fd()) != 0 && errno != EINVAL && errno != EROFS)
        fail(m->path, errno);
    m->device.reset();
    if (const int error = file.close())
        fail(m->path, error);
    if (m->inPlace) {
        m->file.reset();
        return;
    }
    // Where the fault tests end the process as a kill would: the whole file waits under its part
    // name (a file of the user's, or the program's own private state).
    crash_point::reach(m->privateFile ? "private-file-written-before-rename" : "file-written-before-rename");
    if (::rename(file.name().constData(), m->targetName.constData()) != 0)
        fail(m->path, errno);
    file.keep();
    m->file.reset();
}

void writeWhole(const QString& path, const QByteArray& bytes, std::optional<int> mode)
{
    WholeFile file(path, mode);
    file.write(bytes);
    file.commit();
}

void copyWhole(const QString& source, const QString& target, std::optional<int> mode)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + source + ": " + in.errorString()).toStdString());
    WholeFile out(target, mode);
    while (true) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty()) {
            if (in.error() != QFileDevice::NoError || !in.atEnd())
                throw std::runtime_error(("cannot read " + source + ": " + in.errorString()).toStdString());
            break;
        }
        out.write(chunk);
    }
    out.commit();
}

} // namespace file_writing
