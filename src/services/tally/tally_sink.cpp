#include "services/tally/tally_sink.h"

#include "platform/file_writing.h"

#include <cerrno>

#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace tally {

namespace {
constexpr std::size_t kBuffer = 1 << 20;
}

FileSink::FileSink(const QString& path)
    : m_path(path)
{
    m_fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0)
        throw file_writing::CannotWrite(path, errno, QStringLiteral("cannot create"));
    m_buffer.reserve(kBuffer);
}

FileSink::~FileSink()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void FileSink::drain()
{
    if (m_buffer.empty())
        return;
    file_writing::writeAll(m_fd, m_buffer.data(), qint64(m_buffer.size()), m_path);
    m_written += qint64(m_buffer.size());
    m_buffer.clear();
}

void FileSink::write(std::string_view bytes)
{
    if (m_buffer.size() + bytes.size() > kBuffer)
        drain();
    m_buffer.append(bytes);
}

void FileSink::flush()
{
    drain();
}

void FileSink::close()
{
    if (m_fd < 0)
        return;
    flush();
    const int rc = ::close(m_fd);
    m_fd = -1;
    if (rc != 0)
        throw file_writing::CannotWrite(m_path, errno);
}

void FileSink::appendFile(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path + ": " + in.errorString()).toStdString());
    drain();
    std::string block(kBuffer, '\0');
    while (true) {
        const qint64 n = in.read(block.data(), qint64(block.size()));
        if (n < 0)
            throw std::runtime_error(("cannot read " + path + ": " + in.errorString()).toStdString());
        if (n == 0)
            break;
        write(std::string_view(block.data(), std::size_t(n)));
    }
}

} // namespace tally
