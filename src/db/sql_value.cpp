#include "db/sql_value.h"

#include "utils/amounts/amount_text.h"

#include <QHash>

#include <sys/stat.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>

namespace db {

namespace {

constexpr qint64 kMaxMillis = 8640000000000000LL;

// A number kept as text in a number column: written by a program, so an exponent is read too.
constexpr amounts::NumberRules kStoredNumber{.minus = true, .blankIsZero = false, .exponent = true};

// Local-time conversions ask the C library for the zone each time; without TZ it re-reads the
// zone file's state on every call. With TZ naming the system file the zone is read once; the file
// is looked at again every few seconds and the zone re-read when it was replaced.
//
// Other threads read the environment at any time (the keyring's bus thread does, for its
// messages' language), and adding a variable moves the environment's array from under them. So
// TZ is added only while the process starts, before any thread exists, and from then on only its
// value is replaced: that leaves the array where it is.
class LocalZone {
public:
    LocalZone()
    {
        m_pinned = !std::getenv("TZ") && stat(kZoneFile, &m_seen) == 0;
        if (m_pinned) {
            setenv("TZ", kSpellings[0], 1);
            tzset();
        }
    }

    void keepCurrent()
    {
        if (!m_pinned)
            return;
        using std::chrono::nanoseconds;
        const qint64 now = std::chrono::duration_cast<nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
        if (now < m_nextCheck.load(std::memory_order_relaxed))
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (now < m_nextCheck.load(std::memory_order_relaxed))
            return;
        m_nextCheck.store(now + nanoseconds(std::chrono::seconds(5)).count(), std::memory_order_relaxed);
        struct stat now_;
        if (stat(kZoneFile, &now_) != 0 || (now_.st_ino == m_seen.st_ino && now_.st_mtime == m_seen.st_mtime && now_.st_dev == m_seen.st_dev))
            return;
        m_seen = now_;
        // The C library reads the file again only when TZ's text changes: the other spelling of
        // it. A TZ set since by someone else is theirs, and stays.
        const char* tz = std::getenv("TZ");
        const char* other = nullptr;
        if (tz && std::strcmp(tz, kSpellings[0]) == 0)
            other = kSpellings[1];
        else if (tz && std::strcmp(tz, kSpellings[1]) == 0)
            other = kSpellings[0];
        if (!other)
            return;
        setenv("TZ", other, 1);
        tzset();
        m_generation.fetch_add(1, std::memory_order_release);
    }

    // Counts the re-readings of the zone file: a date-time made under an older count may be wrong.
    quint64 generation() const { return m_generation.load(std::memory_order_acquire); }

private:
    static constexpr const char* kZoneFile = "/etc/localtime";
    static constexpr const char* kSpellings[2] = {":/etc/localtime", ":/etc/./localtime"};
    bool m_pinned = false;
    std::mutex m_mutex;
    struct stat m_seen {};
    std::atomic<qint64> m_nextCheck{0};
    std::atomic<quint64> m_generation{0};
};

LocalZone& localZone()
{
    static LocalZone zone;
    return zone;
}

// Made while the process starts: see LocalZone.
[[maybe_unused]] const bool kLocalZoneMade = (localZone(), true);

// The local date-times of stored seconds made lately on this thread (the same rows' times are
// read again and again: a save reads its items, batches and party each time). A kept value is
// handed out only while the rules it was made under stand: TZ the same text and the zone file
// not re-read since. Without TZ the C library may follow the file at any call, and nothing is kept.
class LocalTimes {
public:
    const QDateTime* find(qint64 secs, quint64 generation)
    {
        const char* tz = std::getenv("TZ");
        if (!tz) {
            m_tz.reset();
            return nullptr;
        }
        if (!m_tz || *m_tz != tz || m_generation != generation) {
            clear();
            m_tz = tz;
            m_generation = generation;
        }
        const Entry& e = m_entries[slotOf(secs)];
        return e.used && e.secs == secs ? &e.value : nullptr;
    }
    // Keeps `value` for `secs`, when find() has just accepted the rules.
    void keep(qint64 secs, const QDateTime& value)
    {
        if (!m_tz)
            return;
        Entry& e = m_entries[slotOf(secs)];
        e = {secs, value, true};
    }

private:
    struct Entry {
        qint64 secs = 0;
        QDateTime value;
        bool used = false;
    };
    static std::size_t slotOf(qint64 secs) { return std::size_t(quint64(secs) * 0x9e3779b97f4a7c15ULL >> 54); }
    void clear()
    {
        for (Entry& e : m_entries)
            e.used = false;
    }
    std::optional<std::string> m_tz;
    quint64 m_generation = 0;
    std::array<Entry, 1024> m_entries;
};

} // namespace

QString textFromSql(const SqlValue& v)
{
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* i = std::get_if<qint64>(&v))
        return QString::number(*i);
    if (const auto* d = std::get_if<double>(&v))
        return valueText(*d);
    if (const auto* b = std::get_if<QByteArray>(&v))
        return QString::fromUtf8(*b);
    return {};
}

