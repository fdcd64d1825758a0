#include "plain_sql.h"

#include <stdexcept>

namespace {

constexpr int kOk = 0;
constexpr int kRow = 100;
constexpr int kDone = 101;
constexpr int kInteger = 1;
constexpr int kFloat = 2;
constexpr int kText = 3;
constexpr int kBlob = 4;

volatile std::uint64_t g_sink = 0;

} // namespace

PlainSql::PlainSql(db::SqliteConnection& connection)
    : m_connection(connection)
{
}

PlainSql::Quiet::Quiet(PlainSql& plain)
    : m_plain(plain)
{
    if (m_plain.m_quiet++ == 0)
        m_plain.m_connection.suspendRowHook(true);
}

PlainSql::Quiet::~Quiet()
{
    if (--m_plain.m_quiet == 0)
        m_plain.m_connection.suspendRowHook(false);
}

PlainSql::~PlainSql()
{
    for (const auto& [sql, stmt] : m_statements)
        m_connection.library()->api().finalize(stmt);
}

qint64 PlainSql::lastRowid()
{
    return m_connection.lastInsertRowId();
}

int PlainSql::lastChanges()
{
    return m_connection.library()->api().changes(m_connection.handle());
}

qint64 PlainSql::greatestRowid(const QString& table)
{
    const auto& a = m_connection.library()->api();
    const QByteArray text = (QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM \"%1\"").arg(table)).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (a.prepare_v2(m_connection.handle(), text.constData(), int(text.size()), &stmt, nullptr) != kOk)
        throw std::runtime_error(a.errmsg(m_connection.handle()));
    const qint64 greatest = a.step(stmt) == kRow ? a.column_int64(stmt, 0) : 0;
    a.finalize(stmt);
    return greatest;
}

QStringList PlainSql::plan(const QString& sql, const std::vector<db::SqlValue>& args)
{
    const auto& a = m_connection.library()->api();
    sqlite3* db = m_connection.handle();
    const QByteArray text = (QStringLiteral("EXPLAIN QUERY PLAN ") + sql).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    QStringList lines;
    if (a.prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != kOk)
        return {QString::fromUtf8(a.errmsg(db))};
    std::vector<QByteArray> keep;
    for (int i = 0; i < int(args.size()); ++i) {
        const db::SqlValue& v = args[std::size_t(i)];
        if (const auto* n = std::get_if<qint64>(&v))
            a.bind_int64(stmt, i + 1, *n);
        else if (const auto* d = std::get_if<double>(&v))
            a.bind_double(stmt, i + 1, *d);
        else if (const auto* s = std::get_if<QString>(&v)) {
            keep.push_back(s->toUtf8());
            a.bind_text(stmt, i + 1, keep.back().constData(), int(keep.back().size()), nullptr);
        }
    }
    while (a.step(stmt) == kRow)
        lines << QString::fromUtf8(reinterpret_cast<const char*>(a.column_text(stmt, 3)));
    a.finalize(stmt);
    return lines;
}

std::array<int, 3> cacheCounters(db::SqliteConnection& connection)
{
    using Status = int (*)(sqlite3*, int, int*, int*, int);
    static const auto status = reinterpret_cast<Status>(connection.library()->symbol("sqlite3_db_status"));
    std::array<int, 3> out{};
    if (!connection.isOpen())
        return out;
    const int ops[3] = {7 /* CACHE_HIT */, 8 /* CACHE_MISS */, 9 /* CACHE_WRITE */};
    for (int i = 0; i < 3; ++i) {
        int current = 0, high = 0;
        if (status)
            status(connection.handle(), ops[i], &current, &high, 0);
        out[std::size_t(i)] = current;
    }
    return out;
}

std::array<int, 3> PlainSql::cacheCounters()
{
    return ::cacheCounters(m_connection);
}

QStringList PlainSql::texts(const QString& sql)
{
    const auto& a = m_connection.library()->api();
    sqlite3* db = m_connection.handle();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    QStringList lines;
    if (a.prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != kOk)
        return {QStringLiteral("error: ") + QString::fromUtf8(a.errmsg(db))};
    const int columns = a.column_count(stmt);
    while (a.step(stmt) == kRow) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            const unsigned char* t = a.column_text(stmt, c);
            cells << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QStringLiteral("NULL"));
        }
        lines << cells.join(QLatin1Char('|'));
    }
    a.finalize(stmt);
    return lines;
}

int PlainSql::run(const QString& sql, const std::vector<db::SqlValue>& args)
{
    const Quiet quiet(*this);
    const auto& a = m_connection.library()->api();
    sqlite3* db = m_connection.handle();
    auto fail = [&] { throw std::runtime_error(a.errmsg(db)); };
    sqlite3_stmt*& stmt = m_statements[sql];
    if (!stmt) {
        const QByteArray text = sql.toUtf8();
        // Kept, as the program keeps its statements: prepared outside the lookaside.
        const int rc = a.prepare_v3 ? a.prepare_v3(db, text.constData(), int(text.size()), 1 /* SQLITE_PREPARE_PERSISTENT */, &stmt, nullptr)
                                    : a.prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr);
        if (rc != kOk) {
            m_statements.erase(sql);
            fail();
        }
    }
    std::vector<QByteArray> keep;
    keep.reserve(args.size());
    for (int i = 0; i < int(args.size()); ++i) {
        const db::SqlValue& v = args[std::size_t(i)];
        int rc = kOk;
        if (std::holds_alternative<std::monostate>(v))
            rc = a.bind_null(stmt, i + 1);
        else if (const auto* n = std::get_if<qint64>(&v))
            rc = a.bind_int64(stmt, i + 1, *n);
        else if (const auto* d = std::get_if<double>(&v))
            rc = a.bind_double(stmt, i + 1, *d);
        else if (const auto* s = std::get_if<QString>(&v)) {
            keep.push_back(s->toUtf8());
            rc = a.bind_text(stmt, i + 1, keep.back().constData(), int(keep.back().size()), nullptr);
        } else if (const auto* b = std::get_if<QByteArray>(&v))
            rc = a.bind_blob(stmt, i + 1, b->constData(), int(b->size()), nullptr);
        if (rc != kOk)
            fail();
    }
    int rows = 0;
    int rc = 0;
    const int columns = a.column_count(stmt);
    // Unsigned: the sum of large keys wraps instead of overflowing.
    std::uint64_t touched = 0;
    while ((rc = a.step(stmt)) == kRow) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (a.column_type(stmt, c)) {
            case kInteger:
                touched += std::uint64_t(a.column_int64(stmt, c));
                break;
            case kFloat:
                touched += std::uint64_t(std::int64_t(a.column_double(stmt, c)));
                break;
            case kText:
                touched += std::uint64_t(a.column_text(stmt, c)[0]) + std::uint64_t(a.column_bytes(stmt, c));
                break;
            case kBlob:
                touched += std::uint64_t(a.column_bytes(stmt, c));
                break;
            default:
                break;
            }
        }
    }
    g_sink = g_sink + touched;
    a.reset(stmt);
    a.clear_bindings(stmt);
    if (rc != kDone)
        fail();
    return rows;
}
