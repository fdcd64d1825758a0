#pragma once

#include "db/sql_value.h"
#include "db/sqlite/sqlite_connection.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

// A statement text with the values it ran with, as the data layer sent it.
struct CapturedStatement {
    QString sql;
    std::vector<db::SqlValue> args;
    // For an insert: the rowids it wrote in the captured run, [firstRowid, lastRowid] (none when
    // lastRowid < firstRowid).
    qint64 firstRowid = 0;
    qint64 lastRowid = -1;
};

// The page cache's hits, misses and pages written of a connection (sqlite3_db_status), counted
// since it opened; zeros when it is closed.
std::array<int, 3> cacheCounters(db::SqliteConnection& connection);

// Plain prepared statements straight on the SQLite C API of a connection: the floor each path of
// the data layer is measured against. Each text is prepared once; a run binds, steps every row,
// touches every column and resets. On the program's own connection its statements are not heard
// by the connection's row hook (the program's engine would take the floor's rows for its own).
class PlainSql {
public:
    // Holds the row hook off over several runs (one hook switch for a whole replay).
    class Quiet {
    public:
        explicit Quiet(PlainSql& plain);
        ~Quiet();
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        PlainSql& m_plain;
    };

    explicit PlainSql(db::SqliteConnection& connection);
    ~PlainSql();
    PlainSql(const PlainSql&) = delete;
    PlainSql& operator=(const PlainSql&) = delete;

    // Returns the rows stepped; throws std::runtime_error with the library's text.
    int run(const QString& sql, const std::vector<db::SqlValue>& args = {});
    int run(const CapturedStatement& s) { return run(s.sql, s.args); }

    // The connection's last inserted rowid and the rows the last write changed.
    qint64 lastRowid();
    int lastChanges();
    // The greatest rowid of `table` (0 when it is empty).
    qint64 greatestRowid(const QString& table);

    // The EXPLAIN QUERY PLAN lines of a statement.
    QStringList plan(const QString& sql, const std::vector<db::SqlValue>& args);
    // Every row of a statement, its columns as texts joined by '|' (a failed prepare: one row
    // "error: " and the library's text).
    QStringList texts(const QString& sql);
    // The connection's page cache counters so far: hits, misses, pages written.
    std::array<int, 3> cacheCounters();

private:
    db::SqliteConnection& m_connection;
    std::unordered_map<QString, sqlite3_stmt*> m_statements;
    int m_quiet = 0;
};
