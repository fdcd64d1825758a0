#pragma once

#include "db/sqlite/sqlite_library.h"
#include "db/table_base.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db {

// The rows of one query, with the result-column names.
struct QueryResult {
    std::shared_ptr<const QHash<QString, int>> names;
    std::vector<ResultRow> rows;
};

class ColumnPositions;

// The row a statement stands on while it is stepped: typed reads by column position, valid only
// during the call that hands it over (nothing is copied or collected).
class RowView {
public:
    RowView(sqlite3_stmt* stmt, const SqliteApi& api)
        : m_stmt(stmt)
        , m_api(api)
    {
    }
    int columnCount() const;
    bool isNull(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    // The text's UTF-8 bytes (empty for NULL), valid until the next read of the row.
    std::string_view utf8(int column) const;
    QString text(int column) const;

private:
    sqlite3_stmt* m_stmt;
    const SqliteApi& m_api;
};

// One open SQLite connection over a loaded library. Every statement is prepared and takes its
// values as bound parameters. Prepared statements are kept per SQL text and reused (reset and
// rebound) until the connection closes; PRAGMA and ATTACH texts are never kept, as keys travel in them.
// Failures throw DatabaseException with the library's error text (never the statement text,
// which may hold the key).
class SqliteConnection {
public:
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens (read, write, create) the file at `path`; throws DatabaseException.
    static std::unique_ptr<SqliteConnection> open(std::shared_ptr<SqliteLibrary> library, const QString& path);
    static std::unique_ptr<SqliteConnection> openInMemory(std::shared_ptr<SqliteLibrary> library);
    // Opens the existing file at `path` for reading only (nothing is created or written); throws
    // DatabaseException.
    static std::unique_ptr<SqliteConnection> openReadOnly(std::shared_ptr<SqliteLibrary> library, const QString& path);

    // Runs one statement to completion; returns the rows changed.
    int execute(const QString& sql, const std::vector<SqlValue>& args = {});
    QueryResult query(const QString& sql, const std::vector<SqlValue>& args = {});
    // Runs a read and hands each row to `onRow` as it is stepped, for results too large to collect.
    // A throw from `onRow` ends the statement and passes on.
    void queryEach(const QString& sql, const std::vector<SqlValue>& args, const std::function<void(const RowView&)>& onRow);
    // The first column of the first row, or NULL.
    SqlValue queryValue(const QString& sql, const std::vector<SqlValue>& args = {});

    qint64 lastInsertRowId() const;
    bool inAutocommit() const;
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // Prepared statements currently kept for reuse.
    int cachedStatementCount() const { return int(m_cache.size()); }
    // Diagnostics (query-plan checks): hears every statement text with its values before it runs.
    using StatementObserver = std::function<void(const QString& sql, const std::vector<SqlValue>& args)>;
    void setStatementObserver(StatementObserver observer) { m_observer = std::move(observer); }
    const std::shared_ptr<SqliteLibrary>& library() const { return m_library; }
    // Hears every row a statement inserts (18), deletes (9) or updates (23) in a rowid table, by the
    // library's update hook (no trigger runs): `onRow(op, table, rowid)` may not use the connection
    // and says whether it kept the change; after a statement that kept any, `afterStatement` runs
    // (it may). Empty functions take the hook away.
    using RowHook = std::function<bool(int op, const char* table, qint64 rowid)>;
    void setRowHook(RowHook onRow, std::function<void()> afterStatement);
    // After each commit into the write-ahead log the library reports how many pages the log
    // holds; `onCommit(pages)` says whether the log is checkpointed right there, inside the commit
    // (as the library's own automatic checkpoint does at 1,000 pages). It may not use the
    // connection. An empty function gives the library's automatic checkpoint back.
    using LogHook = std::function<bool(int pages)>;
    void setLogHook(LogHook onCommit);
    // A passive checkpoint now: copies into the file what no reader still needs, never waits (a
    // log another connection is checkpointing is left as it is).
    void checkpoint();
    // Takes the library's hook off while statements run straight on handle() (the benchmark's plain
    // floor on this connection), and puts it back; the row hook set stays.
    void suspendRowHook(bool suspended);
    const QString& path() const { return m_path; }
    // The library's connection handle, for plain statements beside this binding (the benchmark floor).
    sqlite3* handle() const { return m_db; }
    // Changes whenever this connection runs a CREATE, DROP or ALTER statement, and differs between
    // any two connections of the process: what was read from the schema under one value holds
    // while the value stands. 0 for a connection that is closed.
    quint64 schemaGeneration() const { return m_db ? m_schemaGeneration : 0; }

private:
    // Opens `path` with the given open flags; throws with the library's message when it cannot.
    static std::unique_ptr<SqliteConnection> openWithFlags(std::shared_ptr<SqliteLibrary> library, const QString& path, int flags);
    SqliteConnection() = default;
    [[noreturn]] void fail(int rc) const;
    void installUpdateHook(bool on);
    QueryResult run(const QString& sql, const std::vector<SqlValue>& args, bool collect, int* changes,
                    const std::function<void(const RowView&)>* onRow = nullptr);
    QueryResult runOnce(const QString& sql, const std::vector<SqlValue>& args, bool collect, int* changes,
                        const std::function<void(const RowView&)>* onRow);
    void clearCache();
    // Makes room for new statements in a full cache: the least recently used quarter of the kept
    // statements not running goes.
    void evictLeastUsed();
    // Gives the connection a schema generation never given out before in this process.
    void renewSchemaGeneration();

    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
        quint64 used = 0; // the connection's use count at its last use
        int columns = -1;
        std::shared_ptr<const QHash<QString, int>> names;
        std::shared_ptr<const ColumnPositions> positions;
    };

    std::shared_ptr<SqliteLibrary> m_library;
    sqlite3* m_db = nullptr;
    QString m_path;
    // The kept statements by their text. The texts are long (a select names every column), so
    // the map keeps each text's hash beside it: a look-up then passes over the other texts of
    // its bucket by their kept hashes instead of hashing each again (the standard library keeps
    // the hashes only for a hash function that may throw, as this one is declared). Every
    // statement looks its text up, so both halves are the quick kind: the hash is Qt's seeded
    // one (a seed of 0 makes Qt take a hash several times slower on long texts), and a text is
    // matched by its bytes, at once when it is the kept text itself (the insert texts built
    // once, the literals).
    struct TextHash {
        std::size_t operator()(const QString& text) const;
    };
    struct TextEqual {
        bool operator()(const QString& a, const QString& b) const;
    };
    std::unordered_map<QString, Cached, TextHash, TextEqual> m_cache;
    quint64 m_uses = 0;
    StatementObserver m_observer;
    RowHook m_rowHook;
    std::function<void()> m_afterRows;
    bool m_rowsKept = false;
    LogHook m_logHook;
    void* m_walCheckpoint = nullptr; // the library's checkpoint, for the log hook
    quint64 m_schemaGeneration = 0;
};

} // namespace db
