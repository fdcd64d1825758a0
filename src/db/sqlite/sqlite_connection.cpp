#include "db/sqlite/sqlite_connection.h"

#include "generated/app_localizations.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace db {

namespace {

constexpr int kOk = 0;
constexpr int kRow = 100;
constexpr int kDone = 101;
constexpr int kIoErr = 10;                // SQLITE_IOERR: "disk I/O error"
constexpr int kFull = 13;                 // SQLITE_FULL: "database or disk is full"
constexpr int kCantOpen = 14;             // SQLITE_CANTOPEN: "unable to open database file"
constexpr int kOpenReadOnly = 0x1;
constexpr int kOpenReadWrite = 0x2;
constexpr int kOpenCreate = 0x4;
constexpr int kOpenFullMutex = 0x10000;
constexpr int kConfigLookaside = 1001;     // SQLITE_DBCONFIG_LOOKASIDE
constexpr int kConfigStablePlans = 1007;   // SQLITE_DBCONFIG_ENABLE_QPSG
constexpr unsigned kPreparePersistent = 1; // SQLITE_PREPARE_PERSISTENT
// The connection's lookaside: slots for the short-lived allocations of running statements (cursors,
// values read), in one buffer allocated once. With the cipher's memory security on, every
// allocation outside it locks and unlocks its pages with two system calls and wipes it on release,
// which cost more than the statements themselves (the slowest the more the process has locked);
// the default slots (1200 bytes, a few dozen) are too small for a statement's cursors and records
// and soon taken by kept statements. The buffer itself is locked, and wiped when the connection
// closes: 2 MB a connection.
constexpr int kLookasideSlotBytes = 4096;
constexpr int kLookasideSlots = 512;
constexpr int kInteger = 1;
constexpr int kFloat = 2;
constexpr int kText = 3;
constexpr int kBlob = 4;
constexpr int kNull = 5;

// Bound texts stay alive until the statement is reset, so the library need not copy them.
void (*const kStatic)(void*) = nullptr;
// Past this many kept statements the idle ones are dropped (texts built with varying IN lists).
constexpr int kCacheLimit = 400;

bool startsWithWord(const QString& sql, QLatin1StringView word)
{
    int i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    return QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The first letter of the text, upper case (0 for none): most texts are told apart by it alone.
char firstLetter(const QString& sql)
{
    for (const QChar c : sql)
        if (!c.isSpace())
            return c.unicode() < 0x80 ? char(c.toUpper().unicode()) : 0;
    return 0;
}

// Keys travel in PRAGMA and ATTACH texts: those (and other one-off maintenance) are never kept.
bool cacheable(const QString& sql)
{
    const char first = firstLetter(sql);
    if (first != 'P' && first != 'A' && first != 'D' && first != 'V')
        return true;
    return !startsWithWord(sql, QLatin1StringView("PRAGMA")) && !startsWithWord(sql, QLatin1StringView("ATTACH"))
        && !startsWithWord(sql, QLatin1StringView("DETACH")) && !startsWithWord(sql, QLatin1StringView("VACUUM"));
}

bool changesSchema(const QString& sql)
{
    const char first = firstLetter(sql);
    if (first != 'C' && first != 'A' && first != 'D')
        return false;
    return startsWithWord(sql, QLatin1StringView("CREATE")) || startsWithWord(sql, QLatin1StringView("ALTER"))
        || startsWithWord(sql, QLatin1StringView("DROP"));
}

// Whether the UTF-8 `bytes` are plain ASCII spelling `text` unit for unit: then they convert to
// the very same text.
bool sameAscii(const QString& text, const char* bytes, int size)
{
    if (text.size() != size)
        return false;
    const char16_t* units = QStringView(text).utf16();
    for (int i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 || units[i] != b)
            return false;
    }
    return true;
}

} // namespace

std::size_t SqliteConnection::TextHash::operator()(const QString& text) const
{
    return std::size_t(qHash(QStringView(text), std::size_t(0x9e3779b97f4a7c15ULL)));
}

