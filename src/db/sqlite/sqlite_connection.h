#pragma once

#include "db/sqlite/sqlite_library.h"
#include "db/table_base.h"

#include <QString>

#include <memory>
#include <vector>

namespace db {

// The rows of one query, with the result-column names.
struct QueryResult {
    std::shared_ptr<const QHash<QString, int>> names;
    std::vector<ResultRow> rows;
};

// One open SQLite connection over a loaded library. Every statement is prepared and takes its
// values as bound parameters. Failures throw DatabaseException with the library's error text
// (never the statement text, which may hold the key).
class SqliteConnection {
public:
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens (read, write, create) the file at `path`; throws DatabaseException.
    static std::unique_ptr<SqliteConnection> open(std::shared_ptr<SqliteLibrary> library, const QString& path);
    static std::unique_ptr<SqliteConnection> openInMemory(std::shared_ptr<SqliteLibrary> library);

    // Runs one statement to completion; returns the rows changed.
    int execute(const QString& sql, const std::vector<SqlValue>& args = {});
    QueryResult query(const QString& sql, const std::vector<SqlValue>& args = {});
    // The first column of the first row, or NULL.
    SqlValue queryValue(const QString& sql, const std::vector<SqlValue>& args = {});

    qint64 lastInsertRowId() const;
    bool inAutocommit() const;
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const std::shared_ptr<SqliteLibrary>& library() const { return m_library; }
    const QString& path() const { return m_path; }

private:
    SqliteConnection() = default;
    [[noreturn]] void fail(int rc) const;
    QueryResult run(const QString& sql, const std::vector<SqlValue>& args, bool collect, int* changes);

    std::shared_ptr<SqliteLibrary> m_library;
    sqlite3* m_db = nullptr;
    QString m_path;
};

} // namespace db
