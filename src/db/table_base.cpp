#include "db/table_base.h"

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

int TableSchema::indexOf(const QString& sqlName) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == sqlName)
            return int(i);
    return -1;
}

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

QDateTime localNow() { return QDateTime::currentDateTime(); }
QDateTime utcNow() { return QDateTime::currentDateTimeUtc(); }

SqlValue clientDefaultValue(ClientDefault d)
{
    switch (d) {
    case ClientDefault::NewUuid:
        return newUuidV4();
    case ClientDefault::LocalNow:
        return toSql(localNow());
    case ClientDefault::UtcNow:
        return toSql(utcNow());
    case ClientDefault::None:
        break;
    }
    return {};
}

namespace {

QString failureText(const std::vector<IntegrityFailure>& failures)
{
    QStringList parts;
    for (const auto& f : failures)
        parts << f.field + QStringLiteral(": ") + f.reason;
    return QStringLiteral("Invalid data: ") + parts.join(QStringLiteral("; "));
}

const SqlValue kNull{};

} // namespace

InvalidDataException::InvalidDataException(std::vector<IntegrityFailure> failures)
    : DatabaseException(failureText(failures))
    , m_failures(std::move(failures))
{
}

const SqlValue& ResultRow::value(const QString& name) const
{
    if (!m_names)
        return kNull;
    const auto it = m_names->constFind(name);
    if (it == m_names->constEnd() || std::size_t(*it) >= m_values.size())
        return kNull;
    return m_values[std::size_t(*it)];
}

const std::vector<int>& ColumnPositions::resolve(const TableSchema& schema, const QString& prefix,
                                                const QHash<QString, int>* names) const
{
    for (const Entry& e : m_entries)
        if (e.schema == &schema && e.prefix == prefix)
            return e.positions;
    Entry e{&schema, prefix, {}};
    e.positions.reserve(schema.columns.size());
    const QString dotted = prefix.isEmpty() ? QString() : prefix + QLatin1Char('.');
    for (const ColumnInfo& c : schema.columns)
        e.positions.push_back(names ? names->value(dotted + c.name, -1) : -1);
    m_entries.push_back(std::move(e));
    return m_entries.back().positions;
}

RowReader::RowReader(const TableSchema& schema, const ResultRow& row, const QString& prefix)
    : m_schema(schema)
    , m_row(row)
    , m_prefix(prefix)
{
    if (const ColumnPositions* positions = row.positions())
        m_positions = &positions->resolve(schema, prefix, row.names());
}

QString RowReader::key(int index) const
{
    const QString& name = m_schema.columns[std::size_t(index)].name;
    return m_prefix.isEmpty() ? name : m_prefix + QLatin1Char('.') + name;
}

const SqlValue& RowReader::raw(int index) const
{
    if (!m_positions)
        return m_row.value(key(index));
    const int at = (*m_positions)[std::size_t(index)];
    if (at < 0 || std::size_t(at) >= m_row.values().size())
        return kNull;
    return m_row.values()[std::size_t(at)];
}

bool RowReader::allNull() const
{
    for (std::size_t i = 0; i < m_schema.columns.size(); ++i)
        if (!isNull(raw(int(i))))
            return false;
    return true;
}

TableBase::TableBase(const TableSchema& schema, DatabaseEngine* database, const QString& alias)
    : m_schema(&schema)
    , m_database(database)
    , m_alias(alias == schema.tableName ? QString() : alias)
{
}

std::vector<IntegrityFailure> TableBase::validateColumns(const ColumnMap& map, bool inserting) const
{
    std::vector<const SqlValue*> given(m_schema->columns.size(), nullptr);
    for (const auto& [index, value] : map.values)
        given[std::size_t(index)] = &value;
    std::vector<IntegrityFailure> failures;
    for (std::size_t i = 0; i < m_schema->columns.size(); ++i) {
        const ColumnInfo& c = m_schema->columns[i];
        if (given[i]) {
            if (isNull(*given[i]) && !c.nullable)
                failures.push_back({c.field, kNullNotAllowed});
        } else if (inserting && c.required()) {
            failures.push_back({c.field, kRequiredButAbsent});
        }
    }
    return failures;
}

} // namespace db