bool SqliteConnection::TextEqual::operator()(const QString& a, const QString& b) const
{
    if (a.size() != b.size())
        return false;
    return a.constData() == b.constData()
        || std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) == 0;
}

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::clearCache()
{
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (it->second.busy) {
            ++it;
            continue;
        }
        m_library->api().finalize(it->second.stmt);
        it = m_cache.erase(it);
    }
}

void SqliteConnection::evictLeastUsed()
{
    std::vector<quint64> uses;
    uses.reserve(m_cache.size());
    for (const auto& [text, c] : m_cache)
        if (!c.busy)
            uses.push_back(c.used);
    if (uses.empty())
        return;
    const std::size_t gone = std::max<std::size_t>(1, uses.size() / 4);
    std::nth_element(uses.begin(), uses.begin() + std::ptrdiff_t(gone - 1), uses.end());
    const quint64 oldest = uses[gone - 1];
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (it->second.busy || it->second.used > oldest) {
            ++it;
            continue;
        }
        m_library->api().finalize(it->second.stmt);
        it = m_cache.erase(it);
    }
}

void SqliteConnection::renewSchemaGeneration()
{
    static std::atomic<quint64> last{0};
    m_schemaGeneration = ++last;
}

void SqliteConnection::close()
{
    if (m_db) {
        for (const auto& [text, c] : m_cache)
            m_library->api().finalize(c.stmt);
        m_cache.clear();
        m_library->api().close_v2(m_db);
        m_db = nullptr;
    }
}

std::unique_ptr<SqliteConnection> SqliteConnection::openWithFlags(std::shared_ptr<SqliteLibrary> library, const QString& path, int flags)
{
    if (!library)
        throw DatabaseException(QStringLiteral("No SQLite library loaded"));
    sqlite3* db = nullptr;
    const int rc = library->api().open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    std::unique_ptr<SqliteConnection> c(new SqliteConnection());
    c->m_library = std::move(library);
    c->m_db = db;
    c->m_path = path;
    c->renewSchemaGeneration();
    if (rc != kOk) {
        const QString msg = db ? QString::fromUtf8(c->m_library->api().errmsg(db)) : QStringLiteral("out of memory");
        c->close();
        throw DatabaseException(QStringLiteral("SqliteException(%1): %2").arg(rc).arg(msg), rc);
    }
    // A statement's plan does not depend on the values bound to it. Otherwise a value compared
    // where a partial index has a constant ("type = ?" against the converted orders' "type = 1")
    // makes the library prepare the statement again at every new binding: the series check of
    // every bill save, 4 ms of parsing under the cipher's memory security. The partial indexes
    // are read by statements that spell their constants out.
    if (const auto config = c->m_library->api().db_config)
        config(c->m_db, kConfigStablePlans, 1, static_cast<int*>(nullptr));
    return c;
}

std::unique_ptr<SqliteConnection> SqliteConnection::open(std::shared_ptr<SqliteLibrary> library, const QString& path)
{
    auto c = openWithFlags(std::move(library), path, kOpenReadWrite | kOpenCreate | kOpenFullMutex);
    // Before any statement: the lookaside can only change while none of it is in use. A refusal
    // leaves the library's default.
    if (const auto config = c->m_library->api().db_config)
        config(c->m_db, kConfigLookaside, static_cast<void*>(nullptr), kLookasideSlotBytes, kLookasideSlots);
    return c;
}

std::unique_ptr<SqliteConnection> SqliteConnection::openReadOnly(std::shared_ptr<SqliteLibrary> library, const QString& path)
{
    return openWithFlags(std::move(library), path, kOpenReadOnly | kOpenFullMutex);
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
    // A full disk is the one failure the user can mend: it is told in the user's language. The
    // library names only some of its forms so: a write of the shared-memory index, a sync or a
    // new file that finds no room is an I/O error whose system cause is the disk's.
    if ((code & 0xff) == kFull)
        throw DatabaseException(loc("dbDiskFull"), code);
    const int primary = code & 0xff;
    if (m_db && a.system_errno && (primary == kIoErr || primary == kCantOpen)) {
        const int cause = a.system_errno(m_db);
        if (cause == ENOSPC || cause == EDQUOT)
            throw DatabaseException(loc("dbDiskFull"), kFull);
    }
    throw DatabaseException(QStringLiteral("SqliteException(%1): %2").arg(code).arg(msg), code);
}

