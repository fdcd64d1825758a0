#pragma once

#include <QString>

#include <cstdint>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The few entry points of the SQLite C API that the program uses, resolved from a loaded library.
struct SqliteApi {
    int (*open_v2)(const char*, sqlite3**, int, const char*) = nullptr;
    int (*close_v2)(sqlite3*) = nullptr;
    const char* (*errmsg)(sqlite3*) = nullptr;
    int (*extended_errcode)(sqlite3*) = nullptr;
    int (*prepare_v2)(sqlite3*, const char*, int, sqlite3_stmt**, const char**) = nullptr;
    // Optional (older libraries lack them): prepare with flags, and connection settings.
    int (*prepare_v3)(sqlite3*, const char*, int, unsigned int, sqlite3_stmt**, const char**) = nullptr;
    int (*db_config)(sqlite3*, int, ...) = nullptr;
    int (*step)(sqlite3_stmt*) = nullptr;
    int (*finalize)(sqlite3_stmt*) = nullptr;
    int (*reset)(sqlite3_stmt*) = nullptr;
    int (*clear_bindings)(sqlite3_stmt*) = nullptr;
    int (*bind_null)(sqlite3_stmt*, int) = nullptr;
    int (*bind_int64)(sqlite3_stmt*, int, std::int64_t) = nullptr;
    int (*bind_double)(sqlite3_stmt*, int, double) = nullptr;
    int (*bind_text)(sqlite3_stmt*, int, const char*, int, void (*)(void*)) = nullptr;
    int (*bind_blob)(sqlite3_stmt*, int, const void*, int, void (*)(void*)) = nullptr;
    int (*bind_parameter_count)(sqlite3_stmt*) = nullptr;
    int (*column_count)(sqlite3_stmt*) = nullptr;
    const char* (*column_name)(sqlite3_stmt*, int) = nullptr;
    int (*column_type)(sqlite3_stmt*, int) = nullptr;
    std::int64_t (*column_int64)(sqlite3_stmt*, int) = nullptr;
    double (*column_double)(sqlite3_stmt*, int) = nullptr;
    const unsigned char* (*column_text)(sqlite3_stmt*, int) = nullptr;
    const void* (*column_blob)(sqlite3_stmt*, int) = nullptr;
    int (*column_bytes)(sqlite3_stmt*, int) = nullptr;
    int (*changes)(sqlite3*) = nullptr;
    std::int64_t (*last_insert_rowid)(sqlite3*) = nullptr;
    int (*get_autocommit)(sqlite3*) = nullptr;
    const char* (*libversion)() = nullptr;
    int (*threadsafe)() = nullptr;
    // Optional: the system's errno behind the connection's last I/O failure.
    int (*system_errno)(sqlite3*) = nullptr;
};

// A loaded SQLite library (dlopen); unloaded when the last user lets go of it.
class SqliteLibrary {
public:
    ~SqliteLibrary();
    SqliteLibrary(const SqliteLibrary&) = delete;
    SqliteLibrary& operator=(const SqliteLibrary&) = delete;

    // Loads the library at `path` (a bare name goes through the system's search) and resolves the
    // API. None when loading fails or an entry point is missing; `error` then says why.
    static std::shared_ptr<SqliteLibrary> load(const QString& path, QString* error = nullptr);

    const SqliteApi& api() const { return m_api; }
    const QString& path() const { return m_path; }
    void* handle() const { return m_handle; }
    // A symbol of the library, or nullptr.
    void* symbol(const char* name) const;

private:
    SqliteLibrary() = default;

    void* m_handle = nullptr;
    QString m_path;
    SqliteApi m_api;
};

} // namespace db
