#include "services/tally/tally_sink.h"

#include <stdexcept>

namespace tally {

namespace {
constexpr std::size_t kBuffer = 1 << 20;
}

FileSink::FileSink(const QString& path)
    : m_file(path)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw std::runtime_error(("cannot create " + path + ": " + m_file.errorString()).toStdString());
    m_buffer.reserve(kBuffer);
}

FileSink::~FileSink()
{
    if (m_file.isOpen())
        m_file.close();
}

void FileSink::drain()
{
    if (m_buffer.empty())
        return;
    const qint64 n = m_file.write(m_buffer.data(), qint64(m_buffer.size()));
    if (n != qint64(m_buffer.size()))
        throw std::runtime_error(("cannot write " + m_file.fileName() + ": " + m_file.errorString()).toStdString());
    m_written += n;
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
    if (!m_file.flush())
        throw std::runtime_error(("cannot write " + m_file.fileName() + ": " + m_file.errorString()).toStdString());
}

void FileSink::close()
{
    flush();
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        throw std::runtime_error(("cannot write " + m_file.fileName() + ": " + m_file.errorString()).toStdString());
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