int RowView::columnCount() const
{
    return m_api.column_count(m_stmt);
}

bool RowView::isNull(int column) const
{
    return m_api.column_type(m_stmt, column) == kNull;
}

qint64 RowView::integer(int column) const
{
    return qint64(m_api.column_int64(m_stmt, column));
}

double RowView::real(int column) const
{
    return m_api.column_double(m_stmt, column);
}

std::string_view RowView::utf8(int column) const
{
    const auto* t = reinterpret_cast<const char*>(m_api.column_text(m_stmt, column));
    return t ? std::string_view(t, std::size_t(m_api.column_bytes(m_stmt, column))) : std::string_view();
}

QString RowView::text(int column) const
{
    const std::string_view t = utf8(column);
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

QueryResult SqliteConnection::runOnce(const QString& sql, const std::vector<SqlValue>& args, bool collect, int* changes,
                                      const std::function<void(const RowView&)>* onRow)
{
    if (!m_db)
        throw DatabaseException(QStringLiteral("SqliteException(21): connection is closed"), 21);
    const auto& a = m_library->api();
    if (m_observer)
        m_observer(sql, args);

    // A kept statement is reused unless it is running already (a watcher re-entering the same text).
    Cached* cached = nullptr;
    Cached oneOff;
    const bool keepable = cacheable(sql);
    if (keepable) {
        auto it = m_cache.find(sql);
        if (it != m_cache.end() && !it->second.busy) {
            cached = &it->second;
            cached->used = ++m_uses;
        }
    }
    sqlite3_stmt* stmt = cached ? cached->stmt : nullptr;
    if (!stmt) {
        const QByteArray text = sql.toUtf8();
        // A statement kept for reuse is prepared outside the lookaside, which stays free for the
        // running statements.
        const int rc = keepable && a.prepare_v3
                           ? a.prepare_v3(m_db, text.constData(), int(text.size()), kPreparePersistent, &stmt, nullptr)
                           : a.prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
        if (rc != kOk)
            fail(rc);
        if (!stmt)
            return {};
        if (keepable && !m_cache.count(sql)) {
            // A burst of new texts (a bulk write, a report's pages) takes the slots of the statements
            // used least lately, not every kept one: the busy paths' statements stay prepared.
            if (int(m_cache.size()) >= kCacheLimit)
                evictLeastUsed();
            Cached fresh;
            fresh.stmt = stmt;
            fresh.used = ++m_uses;
            cached = &m_cache.emplace(sql, std::move(fresh)).first->second;
        } else {
            oneOff.stmt = stmt;
        }
    }
    Cached& entry = cached ? *cached : oneOff;
    entry.busy = true;

    // Declared before the guard: bound texts must outlive the reset. Plain ASCII texts (ids,
    // dates, codes: nearly all of them) are narrowed into one buffer instead of a byte array
    // each, on the stack when they are short, as nearly all statements' are; the others are
    // converted as they are.
    char local[1024];
    std::unique_ptr<char[]> ascii;
    std::vector<QByteArray> keep;
    struct Release {
        const SqliteApi& a;
        Cached& entry;
        bool kept;
        ~Release()
        {
            if (kept) {
                a.reset(entry.stmt);
                a.clear_bindings(entry.stmt);
                entry.busy = false;
            } else {
                a.finalize(entry.stmt);
            }
        }
    } release{a, entry, cached != nullptr};

    const int expected = a.bind_parameter_count(stmt);
    if (expected != int(args.size()))
        throw DatabaseException(QStringLiteral("Statement expects %1 bound values, got %2").arg(expected).arg(args.size()));
    std::size_t textUnits = 0;
    for (const SqlValue& v : args)
        if (const auto* s = std::get_if<QString>(&v))
            textUnits += std::size_t(s->size());
    // Never empty: an empty text binds a text of no bytes, not a null.
    if (textUnits + 1 > sizeof local)
        ascii.reset(new char[textUnits + 1]);
    char* next = ascii ? ascii.get() : local;
    int rc = kOk;
    for (int i = 0; i < int(args.size()); ++i) {
        const SqlValue& v = args[std::size_t(i)];
        if (std::holds_alternative<std::monostate>(v))
            rc = a.bind_null(stmt, i + 1);
        else if (const auto* n = std::get_if<qint64>(&v))
            rc = a.bind_int64(stmt, i + 1, *n);
        else if (const auto* d = std::get_if<double>(&v))
            rc = a.bind_double(stmt, i + 1, *d);
        else if (const auto* s = std::get_if<QString>(&v)) {
            const char16_t* from = QStringView(*s).utf16();
            const qsizetype size = s->size();
            char* to = next;
            qsizetype done = 0;
            // Four units at a time while none is past ASCII (a queued body binds thousands).
            for (; done + 4 <= size; done += 4) {
                std::uint64_t units;
                std::memcpy(&units, from + done, sizeof units);
                if (units & 0xFF80FF80FF80FF80ULL)
                    break;
                to[done] = char(from[done]);
                to[done + 1] = char(from[done + 1]);
                to[done + 2] = char(from[done + 2]);
                to[done + 3] = char(from[done + 3]);
            }
            while (done < size && from[done] < 0x80) {
                to[done] = char(from[done]);
                ++done;
            }
            if (done == size) {
                next += size;
                rc = a.bind_text(stmt, i + 1, to, int(size), kStatic);
            } else {
                keep.push_back(s->toUtf8());
                rc = a.bind_text(stmt, i + 1, keep.back().constData(), int(keep.back().size()), kStatic);
            }
        } else if (const auto* b = std::get_if<QByteArray>(&v))
            rc = a.bind_blob(stmt, i + 1, b->constData(), int(b->size()), kStatic);
        if (rc != kOk)
            fail(rc);
    }

    QueryResult result;
    int columns = a.column_count(stmt);
    // Names are read once per prepared statement, and again when another connection's schema
    // change made the library re-prepare it with other columns.
    auto readNames = [&] {
        auto names = std::make_shared<QHash<QString, int>>();
        names->reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const QString name = QString::fromUtf8(a.column_name(stmt, c));
            if (!names->contains(name))
                names->insert(name, c);
        }
        entry.names = std::move(names);
        entry.positions = std::make_shared<ColumnPositions>();
        entry.columns = columns;
    };
    if (collect) {
        if (!entry.names || entry.columns != columns)
            readNames();
        result.names = entry.names;
    }
    bool first = true;
    // The text each column held in the row before: a text repeated down a column (the document's
    // id on each of its lines, a warehouse, a unit) is shared with it instead of converted and
    // allocated again.
    struct LastText {
        QString text;
        bool set = false;
    };
    std::vector<LastText> lastTexts;
    while ((rc = a.step(stmt)) == kRow) {
        if (onRow) {
            (*onRow)(RowView(stmt, a));
            continue;
        }
        if (!collect)
            continue;
        if (first) {
            first = false;
            if (a.column_count(stmt) != columns) {
                columns = a.column_count(stmt);
                readNames();
                result.names = entry.names;
            }
        }
        std::vector<SqlValue> values;
        values.reserve(std::size_t(columns));
        if (lastTexts.size() != std::size_t(columns))
            lastTexts.assign(std::size_t(columns), LastText{});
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
                const int bytes = a.column_bytes(stmt, c);
                LastText& last = lastTexts[std::size_t(c)];
                if (!last.set || !sameAscii(last.text, t, bytes)) {
                    last.text = QString::fromUtf8(t, bytes);
                    last.set = true;
                }
                values.emplace_back(last.text);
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
        result.rows.emplace_back(result.names, std::move(values), entry.positions);
    }
    if (rc != kDone)
        fail(rc);
    if (changes)
        *changes = a.changes(m_db);
    return result;
}

