#include "db/sql_value.h"

#include <QHash>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace db {

namespace {

constexpr qint64 kMaxMillis = 8640000000000000LL;

// Local-time conversions ask the C library for the zone each time; without TZ it re-reads the
// zone file's state on every call. With TZ naming the system file the zone is read once; the file
// is looked at again every few seconds and the zone re-read when it was replaced.
class LocalZone {
public:
    void keepCurrent()
    {
        const auto now = std::chrono::steady_clock::now();
        if (now < m_nextCheck)
            return;
        m_nextCheck = now + std::chrono::seconds(5);
        if (!m_decided) {
            m_decided = true;
            const char* tz = std::getenv("TZ");
            m_pinned = !tz && stat(kZoneFile, &m_seen) == 0;
            if (m_pinned) {
                setenv("TZ", kPinned, 1);
                tzset();
            }
            return;
        }
        if (!m_pinned)
            return;
        struct stat now_;
        if (stat(kZoneFile, &now_) != 0 || (now_.st_ino == m_seen.st_ino && now_.st_mtime == m_seen.st_mtime && now_.st_dev == m_seen.st_dev))
            return;
        m_seen = now_;
        unsetenv("TZ");
        tzset(); // reads the replaced file
        setenv("TZ", kPinned, 1);
        tzset();
    }

private:
    static constexpr const char* kZoneFile = "/etc/localtime";
    static constexpr const char* kPinned = ":/etc/localtime";
    bool m_decided = false;
    bool m_pinned = false;
    struct stat m_seen {};
    std::chrono::steady_clock::time_point m_nextCheck{};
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
        return qint64(std::trunc(s->trimmed().toDouble()));
    }
    return 0;
}

double realFromSql(const SqlValue& v)
{
    if (const auto* d = std::get_if<double>(&v))
        return *d;
    if (const auto* i = std::get_if<qint64>(&v))
        return double(*i);
    if (const auto* s = std::get_if<QString>(&v))
        return s->trimmed().toDouble();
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
    static LocalZone zone;
    zone.keepCurrent();
    return QDateTime::fromMSecsSinceEpoch(secs * 1000, Qt::LocalTime);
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
