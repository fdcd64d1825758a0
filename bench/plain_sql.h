#pragma once

#include "db/sql_value.h"
#include "db/sqlite/sqlite_connection.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

// A statement text with the values it ran with, as the data layer sent it.
struct CapturedStatement {
    QString sql;
    std::vector<db::SqlValue> args;
};

// Plain prepared statements straight on the SQLite C API of a connection: the floor each path of
// the data layer is measured against. Each text is prepared once; a run binds, steps every row,
// touches every column and resets.
class PlainSql {
public:
    explicit PlainSql(db::SqliteConnection& connection);
    ~PlainSql();
    PlainSql(const PlainSql&) = delete;
    PlainSql& operator=(const PlainSql&) = delete;

    // Returns the rows stepped; throws std::runtime_error with the library's text.
    int run(const QString& sql, const std::vector<db::SqlValue>& args = {});
    int run(const CapturedStatement& s) { return run(s.sql, s.args); }

    // The EXPLAIN QUERY PLAN lines of a statement.
    QStringList plan(const QString& sql, const std::vector<db::SqlValue>& args);

private:
    db::SqliteConnection& m_connection;
    std::unordered_map<QString, sqlite3_stmt*> m_statements;
};