QueryResult SqliteConnection::run(const QString& sql, const std::vector<SqlValue>& args, bool collect, int* changes,
                                  const std::function<void(const RowView&)>* onRow)
{
    QueryResult result = runOnce(sql, args, collect, changes, onRow);
    // Kept statements re-prepare themselves after a schema change, but their column names would be stale.
    if (changesSchema(sql)) {
        clearCache();
        renewSchemaGeneration();
    }
    if (m_rowsKept && m_afterRows) {
        m_rowsKept = false;
        m_afterRows();
    }
    return result;
}

void SqliteConnection::setRowHook(RowHook onRow, std::function<void()> afterStatement)
{
    m_rowHook = std::move(onRow);
    m_afterRows = std::move(afterStatement);
    m_rowsKept = false;
    installUpdateHook(bool(m_rowHook));
}

void SqliteConnection::suspendRowHook(bool suspended)
{
    installUpdateHook(!suspended && m_rowHook);
}

void SqliteConnection::installUpdateHook(bool on)
{
    using Hook = void* (*)(sqlite3*, void (*)(void*, int, const char*, const char*, long long), void*);
    const auto hook = reinterpret_cast<Hook>(m_library->symbol("sqlite3_update_hook"));
    if (!hook || !m_db)
        return;
    if (!on) {
        hook(m_db, nullptr, nullptr);
        return;
    }
    hook(
        m_db,
        [](void* self, int op, const char*, const char* table, long long rowid) {
            auto* c = static_cast<SqliteConnection*>(self);
            if (c->m_rowHook && c->m_rowHook(op, table, qint64(rowid)))
                c->m_rowsKept = true;
        },
        this);
}