qint64 intFromSql(const SqlValue& v)
{
    if (const auto* i = std::get_if<qint64>(&v))
        return *i;
    if (const auto* d = std::get_if<double>(&v))
        return qint64(std::trunc(*d));
    if (const auto* s = std::get_if<QString>(&v)) {
        bool ok = false;
        const qint64 n = s->trimmed().toLongLong(&ok);
        if (ok)
            return n;
        // A number kept as text that is not a whole number: read as any stored number, its
        // fraction dropped; text that is no number reads as 0.
        const auto stored = amounts::read(*s, kStoredNumber);
        return stored ? qint64(std::trunc(*stored.value)) : 0;
    }
    return 0;
}

double realFromSql(const SqlValue& v)
{
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<qint64>(&v))
        return double(*i);
    if (const auto* s = std::get_if<QString>(&v)) {
        const auto stored = amounts::read(*s, kStoredNumber);
        return stored ? *stored.value : 0.0;
    }
    return 0.0;
}

bool boolFromSql(const SqlValue& v)
{
    if (const auto* d = std::get_if<double>(&v))
        return *d != 0.0;
    return intFromSql(v) != 0;
}

QDateTime dateTimeFromSql(const SqlValue& v)
{
    const qint64 secs = intFromSql(v);
    if (secs > kMaxMillis / 1000 || secs < -kMaxMillis / 1000)
        throw RowMappingException(QStringLiteral("Stored date-time out of range: %1 seconds").arg(secs));
    LocalZone& zone = localZone();
    zone.keepCurrent();
    thread_local LocalTimes made;
    if (const QDateTime* kept = made.find(secs, zone.generation()))
        return *kept;
    QDateTime value = QDateTime::fromMSecsSinceEpoch(secs * 1000, Qt::LocalTime);
    made.keep(secs, value);
    return value;
}

QString valueText(const QString& v) { return v; }
QString valueText(qint64 v) { return QString::number(v); }
QString valueText(double v)
{
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(v, 'f', 1);
    return QString::number(v, 'g', 17);
}
QString valueText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString valueText(const QDateTime& v) { return v.isValid() ? v.toString(Qt::ISODateWithMs) : QStringLiteral("null"); }

std::size_t hashOf(const QString& v) { return qHash(v); }
std::size_t hashOf(qint64 v) { return qHash(v); }
std::size_t hashOf(double v) { return qHash(v); }
std::size_t hashOf(bool v) { return v ? 1231 : 1237; }
std::size_t hashOf(const QDateTime& v) { return qHash(v.toMSecsSinceEpoch()) ^ std::size_t(v.timeSpec()); }

nlohmann::ordered_json jsonValue(const QString& v) { return v.toStdString(); }
nlohmann::ordered_json jsonValue(qint64 v) { return v; }
nlohmann::ordered_json jsonValue(double v) { return v; }
nlohmann::ordered_json jsonValue(bool v) { return v; }
nlohmann::ordered_json jsonValue(const QDateTime& v) { return v.toMSecsSinceEpoch(); }

} // namespace db
