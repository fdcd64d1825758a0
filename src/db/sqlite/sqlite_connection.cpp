#include "db/sqlite/sqlite_connection.h"

namespace db {

namespace {

constexpr int kOk = 0;
constexpr int kRow = 100;
constexpr int kDone = 101;
constexpr int kOpenReadWrite = 0x2;
constexpr int kOpenCreate = 0x4;
constexpr int kOpenFullMutex = 0x10000;
constexpr int kInteger = 1;
constexpr int kFloat = 2;
constexpr int kText = 3;
constexpr int kBlob = 4;

void (*const kTransient)(void*) = reinterpret_cast<void (*)(void*)>(-1);


} // namespace

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::close()
{
    if (m_db) {
        m_library->api().close_v2(m_db);
        m_db = nullptr;
    }
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(std::shared_ptr<SqliteLibrary> library, const QString& path)
{
    if (!library)
        throw DatabaseException(QStringLiteral("No SQLite library loaded"));
    sqlite3* db = nullptr;
    const int rc = library->api().open_v2(path.toUtf8().constData(), &db, kOpenReadWrite | kOpenCreate | kOpenFullMutex, nullptr);
    std::unique_ptr<SqliteConnection> c(new SqliteConnection());
    c->m_library = std::move(library);
    c->m_db = db;
    c->m_path = path;
    if (rc != kOk) {
        const QString msg = db ? QString::fromUtf8(c->m_library->api().errmsg(db)) : QStringLiteral("out of memory");
        c->close();
        throw DatabaseException(QStringLiteral("SqliteException(%1): %2").arg(rc).arg(msg), rc);
    }
    return c;
}

std::unique_ptr<SqliteConnection> SqliteConnection::openInMemory(std::shared_ptr<SqliteLibrary> library)
{
    return open(std::move(library), QStringLiteral(":memory:"));
}

void SqliteConnection::fail(int rc) const
{
    const auto& a = m_library->api();
    const int code = m_db ? a.extended_errcode(m_db) : rc;
    const QString msg = m_db ? QString::fromUtf8(a.errmsg(m_db)) : QStringLiteral("connection is closed");
    throw DatabaseException(QStringLiteral("SqliteException(%1): %2").arg(code).arg(msg), code);
}

QueryResult SqliteConnection::run(const QString& sql, const std::vector<SqlValue>& args, bool collect, int* changes)
{
    if (!m_db)
        throw DatabaseException(QStringLiteral("SqliteException(21): connection is closed"), 21);
    const auto& a = m_library->api();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    int rc = a.prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != kOk)
        fail(rc);
    if (!stmt)
        return {};
    struct Finalizer {
        const SqliteApi& a;
        sqlite3_stmt* s;
        ~Finalizer() { a.finalize(s); }
    } finalizer{a, stmt};

    const int expected = a.bind_parameter_count(stmt);
    if (expected != int(args.size()))
        throw DatabaseException(QStringLiteral("Statement expects %1 bound values, got %2").arg(expected).arg(args.size()));
    std::vector<QByteArray> keep;
    keep.reserve(args.size());
    for (int i = 0; i < int(args.size()); ++i) {
        const SqlValue& v = args[std::size_t(i)];
        if (std::holds_alternative<std::monostate>(v))
            rc = a.bind_null(stmt, i + 1);
        else if (const auto* n = std::get_if<qint64>(&v))
            rc = a.bind_int64(stmt, i + 1, *n);
        else if (const auto* d = std::get_if<double>(&v))
            rc = a.bind_double(stmt, i + 1, *d);
        else if (const auto* s = std::get_if<QString>(&v)) {
            keep.push_back(s->toUtf8());
            rc = a.bind_text(stmt, i + 1, keep.back().constData(), int(keep.back().size()), kTransient);
        } else if (const auto* b = std::get_if<QByteArray>(&v))
            rc = a.bind_blob(stmt, i + 1, b->constData(), int(b->size()), kTransient);
        if (rc != kOk)
            fail(rc);
    }

    QueryResult result;
    const int columns = a.column_count(stmt);
    if (collect) {
        auto names = std::make_shared<QHash<QString, int>>();
        for (int c = 0; c < columns; ++c) {
            const QString name = QString::fromUtf8(a.column_name(stmt, c));
            if (!names->contains(name))
                names->insert(name, c);
        }
        result.names = names;
    }
    while ((rc = a.step(stmt)) == kRow) {
        if (!collect)
            continue;
        std::vector<SqlValue> values;
        values.reserve(std::size_t(columns));
        for (int c = 0; c < columns; ++c) {
            switch (a.column_type(stmt, c)) {
            case kInteger:
                values.emplace_back(qint64(a.column_int64(stmt, c)));
                break;
            case kFloat:
                values.emplace_back(a.column_double(stmt, c));
                break;
            case kText: {
                const auto* t = reinterpret_cast<const char*>(a.column_text(stmt, c));
                values.emplace_back(QString::fromUtf8(t, a.column_bytes(stmt, c)));
                break;
            }
            case kBlob: {
                const auto* b = static_cast<const char*>(a.column_blob(stmt, c));
                values.emplace_back(QByteArray(b, a.column_bytes(stmt, c)));
                break;
            }
            default:
                values.emplace_back(std::monostate{});
            }
        }
        result.rows.emplace_back(result.names, std::move(values));
    }
    if (rc != kDone)
        fail(rc);
    if (changes)
        *changes = a.changes(m_db);
    return result;
}

int SqliteConnection::execute(const QString& sql, const std::vector<SqlValue>& args)
{
    int changes = 0;
    run(sql, args, false, &changes);
    return changes;
}

QueryResult SqliteConnection::query(const QString& sql, const std::vector<SqlValue>& args)
{
    return run(sql, args, true, nullptr);
}

SqlValue SqliteConnection::queryValue(const QString& sql, const std::vector<SqlValue>& args)
{
    QueryResult r = query(sql, args);
    if (r.rows.empty() || r.rows.front().values().empty())
        return {};
    return r.rows.front().values().front();
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return m_db ? m_library->api().last_insert_rowid(m_db) : 0;
}

bool SqliteConnection::inAutocommit() const
{
    return m_db ? m_library->api().get_autocommit(m_db) != 0 : true;
}

} // namespace db
