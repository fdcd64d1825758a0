#include "utils/record_ids.h"

#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

#ifdef Q_OS_LINUX
#include <pthread.h>
#include <sys/random.h>
#endif

namespace db {

namespace {

// Random bytes from the system's secure source, drawn for 64 ids at a time: a save makes dozens
// of ids, and a draw of 16 bytes costs about as much as one of a kilobyte (QUuid::createUuid
// draws per id). Each thread has its own bytes; a forked child drops what it inherited, so that
// parent and child never hand out the same id.
constexpr std::size_t kIdBytes = 16;
constexpr std::size_t kPoolBytes = 64 * kIdBytes;

std::atomic<unsigned> g_forks{0};

struct RandomPool {
    unsigned char bytes[kPoolBytes];
    std::size_t used = kPoolBytes;
    unsigned forks = 0;
};

void fillFromSystem(unsigned char* out, std::size_t size)
{
#ifdef Q_OS_LINUX
    static const bool watchingForks = [] {
        pthread_atfork(nullptr, nullptr, [] { g_forks.fetch_add(1, std::memory_order_relaxed); });
        return true;
    }();
    Q_UNUSED(watchingForks);
    while (size > 0) {
        const ssize_t got = getrandom(out, size, 0);
        if (got > 0) {
            out += got;
            size -= std::size_t(got);
        } else if (got < 0 && errno != EINTR) {
            break; // no getrandom (old kernel): Qt's system source below
        }
    }
    if (size == 0)
        return;
#endif
    quint32 words[kPoolBytes / sizeof(quint32)];
    const std::size_t count = (size + sizeof(quint32) - 1) / sizeof(quint32);
    QRandomGenerator::system()->fillRange(words, qsizetype(count));
    std::memcpy(out, words, size);
}

const unsigned char* nextIdBytes()
{
    thread_local RandomPool pool;
    const unsigned forks = g_forks.load(std::memory_order_relaxed);
    if (pool.used == kPoolBytes || pool.forks != forks) {
        fillFromSystem(pool.bytes, kPoolBytes);
        pool.used = 0;
        pool.forks = forks;
    }
    const unsigned char* id = pool.bytes + pool.used;
    pool.used += kIdBytes;
    return id;
}

} // namespace

QString newUuidV4()
{
    // A version-4 UUID in lower-case 8-4-4-4-12 form, as QUuid writes it WithoutBraces.
    unsigned char b[kIdBytes];
    std::memcpy(b, nextIdBytes(), kIdBytes);
    b[6] = (b[6] & 0x0F) | 0x40; // version 4
    b[8] = (b[8] & 0x3F) | 0x80; // the RFC 4122 variant
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    QString text(36, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (std::size_t i = 0; i < kIdBytes; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            *out++ = u'-';
        *out++ = kHex[b[i] >> 4];
        *out++ = kHex[b[i] & 0x0F];
    }
    return text;
}

} // namespace db