namespace {

using WalCheckpoint = int (*)(sqlite3*, const char*, int, int*, int*);
constexpr int kCheckpointPassive = 0;
constexpr int kBusy = 5;

} // namespace

void SqliteConnection::setLogHook(LogHook onCommit)
{
    using Hook = void* (*)(sqlite3*, int (*)(void*, sqlite3*, const char*, int), void*);
    using AutoCheckpoint = int (*)(sqlite3*, int);
    const auto hook = reinterpret_cast<Hook>(m_library->symbol("sqlite3_wal_hook"));
    const auto automatic = reinterpret_cast<AutoCheckpoint>(m_library->symbol("sqlite3_wal_autocheckpoint"));
    m_walCheckpoint = m_library->symbol("sqlite3_wal_checkpoint_v2");
    if (!hook || !automatic || !m_walCheckpoint || !m_db)
        return;
    m_logHook = std::move(onCommit);
    if (!m_logHook) {
        automatic(m_db, 1000);
        return;
    }
    hook(
        m_db,
        [](void* self, sqlite3* db, const char* schema, int pages) {
            auto* c = static_cast<SqliteConnection*>(self);
            // Passive, as the library's own: a log that is busy is left for the next commit.
            if (c->m_logHook && c->m_logHook(pages))
                reinterpret_cast<WalCheckpoint>(c->m_walCheckpoint)(db, schema, kCheckpointPassive, nullptr, nullptr);
            return 0;
        },
        this);
}

void SqliteConnection::checkpoint()
{
    const auto now = reinterpret_cast<WalCheckpoint>(m_library->symbol("sqlite3_wal_checkpoint_v2"));
    if (!m_db || !now)
        return;
    const int rc = now(m_db, nullptr, kCheckpointPassive, nullptr, nullptr);
    if (rc != 0 && rc != kBusy)
        fail(rc);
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

void SqliteConnection::queryEach(const QString& sql, const std::vector<SqlValue>& args, const std::function<void(const RowView&)>& onRow)
{
    run(sql, args, false, nullptr, &onRow);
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
